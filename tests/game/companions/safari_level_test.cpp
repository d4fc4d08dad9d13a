// The safari in the real levels: walking into the meadow opens the panel with no entry until an animal is freed,
// then the freed animal's entry is there, and tapping it puts that animal to work.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/scene_file.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "game/companions/pet_function.h"
#include "game/companions/safari_manager.h"
#include "game/core/spawn_template.h"
#include "game/player/player.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

// The parameter is the name of the scene to load, so the same walk through the safari is played in
// each level's real content.
class LevelSafariTest : public game_test::GameFixture, public testing::WithParamInterface<const char*> {};

TEST_P(LevelSafariTest, TheFreedAnimalsEntryInTheMeadowsPanelPutsItToWork) {
    engine::loadSceneByName(world(), GetParam());
    world().run(2);
    Player* player = world().findFirst<Player>();
    engine::GameObject* meadow = world().findObject("Safari");
    // The panel and the entry can be switched off, and the extra argument makes the search find
    // them even so.
    engine::GameObject* panel = world().findObject("SafariPanel", true);
    engine::GameObject* entry = world().findObject("EntryLemur", true);
    ASSERT_TRUE(player && meadow && panel && entry);
    // The player is set down at the place at once, and ten frames then give the triggers and their
    // handlers time to respond.
    auto walkTo = [&](engine::Vec3 p) {
        player->transform().setPosition(p);
        world().run(10);
    };
    // Kept as a copy because the player is about to move. The start serves as the place outside
    // the meadow, where the panel closes again.
    const engine::Vec3 start = player->transform().position();

    walkTo(meadow->transform().position());
    EXPECT_TRUE(panel->activeInHierarchy()) << "the meadow opens the panel";
    EXPECT_FALSE(entry->activeSelf()) << "no entry before an animal is freed in the level";
    walkTo(start);
    EXPECT_FALSE(panel->activeInHierarchy());

    // A lemur caged beside the start; the miner walks into it.
    engine::GameObject* lemur =
        SpawnTemplate(engine::TemplateRef("animal_lemur"), start + engine::Vec3(3.f, 0.15f, 0.f),
                      engine::identityQuat());
    world().run(2);
    walkTo(lemur->transform().position());
    walkTo(start);
    ASSERT_EQ(SafariManager::Instance->_petAtWork.get(), lemur) << "freed, it goes to work";

    walkTo(meadow->transform().position());
    ASSERT_TRUE(entry->activeInHierarchy());
    // The rectangle is asked for only once the entry is shown. Clicking its centre sends the tap
    // through the input and UI systems instead of calling the entry's handler directly.
    auto rect = world().service<engine::UiSystem>().screenRect(*entry);
    ASSERT_TRUE(rect);
    world().service<engine::Input>().click(rect->center().x, rect->center().y);
    world().run(2);
    EXPECT_EQ(SafariManager::Instance->_petAtWork.get(), lemur);
    // The lemur is both the animal at work and the one chosen, so the swap is made with itself.
    // Being sent away has to come before being put to work: the other way round it would end on a
    // waypoint with _inSafari true.
    engine::Vec3 at = lemur->transform().position();
    EXPECT_FLOAT_EQ(at.x, 0.f) << "sent to the safari and straight back to work, it starts from the middle";
    EXPECT_FLOAT_EQ(at.z, 0.f);
    EXPECT_FALSE(lemur->getComponent<PetFunction>()->_inSafari);
}

// The level's name becomes the suffix of the test's name, in place of the default index.
INSTANTIATE_TEST_SUITE_P(Levels, LevelSafariTest, testing::Values("Level1", "Level2"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace

}  // namespace game
