// The safari: the collected kinds kept across levels, the copies a level starts with, the panel and its entries,
// the safari area's trigger, and a saved list that does not fit the animals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/data/project.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/companions/pet_function.h"
#include "game/companions/pet_scrol.h"
#include "game/companions/safari.h"
#include "game/companions/safari_manager.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/core/spawn_template.h"
#include "game/economy/ui_manager.h"
#include "game/guidance/tutorial.h"
#include "game/player/player.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using Orvel::Utilities::DataManager;

// Fifty frames of this step make one second, which is how the tests below turn frames into time.
constexpr float kSafariStep = 0.02f;
// The order matters: a template's place here is its kind's number in AnimalsCollected, Flags() and
// Entries(). Place 3 is the marten in all of them.
const char* const kAnimals[] = {"animal_bear",     "animal_skunk", "animal_mole",  "animal_marten",
                                "animal_cardinal", "animal_deer",  "animal_lemur", "animal_toucan"};

/// A level's safari as the content builds it: the manager with a waypoint per animal and the content's eight
/// animal templates, the panel and its entries on a UI manager, the area's trigger, and a miner away from it.
class SafariTest : public game_test::GameFixture {
protected:
    // The waypoints stand in a row three units apart, from x 20 to x 41, so a position tells which
    // one it is. Waypoint 3, for example, is at x 29.
    static engine::Vec3 waypoint(int i) { return {20.f + 3.f * static_cast<float>(i), 0.f, 30.f}; }

    /// Builds the level (in one batch with whatever `more` adds) and runs its first frame.
    template <class Fn>
    void build(Fn&& more) {
        engine::project();
        {
            // While the batch is open the objects exist but have not started. The manager can
            // therefore be given its waypoints, templates and list after it is made, and finds
            // them complete when it starts.
            engine::World::Batch batch(world());
            safari_ = make<SafariManager>("SafariManager");
            for (int i = 0; i < 8; ++i) {
                engine::GameObject* w = world().createObject("Waypoint" + std::to_string(i));
                w->transform().setPosition(waypoint(i));
                safari_->_pointsToWalk.emplace_back(&w->transform());
                safari_->Animals.emplace_back(kAnimals[i]);
            }
            safari_->AnimalsCollected.assign(8, false);
            ui_ = make<UIManager>("UI");
            ui_->_uiSafari = world().createObject("SafariPanel");
            // Entries() hands out pointers to the manager's own references, so writing through
            // them assigns the entries. PetScrol is added in a second pass, once every entry has
            // its object.
            for (auto* entry : safari_->Entries())
                *entry = world().createObject("Entry", &ui_->_uiSafari->transform());
            for (auto* entry : safari_->Entries()) (*entry)->addComponent<PetScrol>();

            area_ = make<Safari>("SafariArea");
            auto* box = area_->gameObject().addComponent<engine::BoxCollider>();
            // The box reaches three units to each side of the area's object, which is left at the
            // origin. A miner at the origin is inside and one at kAway is well outside.
            box->setSize({6.f, 2.f, 6.f});
            box->setIsTrigger(true);
            area_->Arrow = world().createObject("Arrow");

            miner_ = world().createObject("Player");
            miner_->setLayer(engine::project().layerIndex("Player"));
            miner_->transform().setPosition(kAway);
            miner_->addComponent<engine::CapsuleCollider>();
            // A kinematic body is not moved by gravity or collisions, so the miner stays where a
            // test puts him.
            miner_->addComponent<engine::Rigidbody>()->setIsKinematic(true);
            miner_->addComponent<Player>();
            // Still inside the batch, so a level's own animals are already there when the manager
            // starts and decides which copies to make.
            more();
        }
        run(1);
    }
    void build() {
        build([] {});
    }
    /// The level is left: every object goes (the save stays), as when the next scene loads.
    void leaveLevel() {
        // The roots are copied into a list first, since destroying them changes what the world
        // holds. Children go with their roots. After the frame the fixture's pointers refer to
        // destroyed objects until build() sets them anew.
        std::vector<engine::GameObject*> roots = world().roots();
        for (engine::GameObject* root : roots) world().destroy(*root);
        run(1);
    }

