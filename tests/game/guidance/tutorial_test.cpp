/*
 * Plays the tutorial through its static announcements and checks which places are shown, where the
 * arrow points, what is saved and whether the player is held. Progress is written with
 * saveProgress() before load(), because the Tutorial picks it up when it starts. An announcement
 * then changes the state and mostly starts a 2 s camera move, whose callback at 1 s reveals the
 * place. Tests that go through several cases replace the world first, so that a new Tutorial
 * starts from the saved values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/object/transform.h"
#include "game/core/data_manager.h"
#include "game/guidance/tutorial.h"
#include "guidance_scene.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vec3;
using Orvel::Utilities::DataManager;

// A level with every place of the tutorial as a plain object, given as the level scenes give them: the places,
// the hint and the arrow shown, the main line's markers hidden. The tutorial sits on the guide object, whose
// forward is where the arrow points.
class TutorialTest : public game_test::GuidanceFixture {
protected:
    // The fields are filled inside the batch, and the single step afterwards lets the tutorial
    // start, so tests can check the starting state right after this call.
    void load() {
        build([&] {
            tutorial = guide->addComponent<Tutorial>();
            auto place = [&](const char* name, Vec3 at = Vec3(0.f)) {
                GameObject* o = world().createObject(name);
                o->transform().setPosition(at);
                return o;
            };
            // Created hidden, so a marker that is seen later must have been shown by the tutorial.
            auto marker = [&](const char* name) {
                GameObject* o = world().createObject(name);
                o->setActive(false);
                return o;
            };
            // The arrow is a child of the guide: it turns with it, and hiding the arrow leaves the
            // guide, with its Tutorial and CameraMovement, active.
            tutorial->_arrow = arrow = world().createObject("GuideArrow", &guide->transform());
            tutorial->_progressionBar = place("Progress");
            tutorial->_money = place("Money");
            tutorial->_tutorialIcon = place("Hint");
            tutorial->_tileZone = place("TileZone", {0.f, 0.f, 10.f});
            tutorial->_tileZoneArrow = marker("TileZoneMarker");
            tutorial->_factoryBomb = place("Factory", {-10.f, 0.f, 0.f});
            tutorial->_factoryBombText = place("FactoryLabel");
            tutorial->_factoryBombArea = place("FactoryPad");
            tutorial->_factoryArrow = marker("FactoryMarker");
            tutorial->_rockStore = place("RockStore", {0.f, 0.f, -10.f});
            // The animator sits on a child, as the step test looks for it with
            // getComponentInChildren and expects the "Pop" state there.
            world().createObject("Model", &tutorial->_rockStore->transform())->addComponent<engine::Animator>();
            tutorial->_rockStoreText = place("RockStoreLabel");
            tutorial->_rockStoreArea = place("Belt");
            tutorial->_rockStoreArrow = marker("RockStoreMarker");
            tutorial->_upgradeArea = place("UpgradeArea", {10.f, 0.f, 0.f});
            tutorial->_upgradeAreaText = place("UpgradeLabel");
            tutorial->_upgradeArrow = marker("UpgradeMarker");
            tutorial->_gemStore = place("GemStore", {10.f, 0.f, 10.f});
            tutorial->_gemStoreText = place("GemStoreLabel");
            tutorial->_gemStoreNpc = place("GemStoreNpc");
            tutorial->_gemStoreArea = place("GemStorePad");
            // Unlike the main line's markers, the two side markers start shown, so their absence
            // after a fresh load proves that the tutorial hid them.
            tutorial->_gemStoreArrow = place("GemStoreMarker");
            tutorial->_safariText = place("SafariLabel");
            tutorial->_safariNpc = place("SafariNpc", {-10.f, 0.f, 10.f});
            tutorial->_safariArrow = place("SafariMarker");
        });
        world().step(kDt);
    }
    bool shown(const engine::Ref<GameObject>& o) const { return o->activeSelf(); }
    /// The names of the tutorial's objects shown now, in the order of its fields.
    std::string shownNames() const {
        // Tests compare this string whole, so the order of the list matters. The tile zone itself
        // is not in the list; only its marker can appear.
        std::string out;
        for (const engine::Ref<GameObject>* o :
             {&tutorial->_arrow, &tutorial->_progressionBar, &tutorial->_money, &tutorial->_tutorialIcon,
              &tutorial->_tileZoneArrow, &tutorial->_factoryBomb, &tutorial->_factoryBombText,
              &tutorial->_factoryBombArea, &tutorial->_factoryArrow, &tutorial->_rockStore, &tutorial->_rockStoreText,
              &tutorial->_rockStoreArea, &tutorial->_rockStoreArrow, &tutorial->_upgradeArea,
              &tutorial->_upgradeAreaText, &tutorial->_upgradeArrow, &tutorial->_gemStore, &tutorial->_gemStoreText,
              &tutorial->_gemStoreNpc, &tutorial->_gemStoreArea, &tutorial->_gemStoreArrow, &tutorial->_safariText,
              &tutorial->_safariNpc, &tutorial->_safariArrow})
            if ((*o)->activeSelf()) out += (out.empty() ? "" : " ") + (*o)->name();
        return out;
    }
    /// Where the guiding arrow points, as the place it turns to.
    bool arrowPointsAt(const engine::Ref<GameObject>& place) {
        world().step(kDt);  // it turns in its frame
        // Height is dropped so that only the heading counts. A place straight above or below the
        // guide would leave a zero vector, which is why the places the arrow turns to are set 10
        // or more units away.
        Vec3 to = place->transform().position() - guide->transform().position();
        to.y = 0.f;
        // A cosine of 0.999 allows about 2.6 degrees of error.
        return glm::dot(glm::normalize(to), guide->transform().forward()) > 0.999f;
    }
    // Writes all four keys, so a case does not inherit values saved by the one before it.
    static void saveProgress(int step, bool gem = false, bool safari = false, bool complete = false) {
        DataManager::SaveData<int>("TutorialStep", step);
        DataManager::SaveData<bool>("TutorialGem", gem);
        DataManager::SaveData<bool>("TutorialSafari", safari);
        DataManager::SaveData<bool>("Tutorial", complete);
    }
    bool savedComplete() const { return DataManager::LoadData<bool>("Tutorial"); }

    Tutorial* tutorial = nullptr;
    GameObject* arrow = nullptr;
};

TEST_F(TutorialTest, AFreshInstallShowsOnlyTheHintAndTheFirstWalkFliesTheCameraToTheFactory) {
    load();
    EXPECT_EQ(shownNames(), "Hint");
    EXPECT_TRUE(Tutorial::AnnounceTutorialStep(0));
    EXPECT_FALSE(shown(tutorial->_tutorialIcon));
    EXPECT_TRUE(locked());
    // One second reaches the callback in the middle of the move, when the factory appears; the
    // second run below reaches the end and the release.
    run(1.f);
    EXPECT_EQ(shownNames(), "GuideArrow Factory FactoryLabel FactoryPad FactoryMarker");
    EXPECT_TRUE(arrowPointsAt(tutorial->_factoryBomb));
    run(1.f);
    EXPECT_FALSE(locked());
}

TEST_F(TutorialTest, EachMainStepSavesTheStepItBeganShowsItsPlaceAndTurnsTheArrowThere) {
    load();
    struct Step {
        const char* marker;
        engine::Ref<GameObject> place;
    };
    // The index is the step announced, and the entry is the marker and place that step reveals.
    const Step steps[] = {{"FactoryMarker", tutorial->_factoryBomb},
                          {"TileZoneMarker", tutorial->_tileZone},
                          {"RockStoreMarker", tutorial->_rockStore},
                          {"UpgradeMarker", tutorial->_upgradeArea}};
    for (int s = 0; s < 4; ++s) {
        ASSERT_TRUE(Tutorial::AnnounceTutorialStep(s));
        // The step just begun is saved, not the next one. After a restart CurrentStep equals the
        // saved number, so an interrupted step can be announced again.
        EXPECT_EQ(DataManager::LoadData<int>("TutorialStep"), s);
        EXPECT_EQ(Tutorial::CurrentStep, s + 1);
        EXPECT_FALSE(Tutorial::AnnounceTutorialStep(s)) << "a step is entered once";
        // Two seconds cover the whole camera move, so the next announcement does not have to wait
        // behind it.
        run(2.f);
        std::string names = shownNames();
        // Exactly one main marker may be visible: the one of the step just played. The places of
        // earlier steps stay.
        for (const char* marker : {"FactoryMarker", "TileZoneMarker", "RockStoreMarker", "UpgradeMarker"})
            EXPECT_EQ(names.find(marker) != std::string::npos, marker == std::string(steps[s].marker))
                << "after step " << s << ": " << names;
        EXPECT_TRUE(arrowPointsAt(steps[s].place)) << "after step " << s;
        EXPECT_FALSE(locked());
    }
    EXPECT_EQ(tutorial->_rockStore->getComponentInChildren<engine::Animator>()->currentState(), "Pop");
    EXPECT_EQ(shownNames(), "GuideArrow Progress Money Factory FactoryLabel FactoryPad RockStore RockStoreLabel Belt "
                            "UpgradeArea UpgradeLabel UpgradeMarker");
    // The upgrade panel opening: marker and arrow go at once, with no camera move.
    ASSERT_TRUE(Tutorial::AnnounceTutorialStep(4));
    EXPECT_EQ(DataManager::LoadData<int>("TutorialStep"), 4);
    EXPECT_FALSE(shown(tutorial->_upgradeArrow));
    EXPECT_FALSE(shown(arrow));
    EXPECT_FALSE(locked());
    EXPECT_FALSE(Tutorial::HasTutorialComplete) << "the side parts were not shown";
}

TEST_F(TutorialTest, StepFourCompletesTheTutorialOnlyWhenBothSidePartsWereShown) {
    struct Case {
        bool gem, safari, complete;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        // The old world goes before the next progress is saved and loaded, so only the new
        // Tutorial reads it.
        world_.emplace();
        saveProgress(4, c.gem, c.safari);
        load();
        // Step 4 with both parts already shown is still not complete on loading; the announcement
        // is what completes it.
        EXPECT_FALSE(Tutorial::HasTutorialComplete) << "not before the step-4 announcement";
        ASSERT_TRUE(Tutorial::AnnounceTutorialStep(4));
        EXPECT_EQ(Tutorial::HasTutorialComplete, c.complete) << "gem " << c.gem << " safari " << c.safari;
        EXPECT_EQ(savedComplete(), c.complete);
    }
}

TEST_F(TutorialTest, SidePartsShownBeforeTheMainLineEndsCompleteItWithTheLastMainStep) {
    // The main line waits at step 2, so both side parts run before steps 2, 3 and 4 are announced.
    saveProgress(2);
    load();
    ASSERT_TRUE(Tutorial::AnnounceGemStore());
    EXPECT_TRUE(locked()) << "the camera flies to the gem store";
    run(2.f);
    EXPECT_TRUE(shown(tutorial->_gemStore) && shown(tutorial->_gemStoreArrow) && shown(tutorial->_gemStoreNpc));
    EXPECT_TRUE(DataManager::LoadData<bool>("TutorialGem"));
    ASSERT_TRUE(Tutorial::AnnounceSafariTutorial());
    EXPECT_FALSE(shown(tutorial->_safariNpc)) << "shown when the camera is there";
    run(2.f);
    EXPECT_TRUE(shown(tutorial->_safariNpc) && shown(tutorial->_safariText) && shown(tutorial->_safariArrow));
    EXPECT_TRUE(DataManager::LoadData<bool>("TutorialSafari"));
    EXPECT_FALSE(savedComplete());
    for (int s = 2; s <= 4; ++s) {
        ASSERT_TRUE(Tutorial::AnnounceTutorialStep(s));
        // Both side flags are already saved, yet completion must wait for step 4.
        EXPECT_EQ(savedComplete(), s == 4);
        run(2.f);
    }
    EXPECT_TRUE(Tutorial::HasTutorialComplete);
    EXPECT_FALSE(Tutorial::AnnounceGemStore());
    EXPECT_FALSE(Tutorial::AnnounceSafariTutorial());
}

TEST_F(TutorialTest, AGemOrAnimalAfterItsPartWasShownOrTheTutorialEndedStartsNoCameraMove) {
    struct Case {
        // The first case blocks each part by its own flag, the second blocks both by the complete
        // flag alone.
        bool gem, safari, complete;
    } cases[] = {{true, true, false}, {false, false, true}};
    for (const Case& c : cases) {
        world_.emplace();
        saveProgress(c.complete ? 5 : 1, c.gem, c.safari, c.complete);
        load();
        EXPECT_FALSE(Tutorial::AnnounceGemStore());
        EXPECT_FALSE(Tutorial::AnnounceSafariTutorial());
        EXPECT_FALSE(movement->moving());
        EXPECT_FALSE(locked());
    }
}

TEST_F(TutorialTest, ASecondGemOrAnimalDuringItsCameraMoveStartsNoSecondMove) {
    for (bool gem : {true, false}) {
        world_.emplace();
        // Nothing resets the progress between the passes. The gem pass saves only its own part, so
        // the safari part is still open for the second.
        load();
        auto announce = [&] { return gem ? Tutorial::AnnounceGemStore() : Tutorial::AnnounceSafariTutorial(); };
        ASSERT_TRUE(announce());
        run(0.5f);
        // The call still reaches the subscriber and returns true; it is the tutorial that must
        // ignore it while its move is running.
        EXPECT_TRUE(announce()) << "the announcer does not know yet";
        // 0.5 + 1.55 s is 2.05 s, just past the end of the first move.
        run(1.55f);
        // One move of 2 s: from then on the camera stays with the player and the player is free.
        for (int frame = 0; frame < 150; ++frame) {
            // 150 frames are 2.5 s, longer than a whole move, so one that was queued would show
            // up.
            world().step(kDt);
            ASSERT_TRUE(camera->follow.get() == home && !locked() && !movement->moving())
                << (gem ? "gem" : "safari") << ": a second move at frame " << frame;
        }
        // By now the part is marked as shown, so the announcement itself is refused.
        EXPECT_FALSE(announce());
    }
}

TEST_F(TutorialTest, ACompletedTutorialHidesOnlyItsArrow) {
    saveProgress(5, true, true, true);
    load();
    EXPECT_TRUE(Tutorial::HasTutorialComplete);
    EXPECT_EQ(Tutorial::CurrentStep, 5);
    EXPECT_FALSE(shown(arrow));
    EXPECT_EQ(shownNames(), "Progress Money Hint Factory FactoryLabel FactoryPad RockStore RockStoreLabel Belt "
                            "UpgradeArea UpgradeLabel GemStore GemStoreLabel GemStoreNpc GemStorePad GemStoreMarker "
                            "SafariLabel SafariNpc SafariMarker")
        << "every place keeps the scene's state";
    // CurrentStep is 5 as well, so only the complete flag can refuse this.
    EXPECT_FALSE(Tutorial::AnnounceTutorialStep(5));
}

TEST_F(TutorialTest, ARestartAtStepTwoShowsThePlacesBeforeItAndTheArrowToTheTileZone) {
    saveProgress(2);
    load();
    EXPECT_EQ(Tutorial::CurrentStep, 2);
    // Saved step 2 means steps 0 and 1 are done: the factory stays without its marker, and the
    // tile zone, revealed by step 1, has marker and arrow.
    EXPECT_EQ(shownNames(), "GuideArrow Progress TileZoneMarker Factory FactoryLabel FactoryPad");
    EXPECT_TRUE(arrowPointsAt(tutorial->_tileZone)) << "the step waited for is the tile zone's";
    // The first fragment heading into the bag plays the rock store's step again.
    ASSERT_TRUE(Tutorial::AnnounceTutorialStep(2));
    run(1.f);
    EXPECT_TRUE(shown(tutorial->_rockStore) && shown(tutorial->_rockStoreArrow));
    EXPECT_FALSE(shown(tutorial->_tileZoneArrow));
    EXPECT_TRUE(arrowPointsAt(tutorial->_rockStore));
    EXPECT_FALSE(shown(tutorial->_upgradeArea) || shown(tutorial->_money));
}

TEST_F(TutorialTest, ARestartShowsTheArrowToThePlaceOfTheStepWaitedFor) {
    // The arrow leads to the place revealed by the step before the saved one: 1 gives the factory
    // of step 0, 4 the upgrade area of step 3. Step 2 has its own test above.
    struct Case {
        int step;
        const char* place;
    } cases[] = {{1, "Factory"}, {3, "RockStore"}, {4, "UpgradeArea"}};
    for (const Case& c : cases) {
        world_.emplace();
        saveProgress(c.step);
        load();
        ASSERT_TRUE(shown(arrow)) << "step " << c.step;
        EXPECT_TRUE(arrowPointsAt(world().findObject(c.place))) << "step " << c.step;
    }
    world_.emplace();
    saveProgress(0);
    load();
    EXPECT_FALSE(shown(arrow)) << "before the first walk only the hint shows";
}

}  // namespace

}  // namespace game
