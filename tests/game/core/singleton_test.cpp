/*
 * Drives small probe managers and the real GameManager through creation, frames and scene loads to
 * check which instance `Instance` designates. A manager registers itself unless one is already
 * registered, in which case the newcomer is marked for destruction and gone at the end of the
 * frame. A per-scene manager leaves with its scene, while a persistent one stays with its state
 * and outlasts duplicates. GameManager adds a static state event, announced once before its first
 * frame and again at each change, so handlers must subscribe before that frame to hear the first
 * state and must unsubscribe afterwards.
 */
#include "game/core/singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/registry.h"
#include "game/core/game_manager.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

// A per-scene manager and a persistent one that record what they were asked to do.
struct SceneProbe : Singleton<SceneProbe> {
    std::string label;
    int starts = 0;
    int updates = 0;
    void onStart() override { ++starts; }
    void onUpdate() override { ++updates; }
};

struct KeptProbe : PersistentSingleton<KeptProbe> {
    int value = 0;
    int starts = 0;
    void onStart() override { ++starts; }
};

using SingletonTest = game_test::GameFixture;

TEST_F(SingletonTest, ASecondInstanceIsDestroyedAtTheEndOfTheFrameAndTheFirstStaysRegistered) {
    SceneProbe* first;
    SceneProbe* second;
    {
        // Both probes are made before either starts, as when one scene holds two. The order of
        // creation then decides which of them is registered.
        engine::World::Batch batch(world());
        first = make<SceneProbe>("first");
        second = make<SceneProbe>("second");
    }
    // A Ref turns empty when its object is destroyed, whereas the raw pointer would still look
    // valid. Every check for "gone" goes through one.
    engine::Ref<SceneProbe> secondRef(second);
    EXPECT_EQ(SceneProbe::Instance.get(), first);
    EXPECT_TRUE(second->gameObject().destroyRequested());

    world().step(1 / 60.f);
    EXPECT_FALSE(secondRef) << "the newcomer is gone at the end of the frame";
    EXPECT_EQ(SceneProbe::Instance.get(), first) << "its destruction must not unregister the live one";
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(first->updates, 1);

    // A newcomer arriving mid-run while the first lives: same outcome, and it never starts or runs.
    SceneProbe* late = make<SceneProbe>("late");
    engine::Ref<SceneProbe> lateRef(late);
    EXPECT_EQ(SceneProbe::Instance.get(), first);
    // The newcomer is switched off at once, not just at the end of the frame, which is what keeps
    // it from starting or updating in the meantime.
    EXPECT_FALSE(late->isActiveAndEnabled());
    world().step(1 / 60.f);
    EXPECT_FALSE(lateRef);
    EXPECT_EQ(SceneProbe::Instance.get(), first);

    // Once the registered one is destroyed nothing designates it.
    world().destroy(first->gameObject());
    // destroy() takes effect with the frame, so Instance is checked after a step.
    world().step(1 / 60.f);
    EXPECT_FALSE(SceneProbe::Instance);
    // The next one registers itself again.
    SceneProbe* next = make<SceneProbe>("next");
    EXPECT_EQ(SceneProbe::Instance.get(), next);
}

TEST_F(SingletonTest, AfterASceneReplacementThePerSceneInstanceIsTheNewScenes) {
    std::vector<std::string> seenWhenCreated;
    world().setSceneLoader([&](engine::World& w, const std::string& scene) {
        auto* probe = w.createObject("manager")->addComponent<SceneProbe>();
        probe->label = scene;
        // Whatever the loader sees, it is never the old scene's destroyed manager.
        seenWhenCreated.push_back(SceneProbe::Instance ? SceneProbe::Instance->label : "none");
    });
    world().loadSceneNow("A");
    engine::Ref<SceneProbe> a = SceneProbe::Instance;
    ASSERT_TRUE(a);
    EXPECT_EQ(a->label, "A");

    world().step(1 / 60.f);
    // Unlike loadSceneNow, whose result could be used on the next line, this load is carried out
    // during the step that follows.
    world().loadScene("B");
    world().step(1 / 60.f);
    EXPECT_FALSE(a);
    ASSERT_TRUE(SceneProbe::Instance);
    EXPECT_EQ(SceneProbe::Instance->label, "B");
    world().step(1 / 60.f);
    EXPECT_EQ(SceneProbe::Instance->label, "B");
    EXPECT_EQ(SceneProbe::Instance->starts, 1);
    EXPECT_EQ(seenWhenCreated, (std::vector<std::string>{"none", "none"})) << "the old manager left first";
}

