// The miner in a real level: it slides along towers and walls as a player expects, instead of sticking to them.
#include <gtest/gtest.h>

#include "engine/data/scene_file.h"
#include "engine/ui/input.h"
#include "game/player/player.h"
#include "game/support/game_fixture.h"

namespace {

using engine::Vec3;

using LevelWalkTest = game_test::GameFixture;

TEST_F(LevelWalkTest, WalkedDiagonallyIntoATowerCornerTheMinerSlidesPastIt) {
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

}  // namespace
