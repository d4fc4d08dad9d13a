// Fuzzes the scene and template loader: JSON text in, a loaded or refused scene out. The text goes through the
// parser, the check of a scene and of a template, and a play load in a fresh world that runs one frame; what it
// saves goes to a scratch folder.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/data/content.h"
#include "engine/data/load_error.h"
#include "engine/data/scene_file.h"
#include "engine/object/log.h"
#include "engine/object/world.h"
#include "engine/register_types.h"
#include "engine/save/save_store.h"
#include "fuzz/scratch_folder.h"
#include "game/register_types.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::registerTypes();
    game::registerTypes();
    engine::log::setStderrEnabled(false);
    engine::SaveStore::setDefaultFolder(fuzz::scratchFolder());  // a scene's managers save as they load
    engine::openContent(engine::defaultContentDir(), "content");  // so template and asset references resolve
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::LoadError> errors;
    auto json = engine::parseJsonText(text, "fuzz.json", errors);
    if (!json) return 0;
    engine::checkSceneJson(*json, "fuzz.json");
    std::vector<std::string> referenced;
    engine::detail::checkTemplateJson("fuzz", *json, referenced);
    engine::World world;
    try {
        engine::loadSceneJson(world, *json, "fuzz.json");
    } catch (const engine::LoadFailure&) {
        return 0;  // refused, as it should be for bad content
    }
    world.step(1.f / 60.f);
    world.quit();
    return 0;
}
