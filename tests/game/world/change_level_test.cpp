/*
 * Walks a player into a level's exit gate and checks when, how often and to which scene the game
 * moves on. Each test calls open() first, which installs a loader that builds every scene in code,
 * loads the first one and waits out its fade-in. openGate() then breaks a tile so that the gate is
 * switched on, and movePlayer() puts the player's box into the gate's trigger or takes it out. The
 * subscription made in open() records the changes in levelChanges_ and alphaAtChange_, which the
 * tests compare with the scene name and the saved data.
 */
#include "game/world/change_level.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/player/player.h"
#include "game/support/game_fixture.h"
#include "game/support/level_builder.h"
#include "game/world/fade_in_out.h"
#include "game/world/level_system.h"

namespace game {

namespace {

using Orvel::Utilities::DataManager;

// Levels whose gate (a trigger at x = 10) leads on through a fade of 30 frames; the player stands at the origin.
class ChangeLevelTest : public game_test::GameFixture {
protected:
    void open(std::vector<std::string> levels) {
        // The list is captured by copy because the loader runs again at later level changes, long
        // after open() has returned.
        world().setSceneLoader([levels](engine::World& w, const std::string& scene) {
            // Only the first scene brings the LevelSystem. After the change to L1 the tests still
            // read LevelSystem::Instance, so it has to outlive the scene that made it.
            if (scene == levels.front()) {
                engine::GameObject* persistent = w.createObject("Persistent");
                persistent->addComponent<LevelSystem>()->setLevelNames(levels);
            }
            // The scene's name is part of the save name, so each level keeps its towers under its
            // own key, such as "L0Towers".
            game_test::buildLevel(w, {.saveName = scene + "Towers", .towerHeights = {2}, .finalTiles = 1});

            engine::GameObject* fadeObject = w.createObject("Fade");
            auto* fade = fadeObject->addComponent<FadeInOut>();
            fade->_fadeSpeed = 30.f;
            auto* overlay = w.createObject("Overlay", &fadeObject->transform())->addComponent<engine::Image>();
            overlay->color = {0.f, 0.f, 0.f, 1.f};

            // buildLevel has switched the gate off, so the search must include inactive objects.
            engine::GameObject* gate = w.findObject("Gate", true);
            gate->transform().setPosition({10.f, 0.f, 0.f});
            gate->addComponent<engine::BoxCollider>()->setIsTrigger(true);
            gate->addComponent<ChangeLevel>()->_fadeInOut = fade;

            engine::GameObject* player = w.createObject("Player");
            player->addComponent<engine::BoxCollider>();
            player->addComponent<Player>();
        });
        world().loadSceneNow(levels.front());
        world().run(40);  // the fade-in is over
        // The opacity is read inside the callback, because a newly loaded scene has an overlay of
        // its own that starts opaque again.
        changes_ = LevelManager::OnLevelChanged.subscribe([this] {
            ++levelChanges_;
            alphaAtChange_ = overlayAlpha();
        });
    }
    void TearDown() override {
        // The event is static and the callback holds this fixture, so it must be unsubscribed
        // before the fixture goes, or a later test's level change would call into a dead object.
        LevelManager::OnLevelChanged.unsubscribe(changes_);
        GameFixture::TearDown();
    }
    // With a final tower of one tile, any broken tile shows the gate.
    [[nodiscard]] testing::AssertionResult openGate() {
        if (auto broken = game_test::breakTop(*LevelManager::Instance->_towers->towers().at(0)); !broken)
            return broken;
        if (!LevelManager::Instance->ChangeLevel->activeSelf()) return testing::AssertionFailure() << "no gate shown";
        // The broken tile is only gone at the end of a frame, so one is run before the test goes
        // on.
        world().step(1 / 60.f);
        return testing::AssertionSuccess();
    }
    // Two frames hold at least one physics step, where triggers are told.
    void movePlayer(float x) {
        world().findObject("Player")->transform().setPosition({x, 0.f, 0.f});
        world().run(2);
    }
    float overlayAlpha() { return world().findFirst<engine::Image>()->color.a; }

