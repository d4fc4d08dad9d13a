// The frames of a level change, headless, through the game's own path from the Boot scene: a second of frames for
// the gate's fade (the next level's file is read ahead meanwhile, as entering the gate does, and built a piece after
// each frame, engine/data/scene_staging.h), the frame in which the level is left (the change's saves, the old level
// unloaded, the next one switched on) and the new level's first frame (every component of the new level starts). Iterations walk the level list in order, the wrap from the
// last level to the first included.
// - change_ms / change_worst_ms: the leaving frame, mean and worst; parse_ms / worst_parse_ms: nlohmann parsing the
//   same scene files alone in the same run (what the raw library does of the same load), over all of them and for the
//   worst frame's level; "x_parse" is the mean over its parse.
// - first_ms: the new level's first frame; steady_ms: the median frame of the seconds before the changes, for the
//   ratio of the worst leaving frame to an ordinary one ("x_steady"); fade_worst_ms: the worst of them (one that
//   builds a piece of the next level).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/object/log.h"
#include "engine/object/world.h"
#include "engine/save/save_store.h"
#include "engine/time/random.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/world/level_manager.h"
#include "game/world/level_system.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Orvel::Utilities::DataManager;

constexpr float kFrame = 1.f / 60.f;
constexpr int kSteadyFrames = 60;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void LevelChange(benchmark::State& state) {
    if (!engine::contentOpened()) engine::openContent(STACKMINE_CONTENT_DIR, "content");
    engine::log::setStderrEnabled(false);
    const fs::path save = fs::temp_directory_path() / ("stackmine_bench_level_change_" + std::to_string(getpid()));
    fs::remove_all(save);
    engine::SaveStore::setDefaultFolder(save);
    DataManager::SaveData(SaveKeys::Tutorial, true);  // a player past the tutorial
    engine::Random::seed(1);
    auto world = std::make_unique<engine::World>();
    engine::useSceneFiles(*world);
    world->loadSceneNow("Boot");
    world->step(kFrame);  // Boot opens the saved level

    double changeMs = 0, changeWorstMs = 0, firstMs = 0, parseMs = 0, worstParseMs = 0, fadeWorstMs = 0;
    std::vector<double> steady;
    for (auto _ : state) {
        // The gate entered: the next level is read ahead while the fade runs, as in play.
        if (LevelSystem* system = LevelSystem::Instance.get()) system->prefetchNextLevel();
        // A fade lasts 0.75 s of a player's time, where these frames take a few milliseconds: the worker has that time.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (int i = 0; i < kSteadyFrames; ++i) {
            auto start = Clock::now();
            world->step(kFrame);
            steady.push_back(msSince(start));
            fadeWorstMs = std::max(fadeWorstMs, steady.back());
        }
        LevelManager* level = LevelManager::Instance.get();
        if (!level) {
            state.SkipWithError("no level is open");
            break;
        }
        const std::string left = world->sceneName();
        auto start = Clock::now();
        level->NextLevel();
        world->step(kFrame);
        const double change = msSince(start);
        start = Clock::now();
        world->step(kFrame);
        firstMs += msSince(start);
        changeMs += change;
        if (world->sceneName() == left) {
            state.SkipWithError(("the level change left " + left + " open").c_str());
            break;
        }
        std::ifstream file(engine::contentDir() / engine::sceneFilePath(world->sceneName()));
        std::stringstream text;
        text << file.rdbuf();
        start = Clock::now();
        nlohmann::json parsed = nlohmann::json::parse(text.str());
        const double parse = msSince(start);
        benchmark::DoNotOptimize(parsed);
        parseMs += parse;
        if (change > changeWorstMs) {
            changeWorstMs = change;
            worstParseMs = parse;
        }
    }
    world.reset();
    engine::SaveStore::current().close();
    fs::remove_all(save);
    engine::log::setStderrEnabled(true);
    if (steady.empty()) return;
    const auto n = static_cast<double>(state.iterations());
    const double steadyMs = median(steady);
    state.counters["change_ms"] = changeMs / n;
    state.counters["change_worst_ms"] = changeWorstMs;
    state.counters["first_ms"] = firstMs / n;
    state.counters["parse_ms"] = parseMs / n;
    state.counters["worst_parse_ms"] = worstParseMs;
    state.counters["steady_ms"] = steadyMs;
    state.counters["fade_worst_ms"] = fadeWorstMs;
    state.counters["x_parse"] = changeMs / parseMs;
    state.counters["x_steady"] = changeWorstMs / steadyMs;
}
BENCHMARK(LevelChange)->Iterations(16)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
