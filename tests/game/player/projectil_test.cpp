#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/render/line_renderer.h"
#include "engine/time/clock.h"
#include "game/player/projectil.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using engine::Vec3;

constexpr float kProjectilStep = 1.f / 60.f;

void expectNear(Vec3 got, Vec3 want, float tolerance, const std::string& what = "") {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// A thrower whose fire point sits away from the origin, aiming along a diagonal so the horizontal direction is
// not an axis, and a target at the fire point's height 4 units away (the worked example of the arc).
class ProjectilTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        thrower = make<Projectil>("Thrower");
        line = thrower->gameObject().addComponent<engine::LineRenderer>();
        firePoint = world().createObject("FirePoint", &thrower->transform());
        firePoint->transform().setPosition(kFire);
        target = world().createObject("Tile");
        target->transform().setPosition(kFire + Vec3(4.f * 0.6f, 0.f, 4.f * 0.8f));
        bomb = world().createObject("Bomb");
        bomb->transform().setPosition(kBombStart);
        thrower->_line = line;
        thrower->_firePoint = &firePoint->transform();
    }

    Vec3 arcAt(float t) const {
        return Projectil::ArcPosition(firePoint->transform().position(), Vec3(0.6f, 0.f, 0.8f), thrower->v0,
                                      thrower->angle, t);
    }

    static constexpr Vec3 kFire{1.f, 2.f, 3.f};
    static constexpr Vec3 kBombStart{-20.f, 0.f, -20.f};
    Projectil* thrower = nullptr;
    engine::LineRenderer* line = nullptr;
    engine::GameObject* firePoint = nullptr;
    engine::GameObject* target = nullptr;
    engine::GameObject* bomb = nullptr;
};

TEST_F(ProjectilTest, ArcToATargetAtTheSameHeightFourUnitsAwayMatchesTheWorkedExample) {
    thrower->SetTileAtack(target);
    world().step(kProjectilStep);

    EXPECT_NEAR(thrower->time, 1.277f, 1e-3f);
    EXPECT_NEAR(thrower->angle, 1.107f, 1e-3f);
    EXPECT_NEAR(thrower->v0, 7.004f, 1e-3f);
    expectNear(thrower->groundDirection, Vec3(2.4f, 0.f, 3.2f), 1e-5f);
    expectNear(arcAt(thrower->time), target->transform().position(), 1e-3f, "the arc ends at the target");
    // The apex is h = r / 2 = 2 above the fire point, halfway along.
    expectNear(arcAt(thrower->time / 2.f), kFire + Vec3(1.2f, 2.f, 1.6f), 1e-3f, "apex");

    ASSERT_GT(line->positionCount(), 2);
    expectNear(line->getPosition(0), kFire, 1e-5f, "the line starts at the fire point");
    expectNear(line->getPosition(line->positionCount() - 1), target->transform().position(), 1e-3f,
               "the line ends at the target");
}

TEST_F(ProjectilTest, ApexHeightFollowsTheTargetAndTheLoweringOfTheParabola) {
    // h = dy + r/2 − _heightParabola (at least 0.01); B = √(2·9.81·h) is the vertical launch speed.
    struct Case {
        const char* name;
        Vec3 offset;
        float heightParabola;
        float apex;
    } cases[] = {
        {"level", {4.f, 0.f, 0.f}, 0.f, 2.f},
        {"lowered", {4.f, 0.f, 0.f}, 1.5f, 0.5f},
        {"below", {6.f, -2.f, 8.f}, 0.f, -2.f + std::sqrt(104.f) / 2.f},
        {"floored", {4.f, -3.f, 0.f}, 5.f, 0.01f},
        {"straight below", {0.f, -2.f, 0.f}, 0.f, 0.01f},
    };
    for (const Case& c : cases) {
        target->transform().setPosition(kFire + c.offset);
        thrower->_heightParabola = c.heightParabola;
        thrower->SetTileAtack(target);
        world().step(kProjectilStep);
        const float b = std::sqrt(2.f * 9.81f * c.apex);
        EXPECT_NEAR(thrower->v0 * std::sin(thrower->angle), b, 1e-3f) << c.name;
        const Vec3 end = Projectil::ArcPosition(kFire, glm::length(c.offset * Vec3(1, 0, 1)) > 0.f
                                                           ? glm::normalize(c.offset * Vec3(1, 0, 1))
                                                           : Vec3(0.f),
                                                thrower->v0, thrower->angle, thrower->time);
        expectNear(end, kFire + c.offset, 2e-3f, c.name);
    }
}