    void run(int frames) { world().run(frames, kSafariStep); }
    std::vector<PetFunction*> animals(bool includeInactive = false) {
        return world().findAll<PetFunction>(includeInactive);
    }
    /// The level's own caged animal, a copy of the content's template of `kind`.
    PetFunction* levelAnimal(int kind, engine::Vec3 at) {
        // `kind` is a place in kAnimals. Called from build's `more`, the animal starts together
        // with the manager; called later, it arrives in a level that is already running.
        engine::GameObject* g = SpawnTemplate(engine::TemplateRef(kAnimals[kind]), at, engine::identityQuat());
        return g->getComponent<PetFunction>();
    }

    inline static const engine::Vec3 kAway{-40.f, 0.f, -40.f};
    SafariManager* safari_ = nullptr;
    UIManager* ui_ = nullptr;
    Safari* area_ = nullptr;
    engine::GameObject* miner_ = nullptr;
};

TEST_F(SafariTest, AFreshGameMakesNoCopies) {
    build();
    EXPECT_TRUE(animals(true).empty());
    EXPECT_EQ(safari_->AnimalsCollected, std::vector<bool>(8, false));
    // An unsaved list and a saved list of eight falses look alike in memory, so the store itself
    // is asked.
    EXPECT_FALSE(DataManager::HasData(SaveKeys::AnimalsCollected)) << "loading writes nothing";
}

TEST_F(SafariTest, AFreedKindIsSavedAndTheNextLevelStartsWithAWanderingCopyAtItsWaypoint) {
    PetFunction* marten = nullptr;
    build([&] { marten = levelAnimal(3, {0.f, 0.15f, 0.f}); });
    // The manager is called directly, without the miner's touch, so the test covers the saving of
    // the kind and not the freeing. The marten is kind 3, so only place 3 may change.
    safari_->AddAnimalSafari(*marten);
    std::vector<bool> expected(8, false);
    expected[3] = true;
    EXPECT_EQ(safari_->AnimalsCollected, expected);
    EXPECT_EQ(DataManager::LoadData<std::vector<bool>>(SaveKeys::AnimalsCollected), expected)
        << "the whole list is saved at once";

    leaveLevel();
    // Only waypoint 3 is there: wherever the copy is sent, it can only stand where it was made.
    build([&] {
        // Run inside the batch, before the manager starts. Clearing the other seven references
        // leaves a wandering copy no other place to go, so its position can be compared exactly
        // although it sets off at once.
        for (std::size_t i = 0; i < safari_->_pointsToWalk.size(); ++i)
            if (i != 3) safari_->_pointsToWalk[i] = nullptr;
    });
    std::vector<PetFunction*> copies = animals();
    ASSERT_EQ(copies.size(), 1u);
    PetFunction& copy = *copies[0];
    EXPECT_EQ(copy._selectMyPetType, MyType::Marten);
    engine::Vec3 at = copy.transform().position();
    EXPECT_FLOAT_EQ(at.x, waypoint(3).x);
    EXPECT_FLOAT_EQ(at.z, waypoint(3).z);
    EXPECT_FLOAT_EQ(at.y, SafariManager::kCopyHeight);
    EXPECT_TRUE(copy._inSafari);
    EXPECT_FALSE(copy._jaula->activeSelf()) << "a copy has no cage";
    EXPECT_FALSE(copy.collider()->enabled()) << "the player cannot free a copy again";
    EXPECT_FALSE(safari_->_petAtWork) << "a copy does not go to work by itself";
}

