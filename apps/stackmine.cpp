// stackmine: what the program is made of, in the order it is put together.
#include "engine/app/app.h"
#include "engine/app/audio_outputs.h"
#include "engine/app/startup_call.h"
#if defined(STACKMINE_INSPECTOR)
#include "engine/app/inspector/inspector.h"
#endif
#include "engine/app/window_app.h"
#include "engine/data/content_check.h"
#include "engine/register_types.h"
#include "game/bot/install_bot.h"
#include "game/core/save_keys.h"
#include "game/register_types.h"
#include "game/resources/sale_point_check.h"
#include "game/world/get_towers.h"
#include "game/world/level_system.h"

int main(int argc, char** argv) {
    // What scene data can name: the engine's components, enums and asset kinds, then the game's.
    engine::registerTypes();
    game::registerTypes();
    // The game's saved keys and their types, which the save tool keeps to.
    engine::declareSaveKeys(game::SaveKeys::All);
    // --check reports two levels saving their towers under one key.
    engine::addContentCheckPass(game::checkTowerSaveKeysAcrossLevels);
    // --check reports a level list naming a scene that is no level (empty, or the boot scene itself).
    engine::addContentCheckPass(game::checkLevelScenes);
    // --check reports a sale point whose items would never pass through the volume that sells them.
    engine::addContentCheckRule(game::checkSalePoints);

    // Back ends: the window frame loop and --screenshot (headless frames are built in), the developer inspector
    // where ImGui is built in, sound and vibration (silent headless), and the bot behind --autoplay.
    engine::installWindowBackEnd();
#if defined(STACKMINE_INSPECTOR)
    engine::installInspector();  // F1 in the window: the ImGui inspector instead of the text overlay
#endif
    engine::installAudioOutputs();
    engine::installStartupCall();  // --call, to open a panel at once
    game::installAutoplayBot();

    // Command line, content, then --version, --check, `save ...` or the game.
    engine::setAppVersion("stackmine " STACKMINE_VERSION);
    return engine::runApp(argc, argv);
}
