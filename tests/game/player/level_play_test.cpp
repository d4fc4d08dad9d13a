// The miner in the real levels, as a player meets it: the joystick answers a finger anywhere but on a button or
// panel, the miner slides along towers instead of sticking to them, and every bomb it throws lands before the
// next one leaves.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/scene_file.h"
#include "engine/ui/input.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_system.h"
#include "game/core/data_manager.h"
#include "game/player/automatic_atack.h"
#include "game/player/check_tile.h"
#include "game/player/player.h"
#include "game/player/projectil.h"
#include "game/support/game_fixture.h"
#include "game/world/tile_states.h"
#include "game/world/tower.h"  // TileStates keeps a Ref<Tower>

namespace game {

namespace {

using engine::Vec3;

// A player past the tutorial: its camera moves would hold the miner and hide the joystick.
class LevelPlayTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Orvel::Utilities::DataManager::SaveData<bool>("Tutorial", true);
    }
};

TEST_F(LevelPlayTest, TheJoystickAnswersAFingerAnywhereButOnAButtonOrAPanel) {
    engine::loadSceneByName(world(), "Level1");
    world().run(2);
    auto* stick = world().findFirst<engine::Joystick>();
    ASSERT_NE(stick, nullptr);
    engine::Input& input = world().service<engine::Input>();
    // Canvas units of the 1080 × 1920 screen, from the bottom left: low, middle, high and under the title plate.
    for (engine::Vec2 touch : {engine::Vec2{540.f, 300.f}, {300.f, 1000.f}, {700.f, 1500.f}, {540.f, 1820.f}}) {
        input.pointerDownCanvas(touch);
        input.pointerMoveCanvas(touch + engine::Vec2(200.f, 0.f));
        world().step(1 / 60.f);
        EXPECT_GT(stick->Horizontal(), 0.9f) << "a finger at " << touch.x << ", " << touch.y;
        input.pointerUpCanvas(touch + engine::Vec2(200.f, 0.f));
        world().step(1 / 60.f);
    }

    // On the dynamite button or the upgrade panel a finger is theirs.
    for (const char* name : {"DynamiteButton", "UpgradePanel"}) {
        engine::GameObject* control = world().findObject(name, true);
        ASSERT_NE(control, nullptr) << name;
        control->setActive(true);
        world().step(1 / 60.f);
        auto rect = world().service<engine::UiSystem>().screenRect(*control);
        ASSERT_TRUE(rect) << name;
        const engine::Vec2 centre = rect->center();
        input.pointerDown(centre.x, centre.y);
        input.pointerMove(centre.x + 100.f, centre.y);
        world().step(1 / 60.f);
        EXPECT_FALSE(stick->held()) << name;
        EXPECT_EQ(stick->Horizontal(), 0.f) << name;
        input.pointerUp(centre.x + 100.f, centre.y);
        control->setActive(false);
        world().step(1 / 60.f);
    }
}

TEST_F(LevelPlayTest, WalkedDiagonallyIntoATowerCornerTheMinerSlidesPastIt) {
    engine::loadSceneByName(world(), "Level1");
    world().run(10);
    Player* player = world().findFirst<Player>();
    engine::GameObject* tower = world().findObject("Tower2", true);
    ASSERT_TRUE(player && tower);
    const Vec3 centre = tower->transform().position();
    const Vec3 way = glm::normalize(Vec3(1.f, 0.f, 1.f));
    const Vec3 aside = glm::normalize(Vec3(1.f, 0.f, -1.f));
    // Tiles are 1.3 wide: the near corner, met a little off its middle by the 0.4-wide capsule.
    const Vec3 corner = centre - Vec3(0.65f, 0.f, 0.65f);
    for (float offset : {0.05f, -0.1f}) {
        const Vec3 start = corner - way * 2.5f + aside * offset;
        player->transform().setPosition(Vec3(start.x, 0.f, start.z));
        world().run(10);
        world().service<engine::Input>().injectAxes(way.x, way.z);
        world().run(150);  // 2.5 s at full speed: 15 units of walking
        world().service<engine::Input>().clearAxes();
        const Vec3 at = player->transform().position();
        EXPECT_GT(glm::dot(at - centre, way), 1.5f) << "offset " << offset << ": stuck at " << at.x << ", " << at.z;
        world().run(30);
    }
}

TEST_F(LevelPlayTest, ABombReachesEvenTheHighestTileBeforeTheNextOneIsThrown) {
    for (const char* level : {"Level1", "Level2"}) {
        SCOPED_TRACE(level);
        engine::loadSceneByName(world(), level);
        world().step(1 / 60.f);
        auto* thrower = world().findFirst<Projectil>();
        auto* attack = world().findFirst<AutomaticAtack>();
        auto* look = world().findFirst<CheckTile>();
        ASSERT_TRUE(thrower && attack && look);
        float highest = 0.f;
        for (TileStates* tile : world().findAll<TileStates>()) highest = std::max(highest, tile->transform().position().y);

        // Bombs follow each other every 2 × rate + 0.55 s while the target stands. A tile is reached from anywhere
        // between touching its tower (the capsule's 0.4 from a 0.65 half-width) and the look-ahead's reach.
        const float interval = 2.f * attack->rateAutomaticAtack + 0.55f;
        const Vec3 fire = thrower->_firePoint->localPosition();
        const float reach = look->rayPointTransform->localPosition().z + look->distanceToAtack + 0.65f;
        for (float stand = 1.05f; stand <= reach; stand += 0.1f) {
            const float d = std::hypot(stand - fire.z, fire.x);
            const float dy = highest - fire.y;
            const float r = std::hypot(d, dy);
            float v0 = 0.f, angle = 0.f, time = 0.f;
            Projectil::CalculatePathWithHeight(Vec3(d, dy, 0.f), std::max(dy + r / 2.f - thrower->_heightParabola, 0.01f),
                                               v0, angle, time);
            ASSERT_TRUE(std::isfinite(time)) << "an arc exists from " << stand;
            EXPECT_LT(time / thrower->_initialVelocity, interval) << "standing " << stand << " from a tile at " << highest;
        }
    }
}

}  // namespace

}  // namespace game