    engine::Event<>::Token changes_ = 0;
    int levelChanges_ = 0;
    float alphaAtChange_ = -1.f;
};

TEST_F(ChangeLevelTest, WalkingIntoTheGateFadesOutThenLeavesForTheNextLevel) {
    open({"L0", "L1"});
    ASSERT_TRUE(openGate());
    ASSERT_NEAR(overlayAlpha(), 0.f, 1e-4f);
    movePlayer(10.f);
    ChangeLevel* gate = world().findFirst<ChangeLevel>();
    EXPECT_TRUE(gate->levelChangeUnderWay());
    // With the two frames of movePlayer this makes about 12 of the fade's 30, so the screen is
    // partly dark and the level must still be the old one.
    world().run(10);
    EXPECT_EQ(levelChanges_, 0) << "the level change waits for the fade";
    EXPECT_GT(overlayAlpha(), 0.f);

    world().run(30);
    EXPECT_NEAR(alphaAtChange_, 1.f, 1e-4f) << "the level changes once the screen is dark";
    EXPECT_EQ(levelChanges_, 1) << "once, however many frames the fade took";
    EXPECT_EQ(world().sceneName(), "L1");
    EXPECT_EQ(LevelSystem::Instance->_levelIndex, 1);
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::LevelIndex), 1);
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::DestroyedTiles), 0);
}

TEST_F(ChangeLevelTest, EnteringTheGateAgainWhileItsFadeRunsStartsNoSecondLevelChange) {
    open({"L0", "L1"});
    ASSERT_TRUE(openGate());
    movePlayer(10.f);
    world().run(10);
    movePlayer(0.f);
    // The second entry comes some 16 frames after the first, well inside the 30 of the fade.
    movePlayer(10.f);
    world().run(60);
    EXPECT_EQ(levelChanges_, 1);
    EXPECT_EQ(world().sceneName(), "L1");
    EXPECT_EQ(LevelSystem::Instance->_levelIndex, 1);
}

TEST_F(ChangeLevelTest, ALevelWhoseNextSceneIsItselfIsLoadedAfreshInsteadOfStaying) {
    // A list of one level: leaving it wraps to the open scene, which must still be built again.
    open({"L0"});
    // The scene name is the same before and after the reload, so the old gate is marked by a new
    // name; a rebuilt one is called "Gate" again.
    LevelManager::Instance->ChangeLevel->setName("GateOfTheFirstCopy");
    ASSERT_TRUE(openGate());
    movePlayer(10.f);
    world().run(60);
    EXPECT_EQ(levelChanges_, 1);
    EXPECT_EQ(world().sceneName(), "L0");
    ASSERT_TRUE(LevelManager::Instance);
    EXPECT_EQ(LevelManager::Instance->ChangeLevel->name(), "Gate") << "the scene was loaded again";
    EXPECT_FALSE(LevelManager::Instance->ChangeLevel->activeSelf()) << "with its gate hidden";
    // A whole tower of two tiles is stored as 1, the index of its top tile.
    EXPECT_EQ(DataManager::LoadData<std::vector<int>>("L0Towers"), std::vector<int>{1}) << "and its towers whole";

    // The new copy's gate leads on again.
    world().run(40);
    ASSERT_TRUE(openGate());
    movePlayer(0.f);
    movePlayer(10.f);
    world().run(60);
    EXPECT_EQ(levelChanges_, 2);
}

TEST_F(ChangeLevelTest, OnlyThePlayerOpensTheGateAndOnlyWhenItIsShown) {
    open({"L0", "L1"});
    // The gate is switched off: walking there does nothing.
    movePlayer(10.f);
    movePlayer(0.f);
    EXPECT_FALSE(world().findFirst<ChangeLevel>(true)->levelChangeUnderWay());

    ASSERT_TRUE(openGate());
    engine::GameObject* crate = world().createObject("Crate");
    crate->addComponent<engine::BoxCollider>();
    crate->transform().setPosition({10.f, 0.f, 0.f});
    // Twice the length of the fade, so a change wrongly started by the crate would have finished
    // by now.
    world().run(60);
    EXPECT_EQ(levelChanges_, 0);
    EXPECT_EQ(world().sceneName(), "L0");
}

}  // namespace

}  // namespace game
