/*
 * Steers a Player through a simulated joystick, or sets its body's velocity directly, and checks
 * how it moves, turns, animates, sounds, locks and announces the tutorial. Every test calls build
 * first, since the fixture's pointers are null until then. Input goes from a held finger or
 * injected axes through the joystick into movementDirection, which physics steps turn into
 * velocity and facing. The animator value, the footstep sound and the tutorial call follow from
 * the body's velocity. Setting _canMove to false stops the character from writing that velocity,
 * which lets a test choose it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/guidance/tutorial.h"
#include "game/player/follow_player.h"
#include "game/player/player.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// Shorter than the 0.02 s physics step, so some frames hold no physics step: 60 frames make 50
// steps. Tests that count physics steps pass 0.02 instead.
constexpr float kDt = 1.f / 60.f;
constexpr float kSpeed = 4.f;
constexpr float kTurnSpeed = 720.f;  // 14.4° per physics step

// A character (capsule body with a frozen rotation, animator on its model child, looping movement sound) steered
// by an on-screen joystick whose zone is the lower half of the screen, with a 300-unit ring. With `floor` it
// stands on a large box under gravity; without, it floats with gravity off so velocities stay as set.
class PlayerTest : public game_test::GameFixture {
protected:
    // Creates everything inside one batch that lasts until the function returns, and sets the
    // fixture's pointers. Call it once, before using any helper below.
    void build(bool floor) {
        engine::Input& input = world().service<engine::Input>();
        input.setScreenSize(540, 960);
        world().service<engine::UiSystem>();
        engine::World::Batch batch(world());

        engine::GameObject* canvas = world().createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        engine::GameObject* zone = world().createObject("Joystick", &canvas->transform());
        auto* zoneRect = zone->addComponent<engine::RectTransform>();
        zoneRect->anchorMin = {0.f, 0.f};
        zoneRect->anchorMax = {1.f, 0.5f};
        zoneRect->sizeDelta = {0.f, 0.f};
        stick = zone->addComponent<engine::Joystick>();
        engine::GameObject* ring = world().createObject("Background", &zone->transform());
        auto* ringRect = ring->addComponent<engine::RectTransform>();
        ringRect->sizeDelta = {300.f, 300.f};
        ring->addComponent<engine::Image>();
        stick->background = ringRect;

        if (floor) {
            engine::GameObject* ground = world().createObject("Ground");
            ground->transform().setPosition(Vec3(0.f, -0.5f, 0.f));
            // One unit thick and centred at y = -0.5, so its top is at y = 0 and the capsule rests
            // with its centre at y = 1.
            ground->addComponent<engine::BoxCollider>()->setSize(Vec3(200.f, 1.f, 200.f));
        }

        engine::GameObject* character = world().createObject("Player");
        character->transform().setPosition(Vec3(0.f, floor ? 1.f : 5.f, 0.f));
        body = character->addComponent<engine::Rigidbody>();
        // Keeps contacts from tipping the capsule over, so a change of facing comes from the
        // character's own turning.
        body->setFreezeRotation(true);
        body->setUseGravity(floor);
        character->addComponent<engine::CapsuleCollider>();
        sound = character->addComponent<engine::AudioSource>();
        sound->clip = clip.get();
        // A looping clip never runs out, so when isPlaying turns false the character has stopped
        // it.
        sound->loop = true;
        // Sits on a child and is not handed to the Player as the joystick and sound are; the tests
        // read its "velocity" value to see that it is driven all the same.
        animator = world().createObject("Model", &character->transform())->addComponent<engine::Animator>();
        player = character->addComponent<Player>();
        player->_joystick = stick;
        player->_audioSourceMovement = sound;
        player->_moveSpeed = kSpeed;
        player->_turnSpeed = kTurnSpeed;
    }

    engine::Input& input() { return world().service<engine::Input>(); }
    Vec3 position() const { return player->transform().position(); }
    Quat facing() const { return player->transform().rotation(); }
    /// Holds the stick at `deflection` (each −1…1) with a finger on the screen.
    void hold(Vec2 deflection) {
        // The press comes first, because a move only counts as a drag while the finger is down. A
        // deflection of 1 is 150 units, half the width of the ring; {0.6, 0.8} moves (90, 120),
        // which is again 150 and so full tilt.
        input().pointerDownCanvas(kStickCentre);
        input().pointerMoveCanvas(kStickCentre + deflection * 150.f);
    }
    void release() { input().pointerUpCanvas(kStickCentre); }

    static constexpr Vec2 kStickCentre{300.f, 400.f};
    std::unique_ptr<engine::AudioClip> clip =
        std::make_unique<engine::AudioClip>("steps", std::vector<float>(4410, 0.1f));
    engine::Joystick* stick = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::AudioSource* sound = nullptr;
    engine::Animator* animator = nullptr;
    Player* player = nullptr;
};

// The facing looks along the whole velocity, so the floor's contact jitter in the vertical pitches it by a hair.
void expectSameRotation(Quat got, Quat want, const std::string& what, float tolerance = 1e-5f) {
    // A quaternion and its negative are the same rotation. Bringing both to the same sign first
    // keeps the comparison by component from failing on equal facings.
    if (glm::dot(got, want) < 0.f) want = -want;
    EXPECT_NEAR(got.w, want.w, tolerance) << what;
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

TEST_F(PlayerTest, DraggingTheJoystickWalksTheCharacterAtItsSpeedAndTurnsItTheWayItGoes) {
    build(true);
    world().run(60, kDt);  // settle on the floor
    ASSERT_NEAR(position().y, 1.f, 0.05f);
    EXPECT_FLOAT_EQ(player->_startMoveSpeed, kSpeed);

    hold({1.f, 0.f});  // full right: world +x
    ASSERT_NEAR(stick->Horizontal(), 1.f, 1e-4f);
    // Half a second to get up to speed and finish turning, so that the second measured next is
    // steady walking.
    world().run(30, kDt);
    Vec3 from = position();
    world().run(60, kDt);  // 50 physics steps, one second
    Vec3 moved = position() - from;
    EXPECT_NEAR(moved.x, kSpeed * 1.f, kSpeed * 0.03f) << "the floor's friction takes a little of each step";
    EXPECT_NEAR(moved.z, 0.f, 1e-3f);
    EXPECT_NEAR(position().y, 1.f, 0.05f) << "stays on the floor";
    expectSameRotation(facing(), engine::lookRotation(Vec3(1.f, 0.f, 0.f)), "faces right", 1e-3f);
    EXPECT_NEAR(animator->GetFloat("velocity"), glm::length(body->velocity()), 1e-5f);
    EXPECT_GT(animator->GetFloat("velocity"), kSpeed * 0.9f);
    EXPECT_TRUE(sound->isPlaying());

    // Half up the screen is half speed forward (+z); the character turns round to it.
    input().pointerMoveCanvas(kStickCentre + Vec2(0.f, 75.f));
    // The quarter turn from right to forward takes 7 physics steps and these 30 frames hold about
    // 25, so turning is over before the distance is measured.
    world().run(30, kDt);
    from = position();
    world().run(60, kDt);
    moved = position() - from;
    EXPECT_NEAR(moved.z, kSpeed * 0.5f, kSpeed * 0.5f * 0.05f);
    EXPECT_NEAR(moved.x, 0.f, 1e-3f);
    expectSameRotation(facing(), engine::lookRotation(Vec3(0.f, 0.f, 1.f)), "faces forward", 1e-3f);

    // Letting go: the character stops, the sound stops, the facing stays.
    release();
    world().run(10, kDt);
    // Below 0.1 the character counts as standing, which is why the sound has stopped too.
    EXPECT_LT(glm::length(body->velocity()), 0.1f);
    EXPECT_FALSE(sound->isPlaying());
    expectSameRotation(facing(), engine::lookRotation(Vec3(0.f, 0.f, 1.f)), "keeps facing forward", 1e-3f);
}

TEST_F(PlayerTest, WithTheJoystickCentredTheFacingNeverChanges) {
    build(true);
    // An angle off the axes, so a facing wrongly reset to identity or snapped to an axis would
    // show. The comparisons are exact: even a tiny drift fails.
    player->transform().setRotation(engine::eulerDegrees(Vec3(0.f, 37.f, 0.f)));
    const Quat start = facing();
    for (int frame = 0; frame < 120; ++frame) {
        world().step(kDt);
        ASSERT_EQ(facing(), start) << "frame " << frame;
    }
    // Nor does a vertical velocity alone turn it: neither the floor's contact jitter nor a fall.
    for (float vy : {2e-5f, -2e-5f, -3.f, 1.f}) {
        body->setVelocity(Vec3(0.f, vy, 0.f));
        // A full 0.02 s, so a physics step runs with the velocity just set.
        world().step(0.02f);
        ASSERT_EQ(facing(), start) << "vertical velocity " << vy;
    }
}

// The step counts follow from 14.4° a step: 90° takes six full steps (86.4°) and a seventh of
// 3.6°. The turn round is 179°, not 180°, so that one way is clearly the shorter.
TEST_F(PlayerTest, TurnsAtMostTheTurningSpeedPerStepAndReachesASmallerTurnExactly) {
    build(false);
    struct Case {
        const char* name;
        float yaw;  // degrees to the right of the start facing (+z)
        int steps;  // physics steps until the facing is the target
    } cases[] = {
        {"smaller than one step", 10.f, 1},
        {"exactly one step", 14.4f, 1},
        {"quarter turn", 90.f, 7},
        {"to the left", -50.f, 4},
        {"turn round", 179.f, 13},
    };
    for (const Case& c : cases) {
        const float rad = glm::radians(c.yaw);
        // Yaw is measured from +z towards +x, so x takes the sine and z the cosine: 90° gives (1,
        // 0), full right.
        input().injectAxes(std::sin(rad), std::cos(rad));
        world().step(0.02f);  // one frame of one step: the joystick is read after that frame's step
        // Reset only after the joystick has been read, so the counted steps start from +z with the
        // new direction already in place.
        player->transform().setRotation(engine::identityQuat());
        const Quat target = engine::lookRotation(player->movementDirection);
        for (int s = 1; s <= c.steps; ++s) {
            const float before = engine::angleBetween(facing(), target);
            world().step(0.02f);
            const float turned = before - engine::angleBetween(facing(), target);
            // The last step is left out because it may be shorter: for -50° three steps turn 43.2°
            // and the fourth only 6.8°.
            if (s < c.steps) {
                EXPECT_NEAR(turned, kTurnSpeed * 0.02f, 0.05f) << c.name << " step " << s;
            }
        }
        expectSameRotation(facing(), target, c.name);
        world().step(0.02f);
        // One step more shows that the turn neither overshoots nor swings back.
        expectSameRotation(facing(), target, std::string(c.name) + ", and it stays");
    }
    input().clearAxes();
}

// The limit is exclusive and applies to the length of the whole velocity, the vertical part
// included: 0.1 is silent, 0.11 plays, and so does a fall at 0.3.
TEST_F(PlayerTest, ASpeedOfExactlyATenthCountsAsStanding) {
    build(false);
    world().step(kDt);
    player->_canMove = false;  // held: the body keeps the velocity it is given
    struct Case {
        Vec3 velocity;
        bool moving;
    } cases[] = {
        {{0.2f, 0.f, 0.f}, true},  {{0.1f, 0.f, 0.f}, false}, {{0.f, 0.f, -0.11f}, true},
        {{0.f, 0.f, 0.f}, false},  {{0.f, -0.3f, 0.f}, true},  // falling counts as moving
    };
    for (const Case& c : cases) {
        body->setVelocity(c.velocity);
        world().step(kDt);
        EXPECT_NEAR(animator->GetFloat("velocity"), glm::length(c.velocity), 1e-6f);
        EXPECT_EQ(sound->isPlaying(), c.moving) << c.velocity.x << " " << c.velocity.y << " " << c.velocity.z;
    }
}

// The announcement needs three things at once: the tutorial not complete, the current step 0 and a
// speed above the standing limit. Each later case breaks exactly one of them. It repeats every
// frame, so three frames give three calls.
TEST_F(PlayerTest, MovingAnnouncesTheFirstTutorialStepEveryFrameUntilItIsDone) {
    build(false);
    int announced = 0;
    auto token = Tutorial::OnCallTutorialStep.subscribe([&] { ++announced; });
    world().step(kDt);
    player->_canMove = false;
    struct Case {
        bool complete;
        int step;
        float speed;
        int announcements;  // over three frames
    } cases[] = {
        {false, 0, 1.f, 3}, {false, 0, 0.05f, 0}, {false, 1, 1.f, 0}, {true, 0, 1.f, 0},
    };
    for (const Case& c : cases) {
        // These are static and outlive a test's world, so every case sets both instead of relying
        // on what came before.
        Tutorial::HasTutorialComplete = c.complete;
        Tutorial::CurrentStep = c.step;
        body->setVelocity(Vec3(c.speed, 0.f, 0.f));
        announced = 0;
        world().run(3, kDt);
        EXPECT_EQ(announced, c.announcements) << "complete " << c.complete << " step " << c.step << " speed " << c.speed;
    }
    // The tutorial advancing the step in its handler ends the announcements.
    Tutorial::HasTutorialComplete = false;
    Tutorial::CurrentStep = 0;
    // The body still has the speed of 1 from the last case and _canMove is still false, so only
    // the step number can end the calls. The first frame announces and this handler sets the step
    // to 1, leaving the other two frames quiet.
    auto advance = Tutorial::OnCallTutorialStep.subscribe([] { Tutorial::CurrentStep = 1; });
    announced = 0;
    world().run(3, kDt);
    EXPECT_EQ(announced, 1);
    // The event is static while the counting handler refers to a local variable, so both handlers
    // must be removed before the test returns.
    Tutorial::OnCallTutorialStep.unsubscribe(advance);
    Tutorial::OnCallTutorialStep.unsubscribe(token);
}

TEST_F(PlayerTest, LockFreezesTheCharacterAndUnlockRestoresTheStartSpeed) {
    build(true);
    world().run(30, kDt);
    // Raises the speed from 4 to 8, so that unlocking can be seen to restore the start speed and
    // not the one in use when the lock came.
    player->ChangeMoveSpeed(2.f * player->ReturnMoveSpeed());  // the belt doubles it
    hold({1.f, 0.f});
    world().run(30, kDt);
    ASSERT_GT(glm::length(body->velocity()), kSpeed);

    player->LockPlayer();
    EXPECT_FALSE(player->_canMove);
    EXPECT_EQ(player->ReturnMoveSpeed(), 0.f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), Vec3(0.f));
    EXPECT_FALSE(stick->held()) << "the joystick was reset: the finger has to touch again";
    EXPECT_EQ(player->movementDirection, Vec3(0.f));

    // The targeting may set _canMove back every frame; speed 0 and a kinematic body still hold it in place.
    const Vec3 lockedAt = position();
    // Full input during the lock makes the check strict: the character has to stay put although it
    // is being told to walk.
    input().injectAxes(1.f, 0.f);
    for (int i = 0; i < 30; ++i) {
        player->_canMove = true;
        world().step(kDt);
    }
    EXPECT_NEAR(glm::distance(position(), lockedAt), 0.f, 1e-4f);

    player->UnlockPlayer();
    EXPECT_TRUE(player->_canMove);
    EXPECT_EQ(player->ReturnMoveSpeed(), kSpeed) << "the start speed, not the doubled one";
    EXPECT_FALSE(body->isKinematic());
    // The injected axes are still set, so the character walks off by itself once unlocked; this
    // gives it time to reach a steady speed.
    world().run(30, kDt);
    const Vec3 from = position();
    world().run(60, kDt);
    EXPECT_NEAR(position().x - from.x, kSpeed, kSpeed * 0.03f);
    input().clearAxes();

    player->ChangeMoveSpeed(9.f);
    player->ResetMoveSpeed();
    EXPECT_EQ(player->ReturnMoveSpeed(), kSpeed);
}

// With neither floor nor gravity nothing else slows the body, so a velocity left unwritten stays
// at 4 and can be checked far more tightly than on the floor.
TEST_F(PlayerTest, HeldCharacterIgnoresTheJoystickAndKeepsItsLastVelocity) {
    build(false);
    input().injectAxes(0.f, 1.f);
    world().run(5, kDt);
    EXPECT_NEAR(player->VerticalJoystickDirection(), 1.f, 1e-5f);
    ASSERT_NEAR(body->velocity().z, kSpeed, 1e-4f);

    player->_canMove = false;
    // Points across the earlier direction, so any input that got through would show as velocity
    // along x.
    input().injectAxes(1.f, 0.f);
    world().run(5, kDt);
    EXPECT_EQ(player->movementDirection, Vec3(0.f));
    EXPECT_NEAR(body->velocity().z, kSpeed, 1e-4f) << "not written while held";
    EXPECT_NEAR(body->velocity().x, 0.f, 1e-6f);
    input().clearAxes();
}

TEST_F(PlayerTest, FollowerKeepsItsOffsetFromTheCharacterEveryFrame) {
    build(true);
    auto* follower = make<FollowPlayer>("Camera");
    follower->_playerPosition = &player->transform();
    follower->Offset = Vec3(0.f, 8.f, -6.f);
    follower->transform().setRotation(engine::eulerDegrees(Vec3(50.f, 0.f, 0.f)));
    const Quat tilt = follower->transform().rotation();
    hold({0.6f, 0.8f});
    for (int i = 0; i < 40; ++i) {
        world().step(kDt);
        // Exact equality in every frame means the follower is placed after the character's move of
        // that same frame; one frame of lag would fail here.
        ASSERT_EQ(follower->transform().position(), position() + follower->Offset);
    }
    // Only the position follows: the character has turned towards its diagonal path, but the
    // follower keeps its own tilt.
    EXPECT_EQ(follower->transform().rotation(), tilt);
}

}  // namespace

}  // namespace game
