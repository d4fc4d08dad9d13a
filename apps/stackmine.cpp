// stackmine: the game's executable. Everything it does is behind the engine's application (engine/app/app.h);
// the game's components register themselves when their object files are linked in.
#include "engine/app/app.h"

int main(int argc, char** argv) { return engine::runApp(argc, argv); }
