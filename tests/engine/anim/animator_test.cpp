// Animator parameters and the procedural animations they drive: which parameter moves what, by how much, that
// every animation returns its target exactly to rest, that animations sharing a target add up, and the
// activation and re-enable cases the game relies on (a pop played in the frame its object appears).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/pop_on_state.h"
#include "engine/anim/scroll_texture.h"
#include "engine/anim/squash_on_trigger.h"
#include "engine/anim/throw_on_trigger.h"
#include "engine/anim/walk_bob.h"
#include "engine/object/log.h"
#include "engine/object/world.h"

using namespace engine;

namespace {

// One frame at 60 steps per second, in seconds. Step counts below turn into time through it: 30
// steps are half a second.
constexpr float kDt = 1.f / 60;

// A character: the root carries the animator (and, in the game, the physics body); the visual child moves.
struct Rig {
    // The root stands away from the origin and the visual rests at a height of 0.5 and a scale of
    // 2, so an animation that writes absolute values instead of working from the rest pose fails
    // atRest(). The default values of rest and restScale are set before this body runs, although
    // they are declared further down.
    Rig() {
        root = world.createObject("character");
        root->transform().setPosition({3.f, 0.f, 1.f});
        animator = root->addComponent<Animator>();
        visual = &world.createObject("visual", &root->transform())->transform();
        visual->setLocalPosition(rest);
        visual->setLocalScale(restScale);
    }
    // Adds to the visual, not the root, so the animation has to find the Animator on the parent.
    template <class T>
    T* add() {
        return visual->gameObject().addComponent<T>();
    }
    // Rotation about x. A positive pitch tips the top of the visual towards +z, which is forward.
    float pitchDegrees() const { return toEulerDegrees(visual->localRotation()).x; }
    // Compares the whole local pose, so a test that moves one property also notices a leftover in
    // another.
    bool atRest() const {
        return glm::distance(visual->localPosition(), rest) < 1e-5f && glm::distance(visual->localScale(), restScale) < 1e-5f &&
               angleBetween(visual->localRotation(), identityQuat()) < 1e-3f;
    }

    // The world is held by value and creates the objects, so the pointers below are good for as
    // long as the rig lives.
    World world;
    GameObject* root;
    Animator* animator;
    Transform* visual;
    Vec3 rest{0.f, 0.5f, 0.f};
    Vec3 restScale{2.f, 2.f, 2.f};
};

}  // namespace

// Triggers and plays are counted, not kept as flags: two SetTrigger calls read back as 2.
TEST(Animator, ParametersReadBackAndUnsetOnesReadAsZero) {
    World world;
    auto* a = world.createObject("a")->addComponent<Animator>();
    EXPECT_FALSE(a->GetBool("move"));
    EXPECT_EQ(a->GetFloat("speed"), 0.f);
    EXPECT_EQ(a->triggerCount("shot"), 0u);
    a->SetBool("move", true);
    a->SetFloat("speed", -1.f);
    a->SetTrigger("shot");
    a->SetTrigger("shot");
    a->Play("Pop");
    EXPECT_TRUE(a->GetBool("move"));
    EXPECT_EQ(a->GetFloat("speed"), -1.f);
    EXPECT_EQ(a->triggerCount("shot"), 2u);
    EXPECT_EQ(a->currentState(), "Pop");
    EXPECT_EQ(a->playCount(), 1u);
}

