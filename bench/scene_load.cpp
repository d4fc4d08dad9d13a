// Scene load of a generated level (20 towers of 100 tiles: ~2000 objects, each with a component of five fields and a
// reference) against parsing the same JSON text with nlohmann alone. Both parse from text; ours also checks for
// repeated keys, builds the objects, decodes the fields, resolves references and creates the components.
// ParseWithKeyCheck is our parse alone, to tell the two parts apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/content.h"
#include "engine/data/registry.h"
#include "engine/data/scene_file.h"
#include "engine/object/world.h"

namespace {

struct BenchTile : engine::Component {
    int durability = 1;
    float weight = 0.f;
    engine::Vec3 offset{0.f};
    std::string colour;
    engine::Ref<engine::GameObject> tower;

    static void describe(engine::ComponentType<BenchTile>& type) {
        STACKMINE_FIELD(type, durability);
        STACKMINE_FIELD(type, weight);
        STACKMINE_FIELD(type, offset);
        STACKMINE_FIELD(type, colour);
        STACKMINE_FIELD(type, tower);
    }
};

constexpr int kTowers = 20;
constexpr int kTilesPerTower = 100;

std::string generatedScene() {
    nlohmann::json objects = nlohmann::json::array();
    for (int t = 0; t < kTowers; ++t) {
        nlohmann::json tower = {{"id", "tower" + std::to_string(t)},
                                {"name", "Tower" + std::to_string(t)},
                                {"transform", {{"position", {t * 3.0, 0, 0}}}}};
        nlohmann::json tiles = nlohmann::json::array();
        for (int i = 0; i < kTilesPerTower; ++i) {
            tiles.push_back({{"name", "Tile" + std::to_string(i)},
                             {"layer", "Default"},
                             {"transform", {{"position", {0, i + 0.5, 0}}, {"rotation", {0, i * 15, 0}}}},
                             {"components",
                              {{{"type", "BenchTile"},
                                {"durability", 1 + i % 4},
                                {"weight", 0.25 * i},
                                {"offset", {0.1, 0.2, 0.3}},
                                {"colour", i % 2 ? "red" : "blue"},
                                {"tower", "@tower" + std::to_string(t)}}}}});
        }
        tower["children"] = std::move(tiles);
        objects.push_back(std::move(tower));
    }
    return nlohmann::json{{"objects", std::move(objects)}}.dump(1);
}

const std::string& sceneText() {
    static const std::string text = generatedScene();
    return text;
}

// One flat list of 20,000 small objects: the shape in which checking keys through a parser callback was
// quadratic (the callback parser rescans the list at every object's end).
const std::string& longListText() {
    static const std::string text = [] {
        nlohmann::json objects = nlohmann::json::array();
        for (int i = 0; i < 20000; ++i)
            objects.push_back({{"name", "Tile" + std::to_string(i)}, {"transform", {{"position", {i, 0, 0}}}}});
        return nlohmann::json{{"objects", std::move(objects)}}.dump();
    }();
    return text;
}

// One parse of `text` by nlohmann alone (freeing the JSON not counted, on either side). The ratio benchmarks run
// one between their own iterations, so that both sides meet the same load of the machine (a ratio to a parse
// timed once, up front, swings with whatever else runs).
double secondsOfPlainParse(const std::string& text) {
    auto start = std::chrono::steady_clock::now();
    auto json = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(json);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void NlohmannParseOnly(benchmark::State& state) {
    for (auto _ : state) {
        auto json = nlohmann::json::parse(sceneText());
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sceneText().size()));
}

void SceneLoad(benchmark::State& state) {
    engine::registerComponent<BenchTile>();
    std::size_t objects = 0;
    double loading = 0;
    double parsing = 0;
    std::optional<engine::World> world;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        world.emplace();
        std::vector<engine::LoadError> errors;
        auto json = engine::parseJsonText(sceneText(), "bench.json", errors);
        auto roots = engine::loadSceneJson(*world, *json, "bench.json");
        benchmark::DoNotOptimize(roots);
        loading += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        objects = world->objectCount();
        state.PauseTiming();  // tearing the world down is not part of a load
        json.reset();
        world.reset();
        parsing += secondsOfPlainParse(sceneText());
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["x_nlohmann_parse"] = loading / parsing;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sceneText().size()));
}

}  // namespace

BENCHMARK(NlohmannParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(SceneLoad)->Unit(benchmark::kMillisecond);

namespace {
void ParseWithKeyCheck(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<engine::LoadError> errors;
        auto json = engine::parseJsonText(sceneText(), "bench.json", errors);
        benchmark::DoNotOptimize(json);
    }
}
}  // namespace
BENCHMARK(ParseWithKeyCheck)->Unit(benchmark::kMillisecond);

namespace {
void LongListParseWithKeyCheck(benchmark::State& state) {
    double ours = 0;
    double parsing = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::vector<engine::LoadError> errors;
        auto json = engine::parseJsonText(longListText(), "bench.json", errors);
        benchmark::DoNotOptimize(json);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        json.reset();
        parsing += secondsOfPlainParse(longListText());
        state.ResumeTiming();
    }
    state.counters["x_nlohmann_parse"] = ours / parsing;
}
}  // namespace
BENCHMARK(LongListParseWithKeyCheck)->Unit(benchmark::kMillisecond);
