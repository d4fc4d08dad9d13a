// Main of the game (and bot) tests: the engine's and the game's types are registered as the game's main does.
#include <gmock/gmock.h>

#include "engine/register_types.h"
#include "game/register_types.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    engine::registerTypes();
    game::registerTypes();
    return RUN_ALL_TESTS();
}
