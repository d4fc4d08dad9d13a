/*
 * Steps a scene at 60 frames a second and checks when a camera move takes control from the player
 * and gives it back. With 0.5 and 1 as its last arguments, MoveToPoint is expected to reach the
 * target at 0.5 s, run the callback at 1 s and be home again at 2 s. The timing tests poll the
 * camera and the player after each step and note the first frame that shows a change. The last
 * test follows a bobbing, spinning marker instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/transform.h"
#include "engine/time/tween.h"
#include "game/guidance/arrow_rotation.h"
#include "guidance_scene.h"

namespace game {

namespace {

using engine::Vec3;

class CameraMovementTest : public game_test::GuidanceFixture {
protected:
    engine::Transform* target(const char* name, Vec3 at) {
        engine::Transform* t = &world().createObject(name)->transform();
        t->setPosition(at);
        return t;
    }
};

TEST_F(CameraMovementTest, AMoveHoldsThePlayerFliesToTheTargetRunsItsCallbackAndGivesControlBack) {
    build();
    world().step(kDt);
    engine::Transform* t = target("Factory", {5.f, 0.f, 5.f});
    const double start = now();
    // The -1 stands for "has not happened", so a callback that is never run fails the time check
    // below.
    double calledAt = -1;
    movement->MoveToPoint(t, t, [&] { calledAt = now() - start; }, 0.5f, 1.f);
    EXPECT_TRUE(locked()) << "at once";
    EXPECT_FALSE(joystickShown());
    EXPECT_TRUE(movement->moving());

    double onTarget = -1, back = -1;
    while (now() - start < 2.5) {
        world().step(kDt);
        const double at = now() - start;
        if (onTarget < 0 && camera->follow.get() == t && camera->lookAt.get() == t) onTarget = at;
        // The camera follows home before it reaches the target too, so without the onTarget
        // condition the very first frame would count as the return.
        if (back < 0 && onTarget >= 0 && camera->follow.get() == home) {
            back = at;
            EXPECT_FALSE(locked());
            EXPECT_TRUE(joystickShown());
            EXPECT_EQ(camera->lookAt.get(), home);
        }
        if (back < 0) {
            EXPECT_TRUE(locked() && !joystickShown()) << "during the move, at " << at;
        }
    }
    // A change is only noticed at the end of a frame, so it may be seen up to one kDt late; 1e-6
    // absorbs rounding.
    EXPECT_NEAR(onTarget, 0.5, kDt + 1e-6);
    EXPECT_NEAR(calledAt, 1.0, kDt + 1e-6);
    EXPECT_NEAR(back, 2.0, kDt + 1e-6);
    EXPECT_FALSE(movement->moving());
}

TEST_F(CameraMovementTest, ASecondMoveWaitsForTheFirstAndControlComesBackOnlyAfterBoth) {
    build();
    world().step(kDt);
    engine::Transform* first = target("Factory", {5.f, 0.f, 5.f});
    engine::Transform* second = target("Store", {-5.f, 0.f, 5.f});
    const double start = now();
    int firstCalls = 0;
    double secondCalledAt = -1, secondOnTarget = -1, back = -1;
    movement->MoveToPoint(first, first, [&] { ++firstCalls; }, 0.5f, 1.f);
    // The second move is requested 0.3 s into the first, which lasts until 2 s. Its own times
    // count from there: 2 + 0.5 = 2.5, 2 + 1 = 3 and 2 + 2 = 4.
    run(0.3f);
    movement->MoveToPoint(second, second, [&] { secondCalledAt = now() - start; }, 0.5f, 1.f);
    while (now() - start < 4.5) {
        world().step(kDt);
        const double at = now() - start;
        if (secondOnTarget < 0 && camera->follow.get() == second) secondOnTarget = at;
        // Keeps the first unlocked frame, so even a one-frame release between the moves would give
        // about 2 instead of 4.
        if (back < 0 && !locked()) back = at;
    }
    EXPECT_EQ(firstCalls, 1);
    EXPECT_NEAR(secondOnTarget, 2.5, kDt + 1e-6) << "the second starts when the first has ended";
    EXPECT_NEAR(secondCalledAt, 3.0, kDt + 1e-6);
    EXPECT_NEAR(back, 4.0, kDt + 1e-6) << "the player stays held until the second move is over";
    EXPECT_EQ(camera->follow.get(), home) << "back where it was before the first move";
    EXPECT_TRUE(joystickShown());
}

TEST_F(CameraMovementTest, AMoveCutShortBySwitchingItOffStillGivesControlBack) {
    build();
    world().step(kDt);
    engine::Transform* t = target("Factory", {5.f, 0.f, 5.f});
    movement->MoveToPoint(t, t, nullptr, 0.5f, 1.f);
    // 0.7 s is after the camera reached the target and before the callback and the return.
    run(0.7f);
    ASSERT_EQ(camera->follow.get(), t);
    // No step follows, so switching the object off must itself restore everything.
    guide->setActive(false);
    EXPECT_FALSE(locked());
    EXPECT_TRUE(joystickShown());
    EXPECT_EQ(camera->follow.get(), home);
    EXPECT_FALSE(movement->moving());
}

TEST_F(CameraMovementTest, AMarkerSpinsAndBobsBetweenItsTwoEndsStartingUpwards) {
    ArrowRotation* marker = nullptr;
    build([&] {
        engine::GameObject* arrow = world().createObject("Marker");
        arrow->transform().setPosition({1.f, 2.f, 3.f});
        marker = arrow->addComponent<ArrowRotation>();
        marker->_distance = 0.25f;
        marker->_movementSpeed = 20.f;  // frames per half
        marker->_rotateSpeed = 90.f;
    });
    engine::Transform& t = marker->transform();
    float lowest = 2.f, highest = 2.f, previous = 2.f;
    bool firstMoveUp = false, sawFirstMove = false;
    for (int frame = 0; frame < 120; ++frame) {
        world().step(kDt);
        const float y = t.position().y;
        // Waits for the first change in height, on whatever frame it comes, and judges the
        // direction from that frame alone.
        if (!sawFirstMove && y != previous) {
            sawFirstMove = true;
            firstMoveUp = y > previous;
        }
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        previous = y;
    }
    EXPECT_EQ(marker->_upPosition, Vec3(1.f, 2.25f, 3.f));
    EXPECT_EQ(marker->_downPosition, Vec3(1.f, 1.75f, 3.f));
    EXPECT_TRUE(firstMoveUp);
    EXPECT_NEAR(highest, 2.25f, 1e-4f);
    EXPECT_NEAR(lowest, 1.75f, 1e-4f);
    EXPECT_FLOAT_EQ(t.position().x, 1.f);
    // 120 frames at 90°/s: half a turn about its own vertical axis.
    EXPECT_NEAR(glm::dot(t.forward(), Vec3(0.f, 0.f, -1.f)), 1.f, 1e-3f);
    EXPECT_NEAR(t.up().y, 1.f, 1e-4f);
}

}  // namespace

}  // namespace game
