// One save write through the game's facade against a bare prepared SQLite upsert of the same row, with the
// same schema and pragmas, in the same run. The "vs_bare" counter is facade time / bare time. The last
// benchmark shows what an fsync per commit (synchronous=FULL) would cost instead.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/save/save_store.h"
#include "game/core/data_manager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path makeTempFolder(const char* tag) {
    std::string pattern = (fs::temp_directory_path() / (std::string("stackmine-bench-") + tag + "-XXXXXX")).string();
    return mkdtemp(pattern.data());
}

// The same table, pragmas and upsert the store uses, driven directly.
class BareUpsert {
public:
    explicit BareUpsert(const char* synchronous = "NORMAL") : folder_(makeTempFolder("bare")) {
        sqlite3_open((folder_ / "save.db").c_str(), &db_);
        const std::string pragmas = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") + synchronous;
        sqlite3_exec(db_, pragmas.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS save(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                     "WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(db_,
                           "INSERT INTO save(key, type, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    }
    ~BareUpsert() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
        fs::remove_all(folder_);
    }
    void saveInt(const std::string& key, int value) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, 1);
        sqlite3_bind_int(upsert_, 3, value);
        step();
    }
    void saveIntList(const std::string& key, const std::vector<int>& list) {
        bytes_.clear();
        for (int v : list) {
            auto u = static_cast<std::uint32_t>(v);
            for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<unsigned char>(u >> (8 * i)));
        }
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, 2);
        sqlite3_bind_blob(upsert_, 3, bytes_.data(), static_cast<int>(bytes_.size()), SQLITE_STATIC);
        step();
    }

private:
    void step() {
        if (sqlite3_step(upsert_) != SQLITE_DONE) std::abort();
        sqlite3_reset(upsert_);
    }
    fs::path folder_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::vector<unsigned char> bytes_;
};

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
