// What the shadow map costs on Level2: building one frame's render list (the casters are the front of each opaque
// batch, so no instance is copied twice) and the draw calls it issues, with the sun's shadow map on against off
// (every caster a blob shadow), measured in the same run after 5 s of play.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/object/log.h"
#include "engine/object/world.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/save/save_store.h"
#include "engine/time/random.h"

namespace {

namespace fs = std::filesystem;

struct Level2 {
    fs::path save = fs::temp_directory_path() / ("stackmine_bench_shadows_" + std::to_string(getpid()));
    std::unique_ptr<engine::World> world;

    Level2() {
        if (!engine::contentOpened()) engine::openContent(STACKMINE_CONTENT_DIR, "content");
        engine::log::setStderrEnabled(false);
        fs::remove_all(save);
        engine::SaveStore::setDefaultFolder(save);
        engine::Random::seed(1);
        world = std::make_unique<engine::World>();
        engine::useSceneFiles(*world);
        world->loadSceneNow("Level2");
        world->service<engine::Renderer>().setViewportSize(1080, 1920);
        for (int i = 0; i < 300; ++i) world->step(1.f / 60.f);
    }
    ~Level2() {
        world.reset();
        fs::remove_all(save);
        engine::log::setStderrEnabled(true);
    }
};

void Level2RenderList(benchmark::State& state) {
    Level2 level;
    auto suns = level.world->findAll<engine::Light>();
    if (suns.empty()) {
        state.SkipWithError("Level2 has no sun");
        return;
    }
    suns.front()->shadowMap = state.range(0) != 0;
    engine::Renderer& renderer = level.world->service<engine::Renderer>();
    for (auto _ : state) benchmark::DoNotOptimize(&renderer.buildRenderList());
    const engine::RenderList& list = renderer.renderList();
    std::size_t casters = 0, blobs = 0;
    for (const engine::RenderBatch& b : list.batches) {
        if (b.pass == engine::RenderPass::ShadowCaster) casters += b.instanceCount;
        if (b.pass == engine::RenderPass::Shadow) blobs += b.instanceCount;
    }
    state.counters["drawCalls"] = double(list.drawCalls());
    state.counters["instances"] = double(list.instances.size());
    state.counters["mapCasters"] = double(casters);
    state.counters["blobs"] = double(blobs);
}

}  // namespace

BENCHMARK(Level2RenderList)->ArgName("shadowMap")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