TEST_F(SingletonTest, PersistentManagersKeepTheirStateAcrossLoadsAndADuplicateNeverReplacesThem) {
    // Scene "first" holds the persistent manager under a root with other scene objects; "other" holds none.
    world().setSceneLoader([&](engine::World& w, const std::string& scene) {
        if (scene != "first") return;
        engine::GameObject* managers = w.createObject("Managers");
        // The scene always gives the value -1. The test later sets 42 on the kept manager, so a
        // duplicate that took its place would be recognised by its -1.
        w.createObject("keeper", &managers->transform())->addComponent<KeptProbe>()->value = -1;
    });
    world().loadSceneNow("first");
    world().step(1 / 60.f);
    engine::Ref<KeptProbe> kept = KeptProbe::Instance;
    ASSERT_TRUE(kept);
    kept->value = 42;

    world().loadScene("other");
    world().step(1 / 60.f);
    ASSERT_TRUE(kept) << "kept across the load";
    EXPECT_EQ(KeptProbe::Instance.get(), kept.get());
    EXPECT_EQ(kept->value, 42);

    // Back to the first scene (as when the game wraps to its first level): its copy arrives as a duplicate.
    world().loadScene("first");
    world().step(1 / 60.f);
    // The first step brings in the scene with its duplicate, and by the end of the second the
    // duplicate has been destroyed. The search below includes inactive objects, so one that was
    // merely switched off would be found.
    world().step(1 / 60.f);
    EXPECT_EQ(KeptProbe::Instance.get(), kept.get());
    EXPECT_EQ(kept->value, 42);
    EXPECT_EQ(kept->starts, 1);
    EXPECT_EQ(world().findAll<KeptProbe>(true).size(), 1u);

    // The duplicate's root was not marked to survive: the next load leaves one Managers root, the kept one.
    world().loadScene("other");
    world().step(1 / 60.f);
    int managersRoots = 0;
    // The comparison adds 1 for each root of that name. The kept manager is a child, so its whole
    // root has to survive with it, while the root that came with the duplicate goes with its
    // scene.
    for (engine::GameObject* root : world().roots()) managersRoots += root->name() == "Managers";
    EXPECT_EQ(managersRoots, 1);
    EXPECT_EQ(KeptProbe::Instance.get(), kept.get());
}

using GameManagerTest = game_test::GameFixture;

TEST_F(GameManagerTest, AnnouncesTheInitialStateOnceBeforeItsFirstFrameAndAsksFor60Fps) {
    std::vector<GameState> heard;
    // Subscribed before the manager is made, so that an announcement during creation would be
    // caught as well. Three frames are run to show that the initial state is not announced again.
    auto token = GameManager::OnGameStateChange.subscribe([&](GameState s) { heard.push_back(s); });
    GameManager* manager = make<GameManager>("GameManager");
    EXPECT_TRUE(heard.empty()) << "announced before the first frame, not when created";
    world().run(3);
    EXPECT_EQ(heard, std::vector<GameState>{GameState::Menu});
    EXPECT_EQ(manager->CurrentGameState(), GameState::Menu);
    EXPECT_EQ(world().clock().targetFrameRate(), 60);
    EXPECT_TRUE(manager->gameObject().keptAcrossLoads());
    GameManager::OnGameStateChange.unsubscribe(token);
}

// Decodes one field from scene JSON the way the loader does.
class FieldDecoder : public engine::FieldContext {
public:
    // Errors are collected so the test can check that there were none. The lookups below answer
    // "not found", which does no harm here because a state's name needs no object, layer, template
    // or asset.
    void error(std::string message) override { errors.push_back(message); }
    engine::GameObject* objectById(std::string_view) override { return nullptr; }
    int layerIndex(std::string_view) override { return -1; }
    bool templateExists(std::string_view) override { return false; }
    engine::Object* asset(std::string_view, std::string_view) override { return nullptr; }
    std::vector<std::string> errors;
};

TEST_F(GameManagerTest, TheInitialStateComesFromSceneData) {
    std::vector<GameState> heard;
    auto token = GameManager::OnGameStateChange.subscribe([&](GameState s) { heard.push_back(s); });
    GameManager* manager;
    FieldDecoder decoder;
    {
        // The batch holds back the manager's start until the field is decoded, as when a scene is
        // loaded. Only Drawing is then announced, and the default Menu is never heard.
        engine::World::Batch batch(world());
        manager = make<GameManager>("GameManager");
        const engine::FieldInfo* field = engine::registry::typeOf(*manager)->findField("CurrentGameState");
        ASSERT_NE(field, nullptr);
        field->decode(*manager, nlohmann::json("Drawing"), decoder);
    }
    EXPECT_TRUE(decoder.errors.empty());
    world().step(1 / 60.f);
    EXPECT_EQ(heard, std::vector<GameState>{GameState::Drawing});
    EXPECT_EQ(manager->CurrentGameState(), GameState::Drawing);
    GameManager::OnGameStateChange.unsubscribe(token);
}

TEST_F(GameManagerTest, ChangeGameStateStoresAndAnnouncesEveryCallInSubscriptionOrder) {
    GameManager* manager = make<GameManager>("GameManager");
    // This step gets the initial announcement out of the way, so the handlers added below record
    // only the changes the test makes.
    world().step(1 / 60.f);

    // No subscriber: only stored.
    manager->ChangeGameState(GameState::Setup);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Setup);

    std::vector<std::string> calls;
    auto a = GameManager::OnGameStateChange.subscribe(
        [&](GameState s) { calls.push_back("a" + std::to_string(static_cast<int>(s))); });
    auto b = GameManager::OnGameStateChange.subscribe(
        [&](GameState s) { calls.push_back("b" + std::to_string(static_cast<int>(s))); });
    manager->ChangeGameState(GameState::Game);
    manager->ChangeGameState(GameState::Game);  // the same state again is announced again
    GameManager::OnGameStateChange.unsubscribe(a);
    manager->ChangeGameState(GameState::GameOver);
    // Each entry is the handler's letter and the state's number, with Game as 2 and GameOver as 4.
    // Two calls with Game give "a2", "b2" twice over, and since the first handler is gone before
    // GameOver, only "b4" follows.
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2", "a2", "b2", "b4"}));
    EXPECT_EQ(manager->CurrentGameState(), GameState::GameOver);
    GameManager::OnGameStateChange.unsubscribe(b);
}

}  // namespace

}  // namespace game