TEST_F(SafariTest, CopiesWanderBetweenTheWaypointsAtTheirHeight) {
    // Places 0 and 5 are set, so a bear and a deer are copied. The list has only six entries, and
    // the animals after its end count as not collected.
    DataManager::SaveData(SaveKeys::AnimalsCollected, std::vector<bool>{true, false, false, false, false, true});
    build();
    std::vector<PetFunction*> copies = animals();
    ASSERT_EQ(copies.size(), 2u);
    for (PetFunction* copy : copies)
        EXPECT_TRUE(copy->gameObject().getComponent<engine::Animator>()->GetBool("move"))
            << MyTypeName(copy->_selectMyPetType) << " sets off at once, not a leg later";
    // Forty samples half a second apart cover 20 seconds of walking for each copy.
    std::vector<engine::Vec3> seen[2];
    for (int s = 0; s < 40; ++s) {
        run(25);  // half a second
        for (int c = 0; c < 2; ++c) seen[c].push_back(copies[c]->transform().position());
    }
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(MyTypeName(copies[c]->_selectMyPetType));
        // Each later sample is compared with the first one. More than half a unit away counts as
        // having walked, so tiny shifts in position do not.
        auto moved = std::count_if(seen[c].begin() + 1, seen[c].end(),
                                   [&](engine::Vec3 p) { return glm::distance(p, seen[c].front()) > 0.5f; });
        EXPECT_GT(moved, 0) << "it walks";
        for (engine::Vec3 p : seen[c]) EXPECT_NEAR(p.y, SafariManager::kCopyHeight, 1e-4f);
    }
}

TEST_F(SafariTest, ACollectedKindAlreadyInTheLevelGetsNoVisibleCopy) {
    // Places 0 and 3 are saved as collected, the bear and the marten, while the level brings a
    // marten of its own.
    DataManager::SaveData(SaveKeys::AnimalsCollected,
                          std::vector<bool>{true, false, false, true, false, false, false, false});
    PetFunction* caged = nullptr;
    build([&] { caged = levelAnimal(3, {0.f, 0.15f, 0.f}); });
    std::vector<PetFunction*> active = animals();
    // Both saved kinds get a copy, but the marten's is switched off because the level has one
    // already. That gives two active animals here and three when the inactive ones are counted
    // below.
    ASSERT_EQ(active.size(), 2u) << "the level's marten and the bear's copy";
    EXPECT_EQ(std::count(active.begin(), active.end(), caged), 1);
    auto bear = std::find_if(active.begin(), active.end(),
                             [](PetFunction* p) { return p->_selectMyPetType == MyType::Bear; });
    ASSERT_NE(bear, active.end());
    EXPECT_TRUE((*bear)->_inSafari);
    EXPECT_EQ(animals(true).size(), 3u) << "the marten's copy is there, switched off";
    EXPECT_TRUE(caged->_isBlock) << "the level's own animal stays caged";
    EXPECT_TRUE(caged->_jaula->activeSelf());
}

TEST_F(SafariTest, ThePanelShowsExactlyTheEntriesOfTheKindsFreedInThisScene) {
    build();
    // The sets are shown one after another on the same panel. Going from all eight kinds to just
    // {5} proves that opening the panel also switches entries off, not only on.
    const std::vector<std::vector<int>> freed = {{}, {0}, {3, 7}, {0, 1, 2, 3, 4, 5, 6, 7}, {5}};
    for (const std::vector<int>& kinds : freed) {
        // Flags() gives pointers to the manager's own flags. The loop writes every one of them,
        // false as well as true, so nothing is left over from the previous set.
        auto flags = safari_->Flags();
        for (int k = 0; k < kMyTypeCount; ++k)
            *flags[k] = std::find(kinds.begin(), kinds.end(), k) != kinds.end();
        ui_->ActiveUISafari();
        EXPECT_TRUE(ui_->_uiSafari->activeSelf());
        auto entries = safari_->Entries();
        for (int k = 0; k < kMyTypeCount; ++k)
            EXPECT_EQ((*entries[k])->activeSelf(), *flags[k]) << MyTypeName(static_cast<MyType>(k));
        ui_->DesactiveUISafari();
        EXPECT_FALSE(ui_->_uiSafari->activeSelf());
    }
}

