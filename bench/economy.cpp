// The economy's moments that touch the save store or move many things at once, headless, each against the raw work
// in the same run:
// - CoinCredit: the physics frame in which a coin touches the miner (credited, saved, destroyed) against the same
//   frame with no coin; the difference is set against one bare SQLite upsert of the same row ("x_bare").
// - FrameSaves/N: N saves in one frame as N commits against the same N in one transaction.
// - GlideFrame: a Level1 frame with 50 fragments gliding to the sale point and 20 coins flying to the miner,
//   against the same frame with none; the difference is set against the bare glide arithmetic for the 70 ("x_bare").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bare_upsert.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/data/scene_file.h"
#include "engine/data/template.h"
#include "engine/object/log.h"
#include "engine/object/math.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/save/save_store.h"
#include "engine/time/random.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/economy/economy_manager.h"
#include "game/player/player.h"
#include "game/resources/fragment_sell.h"
#include "game/resources/money_area.h"
#include "game/resources/money_properties.h"
#include "game/resources/sale_upgrade.h"

namespace game {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Orvel::Utilities::DataManager;

constexpr float kPhysicsFrame = 0.02f;  // exactly one physics step
constexpr float kFrame = 1.f / 60.f;

double nsSince(Clock::time_point start) { return std::chrono::duration<double, std::nano>(Clock::now() - start).count(); }

struct Headless {
    fs::path save = bench::makeTempFolder("economy");
    std::unique_ptr<engine::World> world;
    Headless() {
        if (!engine::contentOpened()) engine::openContent(STACKMINE_CONTENT_DIR, "content");
        engine::log::setStderrEnabled(false);
        engine::SaveStore::setDefaultFolder(save);
        engine::Random::seed(1);
        world = std::make_unique<engine::World>();
    }
    ~Headless() {
        world.reset();
        engine::SaveStore::current().close();
        fs::remove_all(save);
        engine::log::setStderrEnabled(true);
    }
};

void CoinCredit(benchmark::State& state) {
    Headless h;
    engine::World& world = *h.world;
    EconomyManager* economy = nullptr;
    engine::GameObject* miner = nullptr;
    {
        engine::World::Batch batch(world);
        economy = world.createObject("Economy")->addComponent<EconomyManager>();
        miner = world.createObject("Player");
        miner->setLayer(engine::project().layerIndex("Player"));
        miner->addComponent<engine::CapsuleCollider>();
        auto* body = miner->addComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        body->setFreezeRotation(true);
        miner->addComponent<Player>();
    }
    world.run(5, kPhysicsFrame);
    DataManager::SaveData(SaveKeys::Money, 0);  // the file is open before the timing
    bench::BareUpsert bare;
    bare.saveInt("Money", 0);

    double coinNs = 0, emptyNs = 0;
    for (auto _ : state) {
        engine::GameObject* coin =
            engine::instantiate(engine::TemplateRef("coin"), miner->transform().position(), engine::identityQuat());
        coin->getComponent<MoneyProperties>()->SetMyValue(5);
        auto start = Clock::now();
        world.step(kPhysicsFrame);  // touched: credited, saved, destroyed at the frame's end
        coinNs += nsSince(start);
        start = Clock::now();
        world.step(kPhysicsFrame);
        emptyNs += nsSince(start);
    }
    const auto n = static_cast<double>(state.iterations());
    if (economy->_money != static_cast<std::int32_t>(5 * state.iterations()) ||
        DataManager::LoadData<int>(SaveKeys::Money) != economy->_money)
        state.SkipWithError("a coin was not credited and saved in its frame");
    auto start = Clock::now();
    for (int i = 1; i <= static_cast<int>(state.iterations()); ++i) bare.saveInt("Money", 5 * i);
    double bareNs = nsSince(start) / n;
    state.counters["coin_frame_us"] = coinNs / n / 1e3;
    state.counters["empty_frame_us"] = emptyNs / n / 1e3;
    state.counters["credit_us"] = (coinNs - emptyNs) / n / 1e3;
    state.counters["bare_upsert_us"] = bareNs / 1e3;
    state.counters["x_bare"] = (coinNs - emptyNs) / n / bareNs;
}
BENCHMARK(CoinCredit)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// What batching a frame's saves into one transaction saves: 1 (a coin), 2 (a deposit), 7 (the level system's full
// save, which a gem's arrival or sale makes).
void FrameSaves(benchmark::State& state) {
    Headless h;
    const int saves = static_cast<int>(state.range(0));
    const std::string_view keys[] = {SaveKeys::Money,  SaveKeys::GemDeposit, SaveKeys::LevelIndex, SaveKeys::Topazio,
                                     SaveKeys::Esmeralda, SaveKeys::Rubi,   SaveKeys::Diamante};
    auto write = [&](int value) {
        for (int k = 0; k < saves; ++k) DataManager::SaveData(keys[k % 7], value + k);
    };
    write(0);
    double eachNs = 0, batchedNs = 0;
    int i = 0;
    auto each = [&] {
        auto start = Clock::now();
        write(++i);
        eachNs += nsSince(start);
    };
    auto batched = [&] {
        auto start = Clock::now();
        {
            Orvel::Utilities::SaveTransaction frame;
            write(++i);
        }
        batchedNs += nsSince(start);
    };
    // In turns, each going first every other time, so neither always pays for the other's checkpoint.
    for (auto _ : state) {
        if (i % 4 == 0) {
            each();
            batched();
        } else {
            batched();
            each();
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["commit_each_us"] = eachNs / n / 1e3;
    state.counters["one_transaction_us"] = batchedNs / n / 1e3;
    state.counters["batched_vs_each"] = batchedNs / eachNs;
}
BENCHMARK(FrameSaves)->Arg(1)->Arg(2)->Arg(7)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void GlideFrame(benchmark::State& state) {
    constexpr int kFragments = 50, kCoins = 20, kRoundFrames = 10;
    Headless h;
    engine::World& world = *h.world;
    std::vector<engine::LoadError> errors;
    auto scene = engine::readJsonFile(engine::contentDir() / "scenes" / "Level1.json", "Level1.json", errors);
    DataManager::SaveData(SaveKeys::Tutorial, true);  // a player past the tutorial: every area is shown
    world.setSceneLoader([&](engine::World& w, const std::string&) { engine::loadSceneJson(w, *scene, "Level1"); });
    world.loadSceneNow("Level1");
    world.run(30, kFrame);
    if (!world.findFirst<SaleUpgrade>() || !world.findFirst<Player>()) {
        state.SkipWithError("Level1 did not load");
        return;
    }
    engine::Transform* sellPoint = world.findFirst<SaleUpgrade>()->_myPSellPoint.get();
    engine::Transform& miner = world.findFirst<Player>()->transform();
    const engine::Vec3 sale = sellPoint->position(), at = miner.position();

    // Fragments start on a half ring 6 units from the sale point, coins on a ring 4.3 from the miner (inside their
    // notice radius); within a round of 10 frames none reaches its goal, so all 70 are moving in every frame.
    std::vector<FragmentSell*> fragments;
    std::vector<MoneyProperties*> coins;
    std::vector<engine::Vec3> fragmentStart, coinStart;
    for (int i = 0; i < kFragments; ++i) {
        float a = 3.1416f * static_cast<float>(i) / kFragments;
        fragmentStart.push_back(sale + engine::Vec3(6.f * std::cos(a), 1.f + 0.04f * static_cast<float>(i), 6.f * std::sin(a)));
        coinStart.push_back({});
    }
    coinStart.resize(kCoins);
    for (int i = 0; i < kCoins; ++i) {
        float a = 6.2832f * static_cast<float>(i) / kCoins;
        coinStart[static_cast<std::size_t>(i)] = at + engine::Vec3(4.3f * std::cos(a), 0.f, 4.3f * std::sin(a));
    }
    auto place = [&] {
        for (std::size_t i = 0; i < fragments.size(); ++i) {
            fragments[i]->transform().setPosition(fragmentStart[i]);
            fragments[i]->SetDestinyToFragment(sellPoint);
        }
        for (std::size_t i = 0; i < coins.size(); ++i) coins[i]->transform().setPosition(coinStart[i]);
    };
    auto rounds = [&](int count) {
        double ns = 0;
        for (int r = 0; r < count; ++r) {
            place();
            auto start = Clock::now();
            world.run(kRoundFrames, kFrame);
            ns += nsSince(start);
        }
        return ns / (count * kRoundFrames);
    };

    const int roundsPerMeasure = static_cast<int>(state.max_iterations);
    double emptyNs = rounds(roundsPerMeasure);
    for (int i = 0; i < kFragments; ++i)
        fragments.push_back(engine::instantiate(engine::TemplateRef("fragment_item"), fragmentStart[static_cast<std::size_t>(i)],
                                                engine::identityQuat())
                                ->getComponent<FragmentSell>());
    for (int i = 0; i < kCoins; ++i)
        coins.push_back(engine::instantiate(engine::TemplateRef("coin"), coinStart[static_cast<std::size_t>(i)],
                                            engine::identityQuat())
                            ->getComponent<MoneyProperties>());
    world.step(kFrame);
    double movingNs = 0;
    for (auto _ : state) movingNs += rounds(1);
    movingNs /= static_cast<double>(state.iterations());
    int flying = 0;
    for (MoneyProperties* c : world.findAll<MoneyProperties>()) flying += c->Flying();
    int gliding = 0;
    for (FragmentSell* f : world.findAll<FragmentSell>()) gliding += static_cast<bool>(f->PointToGo());
    if (gliding != kFragments || flying != kCoins) state.SkipWithError("not every fragment glides and coin flies");

    // The bare work: the same 70 glides on plain vectors.
    std::vector<engine::Vec3> bare(fragmentStart.begin(), fragmentStart.end());
    bare.insert(bare.end(), coinStart.begin(), coinStart.end());
    auto start = Clock::now();
    for (int f = 0; f < roundsPerMeasure * kRoundFrames; ++f) {
        for (std::size_t i = 0; i < bare.size(); ++i) {
            bool coin = i >= static_cast<std::size_t>(kFragments);
            bare[i] = engine::slerpVectors(bare[i], coin ? at : sale, engine::clamp01((coin ? 6.f : 3.f) * kFrame));
        }
        benchmark::DoNotOptimize(bare.data());
        if (f % kRoundFrames == kRoundFrames - 1) {
            std::copy(fragmentStart.begin(), fragmentStart.end(), bare.begin());
            std::copy(coinStart.begin(), coinStart.end(), bare.begin() + kFragments);
        }
    }
    double bareNs = nsSince(start) / (roundsPerMeasure * kRoundFrames);
    state.counters["frame_us"] = movingNs / 1e3;
    state.counters["frame_none_us"] = emptyNs / 1e3;
    state.counters["movers_us"] = (movingNs - emptyNs) / 1e3;
    state.counters["bare_glides_us"] = bareNs / 1e3;
    state.counters["x_bare"] = (movingNs - emptyNs) / bareNs;
}
BENCHMARK(GlideFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace game
