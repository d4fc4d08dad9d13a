// Per-frame cost of visiting components with an every-frame hook, against calling the same virtual hooks on a
// plain array of objects (the floor any dispatch can reach). Both sides hold two hook types, half each, as a game
// holds several: with one type the compiler sees the only target and inlines the plain loop's body, which would
// measure an inlined add, not a virtual call.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/object/world.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0.f;
    void onUpdate() override { angle += 0.5f; }
};

struct Turner : engine::Component {
    float angle = 0.f;
    void onUpdate() override { angle -= 0.25f; }
};

// No frame hook: after its first frame the world no longer visits it.
struct Still : engine::Component {
    float angle = 0.f;
};

struct PlainHook {
    virtual ~PlainHook() = default;
    virtual void update() = 0;
    float angle = 0.f;
};

struct PlainSpinner : PlainHook {
    void update() override { angle += 0.5f; }
};

struct PlainTurner : PlainHook {
    void update() override { angle -= 0.25f; }
};

void WorldFrame(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject* object = world.createObject("s");
        if (2 * i >= state.range(0)) object->addComponent<Turner>();
        else object->addComponent<Spinner>();
    }
    world.step(1.f / 60);
    for (auto _ : state) world.step(1.f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// 10,000 components without a frame hook: a frame should cost what an empty world's does.
void WorldFrameWithoutHooks(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 10000; ++i) world.createObject("s")->addComponent<Still>();
    world.step(1.f / 60);
    for (auto _ : state) world.step(1.f / 60);
}

void EmptyWorldFrame(benchmark::State& state) {
    engine::World world;
    world.step(1.f / 60);
    for (auto _ : state) world.step(1.f / 60);
}

void PlainVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainHook>> hooks;
    for (int i = 0; i < state.range(0); ++i) {
        if (2 * i >= state.range(0)) hooks.push_back(std::make_unique<PlainTurner>());
        else hooks.push_back(std::make_unique<PlainSpinner>());
    }
    for (auto _ : state) {
        for (auto& h : hooks) h->update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(WorldFrame)->Arg(10000)->Arg(100);
BENCHMARK(PlainVirtualCalls)->Arg(10000)->Arg(100);
BENCHMARK(WorldFrameWithoutHooks);
BENCHMARK(EmptyWorldFrame);
