// Drops, headless. A burst of 200 tiles breaking in one frame, each throwing out a fragment of its colour, and their
// collection a frame later: through the game's pools (SpawnManager), against the same tiles whose fragments are
// plain template copies made at the break and destroyed at collection ("raw"), in the same run. And a Level2 frame
// with 300 fragments lying around it against the same frame with none.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/data/template.h"
#include "engine/object/log.h"
#include "engine/object/world.h"
#include "engine/save/save_store.h"
#include "engine/time/random.h"
#include "game/resources/spawn_manager.h"
#include "game/resources/spawn_manager_base.h"
#include "game/resources/tile_frag.h"
#include "game/resources/tile_frag_movement.h"
#include "game/world/tile_states.h"
#include "game/world/tower.h"

namespace game {

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.f / 60.f;
constexpr int kBurst = 200;
constexpr int kColours = 13;

const char* const kFragmentTemplates[kColours] = {
    "fragment_darkblue",    "fragment_darkpink", "fragment_green",      "fragment_lemongreen", "fragment_lightblue",
    "fragment_lightgray",   "fragment_lightpink", "fragment_lightyellow", "fragment_oceangreen", "fragment_orange",
    "fragment_purple",      "fragment_red",      "fragment_yellow"};

struct Headless {
    fs::path save;
    std::unique_ptr<engine::World> world;
    Headless() {
        if (!engine::contentOpened()) engine::openContent(STACKMINE_CONTENT_DIR, "content");
        engine::log::setStderrEnabled(false);  // collected fragments log "reset"
        save = fs::temp_directory_path() / ("stackmine_bench_drops_" + std::to_string(getpid()));
        fs::remove_all(save);
        engine::SaveStore::setDefaultFolder(save);
        engine::Random::seed(1);
        world = std::make_unique<engine::World>();
    }
    ~Headless() {
        world.reset();
        fs::remove_all(save);
        engine::log::setStderrEnabled(true);
    }
};

/// The 200 tiles of one burst, in a 20 x 10 grid, of all thirteen colours in turn.
std::vector<TileStates*> makeTiles(engine::World& world) {
    std::vector<TileStates*> tiles;
    for (int i = 0; i < kBurst; ++i) {
        auto* tile = world.createObject("Tile")->addComponent<TileStates>();
        tile->transform().setPosition({static_cast<float>(i % 20) * 1.5f, 0.5f, static_cast<float>(i / 20) * 1.5f});
        tile->setDurability(1);
        tile->SelectTheFragmentDrop = static_cast<MyFragment>(i % kColours);
        tiles.push_back(tile);
    }
    return tiles;
}

void PooledBurst(benchmark::State& state) {
    Headless h;
    engine::World& world = *h.world;
    {
        engine::World::Batch batch(world);
        auto* manager = world.createObject("Pools")->addComponent<SpawnManager>();
        engine::Ref<SpawnManagerBase>* slots[kColours] = {
            &manager->_spawnDarkBlue,   &manager->_spawnDarkPink,   &manager->_spawnGreen,
            &manager->_spawnLemonGreen, &manager->_spawnLightBlue,  &manager->_spawnLightGray,
            &manager->_spawnLightPink,  &manager->_spawnLightYellow, &manager->_spawnOceanGreen,
            &manager->_spawnOrange,     &manager->_spawnPurple,     &manager->_spawnRed,
            &manager->_spawnYellow};
        for (int c = 0; c < kColours; ++c) {
            auto* pool = world.createObject(kFragmentTemplates[c])->addComponent<SpawnManagerBase>();
            pool->_tileFragPrefab = engine::TemplateRef(kFragmentTemplates[c]);
            *slots[c] = pool;
        }
    }
    world.step(kFrame);
    std::size_t created = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<TileStates*> tiles = makeTiles(world);
        state.ResumeTiming();
        for (TileStates* t : tiles) t->LostDurability(1);
        world.step(kFrame);  // the tiles go, the fragments hop
        for (TileFrag* f : world.findAll<TileFrag>()) f->_killAction(*f);  // collected
        world.step(kFrame);
    }
    for (SpawnManagerBase* pool : world.findAll<SpawnManagerBase>()) created += pool->_pool->CountCreated();
    state.counters["fragments_made_per_burst"] =
        static_cast<double>(created) / static_cast<double>(state.iterations());
}

void RawBurst(benchmark::State& state) {
    Headless h;
    engine::World& world = *h.world;
    world.step(kFrame);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<TileStates*> tiles = makeTiles(world);
        state.ResumeTiming();
        std::vector<engine::GameObject*> made;
        for (int i = 0; i < kBurst; ++i) {
            tiles[i]->LostDurability(1);
            engine::GameObject* f = engine::instantiate(engine::TemplateRef(kFragmentTemplates[i % kColours]),
                                                        tiles[i]->transform().position(), engine::Quat(1.f, 0.f, 0.f, 0.f));
            f->getComponent<TileFragMovement>()->Jumping();
            made.push_back(f);
        }
        world.step(kFrame);
        for (engine::GameObject* f : made) world.destroy(*f);
        world.step(kFrame);
    }
    state.counters["fragments_made_per_burst"] = kBurst;
}

/// Level2 as the game loads it, with `lying` fragments from its own pools spread over the ground, settled.
void LevelFrame(benchmark::State& state) {
    Headless h;
    engine::World& world = *h.world;
    std::vector<engine::LoadError> errors;
    auto scene = engine::readJsonFile(engine::contentDir() / "scenes" / "Level2.json", "Level2.json", errors);
    world.setSceneLoader([&](engine::World& w, const std::string&) { engine::loadSceneJson(w, *scene, "Level2"); });
    world.loadSceneNow("Level2");
    world.run(10, kFrame);
    const int lying = static_cast<int>(state.range(0));
    engine::GameObject* spot = world.createObject("Spot");
    for (int i = 0; i < lying; ++i) {
        // Rows across the ground between the towers, clear of the miner at the start.
        spot->transform().setPosition({-13.f + static_cast<float>(i % 26), 1.f, 4.f + static_cast<float>(i / 26) * 2.3f});
        SpawnManager::Instance->PoolFor(static_cast<MyFragment>(i % kColours))->Spawn(spot->transform());
    }
    world.run(60, kFrame);
    for (auto _ : state) world.step(kFrame);
    state.counters["fragments_lying"] = static_cast<double>(world.findAll<TileFrag>().size());
    state.counters["objects"] = static_cast<double>(world.objectCount());
}

}  // namespace

BENCHMARK(PooledBurst)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawBurst)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(LevelFrame)->Arg(0)->Arg(300)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace game