TEST_F(SafariTest, WalkingIntoTheAreaOpensThePanelAndPutsTheArrowAwayWhileTheSafariTutorialWaits) {
    for (bool safariDone : {false, true}) {
        SCOPED_TRACE(safariDone ? "safari part done" : "safari part waiting");
        Tutorial::CompleteSafariTutorial = safariDone;
        build();
        EXPECT_FALSE(area_->Arrow->activeSelf()) << "hidden at start";
        area_->Arrow->setActive(true);  // the tutorial points at the safari
        miner_->transform().setPosition({0.f, 0.f, 0.f});
        run(2);
        EXPECT_TRUE(ui_->_uiSafari->activeSelf());
        // The arrow was switched on just before, so it stays on when the safari part is done and
        // is put away when that part still waits. In both cases its state equals safariDone.
        EXPECT_EQ(area_->Arrow->activeSelf(), safariDone);
        miner_->transform().setPosition(kAway);
        run(2);
        EXPECT_FALSE(ui_->_uiSafari->activeSelf());
        // The next pass builds the level again and must not meet this pass's manager and panel.
        leaveLevel();
    }
}

TEST_F(SafariTest, ASavedListThatDoesNotFitTheAnimalsIsFittedWithOneLogLineAndSavedAtItsRightLength) {
    struct Case {
        std::vector<bool> saved;
        std::vector<bool> loaded;
    };
    const std::vector<bool> none(8, false);
    std::vector<bool> second = none;
    second[1] = true;
    // A list of three is filled up with false to eight, and a list of ten loses its last two
    // entries even though they are true. Both end as the same list with only place 1 set, the
    // skunk.
    for (const Case& c : {Case{{false, true, false}, second},
                          Case{{false, true, false, false, false, false, false, false, true, true}, second}}) {
        SCOPED_TRACE(c.saved.size());
        DataManager::SaveData(SaveKeys::AnimalsCollected, c.saved);
        // Emptied in each pass, so that the count of one belongs to the load that follows.
        log_.clear();
        build();
        EXPECT_EQ(safari_->AnimalsCollected, c.loaded);
        EXPECT_EQ(log_.countContaining("AnimalsCollected"), 1);
        ASSERT_EQ(animals().size(), 1u) << "the kept entry still makes its copy";
        EXPECT_EQ(animals()[0]->_selectMyPetType, MyType::Skunk);

        // Freeing a toucan writes the whole list, one entry per animal.
        PetFunction* toucan = levelAnimal(7, {0.f, 0.15f, 0.f});
        // The write stores the fitted list as a whole, so place 1 is still set beside the new
        // place 7 and the stored length is eight from then on.
        safari_->AddAnimalSafari(*toucan);
        std::vector<bool> expected = second;
        expected[7] = true;
        EXPECT_EQ(DataManager::LoadData<std::vector<bool>>(SaveKeys::AnimalsCollected), expected);
        leaveLevel();
    }
}

TEST_F(SafariTest, AChosenWaypointTakesTheHeightOfTheAnimalThatChoseIt) {
    build();
    engine::GameObject* pet = world().createObject("Pet");
    pet->transform().setPosition({1.f, 0.5f, 1.f});
    // The result is one of the waypoints' own transforms, not a copy. The waypoints are made at
    // height 0, and the one chosen is raised to the asking animal's 0.5, so its height holds only
    // for that animal until the next choice.
    engine::Transform* point = safari_->GetARandomPosition(pet->transform());
    ASSERT_NE(point, nullptr);
    EXPECT_FLOAT_EQ(point->position().y, 0.5f);
    EXPECT_NE(std::find_if(safari_->_pointsToWalk.begin(), safari_->_pointsToWalk.end(),
                           [&](const auto& w) { return w.get() == point; }),
              safari_->_pointsToWalk.end());
}

}  // namespace

}  // namespace game
