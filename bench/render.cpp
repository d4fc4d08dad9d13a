// CPU cost of building one frame's render list for 2,000 tiles (walking the renderers: matrices, materials,
// culling, batching, blob shadows), against handing the same finished instances to a list with no scene walk
// (the floor any renderer must pay to issue them). With tiles standing still, and with every tile moved.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/object/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace {

constexpr int kTiles = 2000;

// Each benchmark builds its own scene before its timed loop. The world stands before the renderer
// because members are initialised in declaration order and the reference is taken from the world.
struct TileScene {
    engine::World world;
    engine::Renderer& renderer = world.service<engine::Renderer>();
    // Held by pointer, so a material's address stays put while the vector grows; the mesh
    // renderers are given those addresses.
    std::vector<std::unique_ptr<engine::Material>> materials;
    std::vector<engine::Transform*> tiles;

    TileScene() {
        for (engine::Color c : {engine::Color(0.9f, 0.2f, 0.1f, 1), engine::Color(0.2f, 0.4f, 0.9f, 1),
                                engine::Color(0.3f, 0.8f, 0.3f, 1), engine::Color(0.95f, 0.85f, 0.2f, 1)}) {
            materials.push_back(std::make_unique<engine::Material>());
            materials.back()->setColor(c);
        }
        // Towers of ten tiles on a 20 × 10 grid, like a large level.
        for (int i = 0; i < kTiles; ++i) {
            engine::GameObject* g = world.createObject("tile");
            // i % 20 picks the column, i / 20 % 10 the row and i / 200 the height: tile 1234 is in
            // column 14, row 1, layer 6, at (4.8, 6.5, 1.2).
            g->transform().setPosition({float(i % 20) * 1.2f - 12.f, 0.5f + float(i / 200), float(i / 20 % 10) * 1.2f});
            auto* r = g->addComponent<engine::MeshRenderer>();
            // The first material cycles through three colours by index; the second is the same one
            // for every tile.
            r->materials = {materials[i % 3].get(), materials[3].get()};
            tiles.push_back(&g->transform());
        }
        engine::GameObject* eye = world.createObject("camera");
        eye->transform().setPosition({0.f, 25.f, -22.f});
        eye->transform().lookAt({0.f, 0.f, 6.f});
        eye->addComponent<engine::Camera>()->fieldOfView = 75.f;
        renderer.setViewportSize(1080, 1920);
        world.step(1.f / 60);
    }
};

void BuildRenderListStill(benchmark::State& state) {
    TileScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(&scene.renderer.buildRenderList());
    // Read after the loop, so the counters describe the last list built, one frame's worth, and
    // not a sum over the iterations.
    const engine::RenderList& list = scene.renderer.renderList();
    state.counters["instances"] = double(list.instances.size());
    state.counters["drawCalls"] = double(list.drawCalls());
    state.counters["culled"] = double(list.culled);
    state.SetItemsProcessed(state.iterations() * kTiles);
}

void BuildRenderListAllMoving(benchmark::State& state) {
    TileScene scene;
    float dy = 0.001f;
    for (auto _ : state) {
        for (engine::Transform* t : scene.tiles) t->setLocalPosition(t->localPosition() + engine::Vec3(0.f, dy, 0.f));
        // Flipping the sign moves the tiles up and then back down, so a long run doesn't carry
        // them away from where they started. The moves themselves are inside the timing.
        dy = -dy;
        benchmark::DoNotOptimize(&scene.renderer.buildRenderList());
    }
    state.SetItemsProcessed(state.iterations() * kTiles);
}

void IssueSameInstancesWithoutWalk(benchmark::State& state) {
    TileScene scene;
    // Copied before the loop, so the timed part starts from instances and batches that are already
    // worked out.
    const engine::RenderList built = scene.renderer.buildRenderList();
    engine::RenderList out;
    for (auto _ : state) {
        // Without this the list would grow by a whole frame at each iteration.
        out.clear();
        out.instances.insert(out.instances.end(), built.instances.begin(), built.instances.end());
        out.batches.insert(out.batches.end(), built.batches.begin(), built.batches.end());
        benchmark::DoNotOptimize(out.instances.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTiles);
}

}  // namespace

BENCHMARK(BuildRenderListStill);
BENCHMARK(BuildRenderListAllMoving);
BENCHMARK(IssueSameInstancesWithoutWalk);