TEST_F(ProjectilTest, PathLineHasAPointPerStepAndEndsExactlyAtTheArcsEnd) {
    thrower->SetTileAtack(target);
    world().step(kProjectilStep);
    const Vec3 dir(0.6f, 0.f, 0.8f);
    const float v0 = thrower->v0, angle = thrower->angle;

    thrower->DrawPath(dir, v0, angle, 1.05f, 0.1f);
    ASSERT_EQ(line->positionCount(), 12);  // t = 0, 0.1, …, 1.0, then 1.05
    for (int k = 0; k <= 10; ++k) expectNear(line->getPosition(k), arcAt(0.1f * float(k)), 1e-4f);
    expectNear(line->getPosition(11), arcAt(1.05f), 1e-5f);

    // A time that is a whole multiple of the step: the point that the steps do not reach repeats the end rather
    // than showing a stale point.
    thrower->DrawPath(dir, v0, angle, 1.0f, 0.1f);
    ASSERT_EQ(line->positionCount(), 12);
    expectNear(line->getPosition(10), arcAt(1.0f), 1e-5f);
    expectNear(line->getPosition(11), arcAt(1.0f), 1e-5f);
}

TEST_F(ProjectilTest, StepsBelowTheFloorDrawTheSameLineAsTheFloor) {
    thrower->SetTileAtack(target);
    thrower->_step = 0.01f;
    world().step(kProjectilStep);
    const std::vector<Vec3> floor = line->positions;
    ASSERT_EQ(floor.size(), std::size_t(std::floor(thrower->time / 0.01f)) + 2);
    for (float step : {0.001f, 0.f, -1.f}) {
        thrower->_step = step;
        world().step(kProjectilStep);
        EXPECT_EQ(line->positions, floor) << "step " << step;
    }
}

