// One save write through the game's facade against a bare prepared SQLite upsert of the same row, with the
// same schema and pragmas, in the same run. The "vs_bare" counter is facade time / bare time. The last
// benchmark shows what an fsync per commit (synchronous=FULL) would cost instead.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/bare_upsert.h"
#include "engine/save/save_store.h"
#include "game/core/data_manager.h"

namespace game {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using bench::BareUpsert;
using bench::makeTempFolder;

// Runs `facade` as the measured loop, then `bare` as many times, and reports both per-write figures.
template <typename Facade, typename Bare>
void measure(benchmark::State& state, Facade facade, Bare bare) {
    const fs::path folder = makeTempFolder("facade");
    engine::SaveStore::setDefaultFolder(folder);
    BareUpsert baseline;
    facade(0);  // open the file outside the timing
    bare(baseline, 0);

    int i = 0;
    auto start = Clock::now();
    for (auto _ : state) facade(++i);
    double facadeNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / state.iterations();

    start = Clock::now();
    for (int j = 1; j <= static_cast<int>(state.iterations()); ++j) bare(baseline, j);
    double bareNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / state.iterations();

    state.counters["facade_ns"] = facadeNs;
    state.counters["bare_ns"] = bareNs;
    state.counters["vs_bare"] = facadeNs / bareNs;
    engine::SaveStore::current().deleteFile();
    fs::remove_all(folder);
}

void SaveInt(benchmark::State& state) {
    const std::string key = "Money";
    measure(
        state, [&](int v) { Orvel::Utilities::DataManager::SaveData(key, v); },
        [&](BareUpsert& b, int v) { b.saveInt(key, v); });
}
BENCHMARK(SaveInt);

void SaveIntList20(benchmark::State& state) {
    const std::string key = "Level1Towers";
    std::vector<int> list(20);
    measure(
        state,
        [&](int v) {
            list[static_cast<std::size_t>(v % 20)] = v;
            Orvel::Utilities::DataManager::SaveData(key, list);
        },
        [&](BareUpsert& b, int v) {
            list[static_cast<std::size_t>(v % 20)] = v;
            b.saveIntList(key, list);
        });
}
BENCHMARK(SaveIntList20);

// What the store's choice of synchronous=NORMAL saves: the same bare write with an fsync per commit.
void BareSaveIntSynchronousFull(benchmark::State& state) {
    BareUpsert bare("FULL");
    int i = 0;
    for (auto _ : state) bare.saveInt("Money", ++i);
}
BENCHMARK(BareSaveIntSynchronousFull);

}  // namespace

}  // namespace game
