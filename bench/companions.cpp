// Frame cost of Level2 in steady play with its companions against the same frame without them, in one run: the
// helper hired and mining, a pet at work collecting fragments, and eight animals wandering in the safari; the
// frame without them has the helper locked and the level's animal caged, with no kind collected yet.
//
// A frame is World::step(1/60 s) with the autoplay bot steering the miner as in the level frame benchmark (its own
// share timed apart and left out). "x_plain" is the frame with the companions over the frame without them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/object/log.h"
#include "engine/object/world.h"
#include "engine/save/save_store.h"
#include "engine/time/frame_profile.h"
#include "engine/time/random.h"
#include "game/bot/autoplay_bot.h"
#include "bench/support/timed_bot.h"
#include "game/companions/helper_function.h"
#include "game/companions/pet_function.h"
#include "game/companions/safari_manager.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/core/spawn_template.h"

namespace game {

namespace {

namespace fs = std::filesystem;
using Orvel::Utilities::DataManager;

constexpr float kFrame = 1.f / 60.f;
constexpr int kWarmUpFrames = 900;     // 15 s: bombs loaded, the miner at a tower, the animals on their way
constexpr int kMeasuredFrames = 3000;  // 50 s of play

struct Level {
    fs::path save;
    std::unique_ptr<engine::World> world;
    TimedBot* bot = nullptr;

    /// `what`: 0 the plain level, 1 with its companions, 2 with the safari's animals alone (no helper, no pet).
    explicit Level(int what) {
        const bool companions = what != 0;
        if (!engine::contentOpened()) engine::openContent(STACKMINE_CONTENT_DIR, "content");
        engine::log::setStderrEnabled(false);
        save = fs::temp_directory_path() / ("stackmine_bench_companions_" + std::to_string(getpid()) + "_" +
                                            std::to_string(what));
        fs::remove_all(save);
        engine::SaveStore::setDefaultFolder(save);
        DataManager::SaveData(SaveKeys::Tutorial, true);  // a player past the tutorial
        DataManager::SaveData(SaveKeys::LevelIndex, 1);
        if (what == 1) {
            DataManager::SaveData(SaveKeys::NpcIsHired, false);     // the helper hired
            DataManager::SaveData(SaveKeys::AnimalIsHired, false);  // the level's animal freed: it goes to work
        }
        if (companions) DataManager::SaveData(SaveKeys::AnimalsCollected, std::vector<bool>(8, true));
        engine::Random::seed(1);
        world = std::make_unique<engine::World>();
        engine::loadSceneByName(*world, "Level2");
        world->step(kFrame);
        if (what != 1) removeCagedAnimal();  // the bot would free it and put it to work
        if (companions) addWanderer();
        bot = &world->installService(std::make_unique<TimedBot>(*world));
        for (int i = 0; i < kWarmUpFrames; ++i) world->step(kFrame);
        bot->seconds = 0.0;
    }
    ~Level() {
        world.reset();
        fs::remove_all(save);
        engine::log::setStderrEnabled(true);
    }

    // Every kind is collected, but the copy of the level's own kind stays hidden: an animal of each kind that does
    // not wander yet, freed while another works, joins the safari, so all eight kinds wander there.
    void addWanderer() {
        SafariManager* safari = SafariManager::Instance.get();
        if (!safari) return;
        // The kinds with no copy wandering: the level's own (at work, or caged and taken away), and a copy that
        // took the job.
        std::vector<bool> wanders(safari->Animals.size(), false);
        for (PetFunction* pet : world->findAll<PetFunction>())
            for (std::size_t i = 0; i < safari->Animals.size(); ++i)
                if (pet->_inSafari && SafariManager::TemplateKind(safari->Animals[i]) == pet->_selectMyPetType)
                    wanders[i] = true;
        for (std::size_t i = 0; i < safari->Animals.size(); ++i) {
            if (wanders[i]) continue;
            const engine::TemplateRef& animal = safari->Animals[i];
            engine::Vec3 at{0.f, SafariManager::kCopyHeight, 0.f};
            if (engine::GameObject* g = SpawnTemplate(animal, at, engine::identityQuat())) {
                world->step(kFrame);
                g->getComponent<PetFunction>()->SetPetToSafari();
            }
        }
    }

    void removeCagedAnimal() {
        for (PetFunction* pet : world->findAll<PetFunction>())
            if (!pet->_inSafari) world->destroy(pet->gameObject());
        world->step(kFrame);
    }

    int wandering() const {
        int n = 0;
        for (PetFunction* pet : world->findAll<PetFunction>())
            if (pet->_inSafari) ++n;
        return n;
    }
    bool helperHired() const {
        HelperFunction* helper = world->findFirst<HelperFunction>();
        return helper && !helper->_isBlock;
    }
    bool petAtWork() const { return SafariManager::Instance && SafariManager::Instance->_petAtWork; }
};

void CompanionsFrame(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    engine::World& world = *level.world;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) world.step(kFrame);
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double frames = static_cast<double>(state.iterations());
    state.counters["game_us"] = (total - level.bot->seconds) / frames * 1e6;
    state.counters["bot_us"] = level.bot->seconds / frames * 1e6;
    state.counters["helper_hired"] = level.helperHired();
    state.counters["pet_at_work"] = level.petAtWork();
    state.counters["wandering"] = level.wandering();
    state.counters["objects"] = static_cast<double>(world.objectCount());

    // Where the frame goes: the game's hooks and handlers, and the render list (drawn or not, it is built).
    using engine::FrameProfile;
    constexpr int kProfiled = 1000;
    FrameProfile::setEnabled(true);
    FrameProfile::reset();
    for (int i = 0; i < kProfiled; ++i) world.step(kFrame);
    FrameProfile::setEnabled(false);
    state.counters["split_game_us"] = FrameProfile::seconds(FrameProfile::GameHooks) / kProfiled * 1e6;
    state.counters["split_render_us"] = FrameProfile::seconds(FrameProfile::Render) / kProfiled * 1e6;
    state.counters["split_bullet_us"] = FrameProfile::seconds(FrameProfile::BulletStep) / kProfiled * 1e6;
}

// Both frames in one run, so the ratio compares like with like on a busy machine.
void CompanionsOverPlain(benchmark::State& state) {
    auto measure = [](int what) {
        Level level(what);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kMeasuredFrames; ++i) level.world->step(kFrame);
        double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return (total - level.bot->seconds) / kMeasuredFrames;
    };
    double with = 0.0, without = 0.0, safari = 0.0;
    for (auto _ : state) {
        without = measure(0);
        with = measure(1);
        safari = measure(2);
    }
    state.counters["plain_us"] = without * 1e6;
    state.counters["companions_us"] = with * 1e6;
    state.counters["safari_only_us"] = safari * 1e6;
    state.counters["x_plain"] = with / without;
    state.counters["x_plain_safari_only"] = safari / without;
}

}  // namespace

BENCHMARK(CompanionsFrame)->Arg(0)->Arg(1)->Arg(2)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(CompanionsOverPlain)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace game
