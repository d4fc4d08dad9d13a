// Main of the engine tests: the engine's types are registered as the game's main registers them.
#include <gmock/gmock.h>

#include "engine/register_types.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    engine::registerTypes();
    return RUN_ALL_TESTS();
}
