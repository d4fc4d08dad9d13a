// stackmine: the game's executable. Options are parsed here; the engine's application runs the loop.
#include <cstdio>

int main(int argc, char** argv) {
    std::puts("stackmine");
    return 0;
}
