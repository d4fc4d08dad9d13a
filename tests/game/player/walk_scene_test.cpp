// The Walk scene as a player gets it: a finger on the lower half of the screen steers the character over the
// floor, the camera target keeps up with it, and the footsteps sound while it walks.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/data/scene_file.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/input.h"
#include "game/player/follow_player.h"
#include "game/player/player.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec3;

using WalkSceneTest = game_test::GameFixture;

TEST_F(WalkSceneTest, AFingerOnTheJoystickWalksTheCharacterAroundTheFloor) {
    engine::loadSceneByName(world(), "Walk");
    world().run(30);  // settle on the floor
    Player* player = world().findFirst<Player>();
    ASSERT_NE(player, nullptr);
    auto* follower = world().findFirst<FollowPlayer>();
    ASSERT_NE(follower, nullptr);
    const auto* steps = player->_audioSourceMovement.get();
    ASSERT_NE(steps, nullptr);
    const float speed = player->ReturnMoveSpeed();
    const Vec3 start = player->transform().position();
    EXPECT_NEAR(start.y, 0.f, 0.05f) << "standing on the ground";
    EXPECT_FALSE(steps->isPlaying());

    // Touch the lower half and drag up and to the right, past the ring's rim: full speed along (+x, +z).
    engine::Input& input = world().service<engine::Input>();
    const Vec2 touch{540.f, 500.f};
    input.pointerDownCanvas(touch);
    input.pointerMoveCanvas(touch + Vec2(300.f, 300.f));
    world().run(12);
    const Vec3 from = player->transform().position();
    world().run(60);  // one second
    const Vec3 moved = player->transform().position() - from;
    const Vec3 way = glm::normalize(Vec3(1.f, 0.f, 1.f));
    EXPECT_NEAR(glm::dot(moved, way), speed, speed * 0.03f);
    EXPECT_NEAR(glm::length(moved - way * glm::dot(moved, way)), 0.f, 0.01f) << "straight along the drag";
    EXPECT_GT(glm::dot(player->transform().forward(), way), 0.999f) << "faces the way it walks";
    EXPECT_TRUE(steps->isPlaying());
    EXPECT_EQ(follower->transform().position(), player->transform().position() + Vec3(0.f, 1.f, 0.f));

    input.pointerUpCanvas(touch + Vec2(300.f, 300.f));
    world().run(10);
    const Vec3 stopped = player->transform().position();
    world().run(30);
    EXPECT_NEAR(glm::distance(player->transform().position(), stopped), 0.f, 1e-3f) << "stands when let go";
    EXPECT_FALSE(steps->isPlaying());
    EXPECT_GT(glm::dot(player->transform().forward(), way), 0.999f) << "and keeps its facing";
}

}  // namespace

}  // namespace game