TEST(WalkBob, BobAndLeanFollowTheSpeedParameterAndSettleBackToRest) {
    Rig r;
    auto* bob = r.add<WalkBob>();
    bob->fullSpeed = 4.f;
    bob->amplitude = 0.1f;
    bob->leanAngle = 10.f;
    // With no smoothing the weight follows the parameter within one step. The lean check below
    // runs from the first frame after each speed change and would fail during an ease-in.
    bob->response = 0.f;
    struct Case {
        const char* name;
        float velocity;
        float lean;  // degrees
    };
    // Lean is leanAngle times velocity / fullSpeed, capped at 1: 2 / 4 gives half of 10 degrees,
    // and 9 / 4 is held at the full 10.
    const Case cases[] = {{"standing", 0.f, 0.f}, {"half speed", 2.f, 5.f}, {"full speed", 4.f, 10.f}, {"faster", 9.f, 10.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r.animator->SetFloat("velocity", c.velocity);
        // The extremes are gathered over 60 steps, one second, long enough for the bob to pass
        // both its lowest and its highest point.
        float lowest = 1e9f, highest = -1e9f;
        for (int i = 0; i < 60; ++i) {
            r.world.step(kDt);
            lowest = std::min(lowest, r.visual->localPosition().y);
            highest = std::max(highest, r.visual->localPosition().y);
            EXPECT_NEAR(r.pitchDegrees(), c.lean, 1e-3f);
        }
        EXPECT_NEAR(lowest, r.rest.y, 0.01f) << "lands on its rest height";
        // The height scales as the lean does: at half speed 0.1 * 5 / 10 = 0.05 above rest.
        EXPECT_NEAR(highest - r.rest.y, 0.1f * c.lean / 10.f, 0.01f) << "steps as high as the speed says";
        EXPECT_EQ(r.visual->localScale(), r.restScale);
    }
    r.animator->SetFloat("velocity", 4.f);
    r.world.step(kDt);
    // The up vector settles the direction in world terms: at 10 degrees its z is about 0.17, and a
    // backward lean would make it negative.
    EXPECT_GT(r.visual->up().z, 0.1f) << "leans forward (+z), not back";
    r.animator->SetFloat("velocity", 0.f);
    r.world.step(kDt);
    EXPECT_TRUE(r.atRest());
    EXPECT_EQ(r.root->transform().position(), Vec3(3.f, 0.f, 1.f)) << "the root the physics moves is never touched";
}

TEST(WalkBob, ABoolParameterCountsAsFullSpeedAndSmoothingEasesInAndOut) {
    Rig r;
    auto* bob = r.add<WalkBob>();
    // Nothing sets "vel" in this test, so it reads as 0 and the bool alone drives the bob.
    bob->parameter = "vel";
    bob->moveParameter = "move";
    bob->response = 0.1f;
    r.animator->SetBool("move", true);
    r.world.step(kDt);
    EXPECT_GT(bob->weight(), 0.f);
    EXPECT_LT(bob->weight(), 0.5f) << "eases in";
    r.world.run(60, kDt);
    EXPECT_FLOAT_EQ(bob->weight(), 1.f);
    r.animator->SetBool("move", false);
    r.world.run(60, kDt);
    // Exactly 0, not merely close: the smoothing has to arrive at its target within the second,
    // since a plain exponential decay would leave a remainder and keep the visual off its rest
    // pose.
    EXPECT_EQ(bob->weight(), 0.f);
    EXPECT_TRUE(r.atRest());
}

TEST(ProceduralAnimations, EachTriggerOrStateMovesOnlyWhatListensToIt) {
    // One row per animation: the parameter that drives it, what it does at its height, and back to rest.
    struct Case {
        const char* name;
        std::function<void(Rig&)> setUp;
        std::function<void(Animator&)> fire;
        std::function<void(Animator&)> fireOther;  // a parameter it must ignore
        // True once the visual is clearly displaced. For the squash, an amount of 0.3 brings y to
        // 2 * 0.7 = 1.4, under the limit of 1.5, while x has to bulge past 2.
        std::function<bool(const Rig&)> moved;
        // Seconds from the trigger until the target rests again, with the component's default
        // timing.
        float duration;
    };
    const Case cases[] = {
        {"squash on hit",
         [](Rig& r) { r.add<SquashOnTrigger>()->amount = 0.3f; },
         [](Animator& a) { a.SetTrigger("hit"); },
         [](Animator& a) { a.SetTrigger("shot"); },
         [](const Rig& r) { return r.visual->localScale().y < 2.f * 0.75f && r.visual->localScale().x > 2.f; },
         0.3f},
        {"throw on shot",
         [](Rig& r) { r.add<ThrowOnTrigger>()->angle = 90.f; },
         [](Animator& a) { a.SetTrigger("shot"); },
         [](Animator& a) { a.SetTrigger("hit"); },
         [](const Rig& r) { return std::abs(r.pitchDegrees()) > 5.f; },
         0.45f},
        {"pop on the Pop state",
         [](Rig& r) { r.add<PopOnState>(); },
         [](Animator& a) { a.Play("Pop"); },
         [](Animator& a) { a.Play("Idle"); },
         [](const Rig& r) { return std::abs(r.visual->localScale().x - 2.f) > 0.05f; },
         0.35f},
        {"pop on a Pop trigger",
         [](Rig& r) { r.add<PopOnState>(); },
         [](Animator& a) { a.SetTrigger("Pop"); },
         [](Animator& a) { a.SetTrigger("hit"); },
         [](const Rig& r) { return std::abs(r.visual->localScale().x - 2.f) > 0.05f; },
         0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        c.setUp(r);
        r.world.step(kDt);
        c.fireOther(*r.animator);
        r.world.run(5, kDt);
        EXPECT_TRUE(r.atRest()) << "ignores other parameters";

        c.fire(*r.animator);
        bool moved = false;
        int frames = 0;
        // The visual still rests when the loop begins, so the loop must first see it move before
        // rest can end it. The cap of 120 frames, two seconds, stops an animation that never
        // starts or never finishes.
        for (; frames < 120 && (!moved || !r.atRest()); ++frames) {
            r.world.step(kDt);
            moved = moved || c.moved(r);
        }
        EXPECT_TRUE(moved);
        // The slack is two and a half frames: a 0.3 second squash is 18 frames, and 16 to 20 pass.
        EXPECT_NEAR(frames * kDt, c.duration, 2.5f * kDt) << "back to rest after its duration";
        EXPECT_TRUE(r.atRest());
    }
}

TEST(ProceduralAnimations, CurvesHaveTheShapeTheirNamesPromise) {
    // A positive squash flattens and a negative one stretches; the height is the rest height times
    // one minus this value.
    EXPECT_FLOAT_EQ(SquashOnTrigger::squashAt(0.3f, 0.f), 0.3f) << "flattest at the hit";
    EXPECT_LT(SquashOnTrigger::squashAt(0.3f, 0.4f), -0.1f) << "overshoots into a stretch";
    EXPECT_LT(ThrowOnTrigger::angleAt(90.f, 0.15f), 0.f) << "winds back first";
    EXPECT_NEAR(ThrowOnTrigger::angleAt(90.f, 0.45f), 90.f, 1.f) << "then swings through";
    PopOnState pop;
    EXPECT_NEAR(pop.scaleAt(0.f), 0.f, 1e-6f);
    EXPECT_GT(pop.scaleAt(0.6f), 1.1f);
    EXPECT_FLOAT_EQ(pop.scaleAt(1.f), 1.f);
    pop.curve = {{0.5f, 2.f}, {0.2f, 1.f}};  // out of order: the default pop instead of garbage
    EXPECT_GT(pop.scaleAt(0.6f), 1.1f);
}

TEST(ProceduralAnimations, RetriggeringStartsOverAndTwoAnimationsOnOneTargetAddUp) {
    Rig r;
    auto* squash = r.add<SquashOnTrigger>();
    squash->amount = 0.2f;
    r.add<WalkBob>()->response = 0.f;
    r.world.step(kDt);
    // The bob keeps its default settings apart from response, so the 8 degrees expected below rest
    // on those defaults.
    r.animator->SetFloat("velocity", 5.f);
    r.animator->SetTrigger("hit");
    r.world.step(kDt);
    EXPECT_NEAR(r.visual->localScale().y, 2.f * 0.8f, 1e-4f) << "flattest in the frame of the hit";
    EXPECT_NEAR(r.pitchDegrees(), 8.f, 1e-3f) << "the bob's lean is kept alongside the squash";
    // Ten frames are about 0.17 seconds, so the second hit lands while the first 0.3 second squash
    // is still running.
    r.world.run(10, kDt);
    r.animator->SetTrigger("hit");
    r.world.step(kDt);
    EXPECT_LT(r.visual->localScale().y, 2.f * 0.82f) << "a new hit squashes again at once";
    r.animator->SetFloat("velocity", 0.f);
    r.world.run(30, kDt);
    EXPECT_TRUE(r.atRest());
}

TEST(ProceduralAnimations, APopPlayedInTheFrameItsObjectAppearsStillPlays) {
    World world;
    GameObject* store = world.createObject("rockStore");
    auto* animator = store->addComponent<Animator>();
    store->addComponent<PopOnState>();
    store->setActive(false);
    world.step(kDt);
    store->setActive(true);  // what a tutorial step does: show it, then play "Pop"
    // No step runs between activation and Play, yet the play must count as new. A component that
    // noted the play count only at its first update would take this one for old and skip it.
    animator->Play("Pop");
    float smallest = 1e9f, largest = 0.f;
    // 40 frames are about 0.67 seconds, well past the 0.35 second pop, so the exact scale of 1 at
    // the end is the settled one.
    for (int i = 0; i < 40; ++i) {
        world.step(kDt);
        smallest = std::min(smallest, store->transform().localScale().x);
        largest = std::max(largest, store->transform().localScale().x);
    }
    EXPECT_LT(smallest, 0.2f);
    EXPECT_GT(largest, 1.05f);
    EXPECT_EQ(store->transform().localScale(), Vec3(1.f));
}

TEST(ProceduralAnimations, DisablingMidWayRestsTheTargetAndWhatFiredMeanwhileDoesNotReplay) {
    Rig r;
    auto* squash = r.add<SquashOnTrigger>();
    r.world.step(kDt);
    r.animator->SetTrigger("hit");
    r.world.run(2, kDt);
    ASSERT_FALSE(r.atRest());
    squash->setEnabled(false);
    // Checked without a step: disabling itself has to restore the pose, as a disabled component
    // gets no later update to do it in.
    EXPECT_TRUE(r.atRest());
    // Fired while disabled, so the count grows unseen. Enabling has to take the current count as
    // its starting point, or this old hit would play late.
    r.animator->SetTrigger("hit");
    squash->setEnabled(true);
    r.world.run(3, kDt);
    EXPECT_TRUE(r.atRest());
}

TEST(ProceduralAnimations, OtherCodeMovingTheTargetGivesItANewRestPose) {
    Rig r;
    r.add<SquashOnTrigger>();
    r.world.step(kDt);
    r.animator->SetTrigger("hit");
    r.world.run(3, kDt);
    // Written in the middle of the squash. The new position must become the rest position, but the
    // scale, still squashed at this moment, must not be taken for a new rest scale.
    r.visual->setLocalPosition({0.f, 2.f, 0.f});  // e.g. the game lifts the visual
    r.world.run(40, kDt);
    EXPECT_EQ(r.visual->localPosition(), Vec3(0.f, 2.f, 0.f));
    EXPECT_EQ(r.visual->localScale(), r.restScale);
}

TEST(ProceduralAnimations, TheAnimatorIsFoundAboveOrBelowAndItsAbsenceIsReportedOnce) {
    World world;
    GameObject* belt = world.createObject("belt");
    auto* scroll = belt->addComponent<ScrollTexture>();  // the renderer's object; the animator sits on a child
    // The Animator is created after the ScrollTexture, so the search for it cannot be finished
    // when the component is added.
    auto* animator = world.createObject("controller", &belt->transform())->addComponent<Animator>();
    animator->SetFloat("speed", 1.f);
    world.step(0.25f);
    EXPECT_NEAR(scroll->textureOffset().y, 0.25f, 1e-5f);

    LogCapture log;
    GameObject* lone = world.createObject("lone");
    lone->addComponent<SquashOnTrigger>();
    // Five steps without an Animator must give one message, not one per frame.
    world.run(5, kDt);
    EXPECT_EQ(log.countContaining("SquashOnTrigger on lone: no Animator"), 1);
}

TEST(ScrollTexture, TheOffsetMovesWithTheSpeedParameterAndWraps) {
    World world;
    GameObject* belt = world.createObject("belt");
    auto* animator = belt->addComponent<Animator>();
    auto* scroll = belt->addComponent<ScrollTexture>();
    scroll->speed = {0.f, 0.8f};
    scroll->material = 1;
    const TextureOffset& seen = *belt->getComponent<TextureOffset>();  // how the renderer finds it
    EXPECT_EQ(seen.textureOffsetMaterial(), 1);
    struct Step {
        float speed;
        float seconds;
        float expected;  // offset.y afterwards
    };
    // Each step goes on from the offset the last one left: 0.8 * 0.5 = 0.4, then held, then 0.4 -
    // 0.2 = 0.2, then 0.2 - 0.4 = -0.2, which wraps to 0.8, and last 0.8 + 8 = 8.8, which wraps to
    // 0.8 again.
    const Step steps[] = {{1.f, 0.5f, 0.4f}, {0.f, 1.f, 0.4f}, {-1.f, 0.25f, 0.2f}, {-1.f, 0.5f, 0.8f}, {1.f, 10.f, 0.8f}};
    for (const Step& s : steps) {
        animator->SetFloat("speed", s.speed);
        // Rounded because the float division can land just under a whole number, and cutting it
        // off would lose a step.
        for (int i = 0; i < int(std::lround(s.seconds / 0.05f)); ++i) world.step(0.05f);
        EXPECT_NEAR(seen.textureOffset().y, s.expected, 1e-4f) << "speed " << s.speed;
        // The range is half open: an offset that reaches 1 has to read as 0, and going backwards
        // must not leave it negative.
        EXPECT_GE(seen.textureOffset().y, 0.f);
        EXPECT_LT(seen.textureOffset().y, 1.f);
    }
    EXPECT_EQ(seen.textureOffset().x, 0.f);
}
