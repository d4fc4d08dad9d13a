// Tweens: end values, easing, callbacks, pausing, and targets destroyed mid-way.
#include <gtest/gtest.h>

#include "engine/object/world.h"

using namespace engine;

// Runs tweens by stepping a World by hand and reading positions, callback counters and the
// active() count between steps. Each test starts tweens on the transforms of newly created
// objects, advances game time with step or run, then checks where the targets stand and which
// callbacks ran. The callbacks write to locals captured by reference, so those must outlive the
// stepping that can fire them. Besides normal completion and easing, the tests cut tweens short by
// pausing them, destroying the target or killing them.
TEST(Tweens, MoveJumpAndLookAtEndExactlyOnTargetAndCallBackOnce) {
    World world;
    Transform& mover = world.createObject("m")->transform();
    Transform& jumper = world.createObject("j")->transform();
    Transform& looker = world.createObject("l")->transform();
    int done = 0;
    world.tweens().moveTo(mover, {3.f, 0.f, 4.f}, 0.5f).onComplete([&] { ++done; });
    world.tweens().jumpTo(jumper, {0.f, 0.f, 2.f}, 1.f, 2, 0.5f).onComplete([&] { ++done; });
    world.tweens().lookAt(looker, {5.f, 0.f, 0.f}, 0.5f).onComplete([&] { ++done; });

    float peak = 0.f;
    // 40 frames of 1/60 s make about 0.67 s, past the 0.5 s tweens, so a callback that fired again
    // would push done above 3.
    for (int i = 0; i < 40; ++i) {
        world.step(1.f / 60);
        // Sampled per frame because the jumper ends back at y 0, where its final position says
        // nothing about the arc.
        peak = std::max(peak, jumper.position().y);
    }
    EXPECT_EQ(done, 3);
    EXPECT_NEAR(glm::distance(mover.position(), Vec3(3.f, 0.f, 4.f)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(jumper.position(), Vec3(0.f, 0.f, 2.f)), 0.f, 1e-5f);
    EXPECT_GT(peak, 0.8f) << "the jump rises on the way";
    EXPECT_NEAR(looker.forward().x, 1.f, 1e-4f);
    EXPECT_EQ(world.tweens().active(), 0u);
}

TEST(Tweens, OutQuadIsTheDefaultEasing) {
    World world;
    Transform& t = world.createObject("m")->transform();
    // No setEase, so the default curve runs: 1 - (1 - 0.5)² = 0.75, where linear would give 0.5.
    world.tweens().moveTo(t, {1.f, 0.f, 0.f}, 1.f);
    world.step(0.5f);
    EXPECT_NEAR(t.position().x, 0.75f, 1e-5f);  // out-quad at half time
    const std::pair<Ease, float> halfway[] = {{Ease::Linear, 0.5f}, {Ease::InQuad, 0.25f}, {Ease::InOutQuad, 0.5f}};
    for (auto [ease, expected] : halfway) EXPECT_NEAR(applyEase(ease, 0.5f), expected, 1e-6f);
}

TEST(Tweens, PausedTweensStopWhereTheyAreAndNeverComplete) {
    World world;
    Transform& t = world.createObject("m")->transform();
    bool done = false;
    world.tweens().moveTo(t, {1.f, 0.f, 0.f}, 1.f).setEase(Ease::Linear).onComplete([&] { done = true; });
    world.step(0.25f);
    world.tweens().pauseAll(t);
    // Ten seconds, ten times the tween's length: if it still ran it would reach 1 and set done.
    world.run(100, 0.1f);
    EXPECT_NEAR(t.position().x, 0.25f, 1e-5f);
    EXPECT_FALSE(done);
}

TEST(Tweens, TweenOfADestroyedTargetEndsSilently) {
    World world;
    GameObject* g = world.createObject("m");
    bool done = false;
    world.tweens().moveTo(g->transform(), {1.f, 0.f, 0.f}, 1.f).onComplete([&] { done = true; });
    world.step(0.1f);
    world.destroy(*g);
    world.run(20, 0.1f);
    EXPECT_FALSE(done);
    EXPECT_EQ(world.tweens().active(), 0u);
}

TEST(Tweens, KilledTweensStopAtOnceAndOthersCarryOn) {
    World world;
    Transform& killed = world.createObject("k")->transform();
    Transform& restarted = world.createObject("r")->transform();
    Transform& other = world.createObject("o")->transform();
    int done = 0;
    // The marks use separate decimal digits, so the sum tells which callbacks ran and how often:
    // 1100 is 100 from other plus 1000 from the restarted tween.
    for (auto [t, mark] : {std::pair{&killed, 1}, {&restarted, 10}, {&other, 100}})
        world.tweens().moveTo(*t, {1.f, 0.f, 0.f}, 1.f).setEase(Ease::Linear).onComplete([&done, mark] { done += mark; });
    world.step(0.25f);
    world.tweens().killAll(killed);
    world.tweens().killAll(restarted);
    EXPECT_EQ(world.tweens().active(), 1u) << "a killed tween no longer counts, even before the next update";
    // Killed and started again in the same frame, as a pool taking a drop back and handing it out again does.
    world.tweens().moveTo(restarted, {0.f, 0.f, 2.f}, 0.5f).onComplete([&] { done += 1000; });
    EXPECT_EQ(world.tweens().active(), 2u);
    world.run(20, 0.1f);
    EXPECT_EQ(done, 1100) << "killed tweens never complete; the others do, once";
    EXPECT_NEAR(killed.position().x, 0.25f, 1e-5f);
    EXPECT_NEAR(glm::distance(restarted.position(), Vec3(0.f, 0.f, 2.f)), 0.f, 1e-5f);
    EXPECT_NEAR(other.position().x, 1.f, 1e-5f);
    EXPECT_EQ(world.tweens().active(), 0u);
}
