// Per-frame cost of visiting 10,000 components with an every-frame hook, against calling the same
// virtual hook on a plain array of objects (the floor any dispatch can reach).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/object/world.h"

namespace {

constexpr int kComponents = 10000;

struct Spinner : engine::Component {
    float angle = 0.f;
    void onUpdate() override { angle += 0.5f; }
};

struct PlainSpinner {
    virtual ~PlainSpinner() = default;
    virtual void update() { angle += 0.5f; }
    float angle = 0.f;
};

void WorldFrame(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kComponents; ++i) world.createObject("s")->addComponent<Spinner>();
    world.step(1.f / 60);
    for (auto _ : state) world.step(1.f / 60);
    state.SetItemsProcessed(state.iterations() * kComponents);
}

void PlainVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainSpinner>> spinners;
    for (int i = 0; i < kComponents; ++i) spinners.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& s : spinners) s->update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}

}  // namespace

BENCHMARK(WorldFrame);
BENCHMARK(PlainVirtualCalls);