TEST_F(ProjectilTest, ClearingTheTargetEmptiesTheLineAtOnceAndLaterFramesDrawNothing) {
    thrower->SetTileAtack(target);
    world().step(kProjectilStep);
    ASSERT_GT(line->positionCount(), 0);

    thrower->SetTileAtack(nullptr);
    EXPECT_EQ(line->positionCount(), 0);
    world().run(3, kProjectilStep);
    EXPECT_EQ(line->positionCount(), 0);

    // A destroyed tile counts as none.
    engine::Ref<engine::GameObject> tile = target;
    thrower->SetTileAtack(tile);
    world().step(kProjectilStep);
    world().destroy(*target);
    world().step(kProjectilStep);
    thrower->SetTileAtack(tile);
    EXPECT_FALSE(thrower->_targetPos);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(ProjectilTest, FlightFollowsTheArcItWasLaunchedOnAndFallsOnAlongItPastTheEnd) {
    thrower->_initialVelocity = 2.f;
    thrower->SetTileAtack(target);
    world().step(kProjectilStep);
    thrower->theBombAtack = bomb;
    thrower->MoveAtack();
    expectNear(bomb->transform().position(), kFire, 1e-5f, "the flight starts at once at the fire point");

    // The flight keeps the arc it was launched on, from where it was launched, even though the frames go on
    // re-solving the arc and the thrower moves on.
    const float v0 = thrower->v0, angle = thrower->angle, time = thrower->time;
    auto arcAt = [&](float t) { return Projectil::ArcPosition(kFire, Vec3(0.6f, 0.f, 0.8f), v0, angle, t); };
    const float perFrame = kProjectilStep * 2.f;
    world().step(kProjectilStep);
    expectNear(bomb->transform().position(), arcAt(perFrame), 1e-4f);
    firePoint->transform().setPosition(kFire + Vec3(0.f, 1.f, 0.f));
    world().step(kProjectilStep);
    expectNear(bomb->transform().position(), arcAt(2.f * perFrame), 1e-4f);

    // Nothing was touched by the end of the arc: the bomb goes on down the same curve, past the target's height.
    float t = 2.f * perFrame;
    while (t < time + 0.5f) {
        world().step(kProjectilStep);
        t += perFrame;
    }
    expectNear(bomb->transform().position(), arcAt(t), 1e-3f, "falling on along the arc");
    EXPECT_LT(bomb->transform().position().y, target->transform().position().y - 3.f);

    // With nothing below at all it is let go once far under the level, where it stays.
    world().run(300, kProjectilStep);
    EXPECT_EQ(world().sequences().running(), 0u);
    const Vec3 gone = bomb->transform().position();
    EXPECT_LT(gone.y, kFire.y - Projectil::kFallLimit * 0.9f);
    world().run(10, kProjectilStep);
    EXPECT_EQ(bomb->transform().position(), gone);
}

TEST_F(ProjectilTest, ASecondLaunchLeavesTheFirstBombFlyingItsOwnArcAndADestroyedBombEndsItsFlight) {
    thrower->SetTileAtack(target);
    world().step(kProjectilStep);
    const float v0 = thrower->v0, angle = thrower->angle;
    thrower->theBombAtack = bomb;
    thrower->MoveAtack();
    world().run(10, kProjectilStep);

    // The second aims higher; the first flies on as it was thrown.
    target->transform().setPosition(target->transform().position() + Vec3(0.f, 1.f, 0.f));
    world().step(kProjectilStep);
    engine::GameObject* second = world().createObject("Bomb2");
    thrower->theBombAtack = second;
    thrower->MoveAtack();
    world().run(10, kProjectilStep);
    expectNear(bomb->transform().position(), Projectil::ArcPosition(kFire, Vec3(0.6f, 0.f, 0.8f), v0, angle, 21 * kProjectilStep),
               1e-3f, "still on its own arc");
    EXPECT_EQ(world().sequences().running(), 2u);

    world().destroy(*bomb);
    world().destroy(*second);
    world().run(200, kProjectilStep);  // the flights go on to their arcs' ends without bombs, then stop
    EXPECT_EQ(world().sequences().running(), 0u);
}

TEST_F(ProjectilTest, WithoutAnArcTheBombStaysAndTheLineShowsNothing) {
    // One unit above the fire point with the apex lowered below it: h falls to the 0.01 floor, under the target.
    target->transform().setPosition(kFire + Vec3(2.f, 1.f, 0.f));
    thrower->_heightParabola = 10.f;
    thrower->SetTileAtack(target);
    world().step(kProjectilStep);
    EXPECT_TRUE(std::isnan(thrower->time));
    EXPECT_EQ(line->positionCount(), 0);

    thrower->theBombAtack = bomb;
    thrower->MoveAtack();
    world().run(30, kProjectilStep);
    EXPECT_EQ(bomb->transform().position(), kBombStart);
}

TEST(ProjectilMath, QuadraticRootsAndVerticalLaunch) {
    EXPECT_FLOAT_EQ(Projectil::QuadraticEquation(1.f, -3.f, 2.f, 1.f), 2.f);
    EXPECT_FLOAT_EQ(Projectil::QuadraticEquation(1.f, -3.f, 2.f, -1.f), 1.f);
    EXPECT_TRUE(std::isnan(Projectil::QuadraticEquation(1.f, 0.f, 1.f, 1.f)));

    engine::World world;
    float v0 = 0.f, angle = 0.f, time = 0.f;
    Projectil::CalculatePathWithHeight(Vec3(0.f, 1.f, 0.f), 2.f, v0, angle, time);  // straight above
    EXPECT_FLOAT_EQ(angle, std::numbers::pi_v<float> / 2.f);
    EXPECT_NEAR(v0, std::sqrt(2.f * 9.81f * 2.f), 1e-4f);
    EXPECT_NEAR(v0 * time - 9.81f / 2.f * time * time, 1.f, 1e-4f) << "at the target's height on the way down";
    EXPECT_GT(time, v0 / 9.81f) << "the later root";
}

}  // namespace

}  // namespace game
