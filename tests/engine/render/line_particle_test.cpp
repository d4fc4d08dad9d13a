// Line renderers (points set by code, drawn as camera-facing ribbons) and particle bursts (emission, motion,
// size and colour over life, the end of the effect), headless.
#include <gtest/gtest.h>

#include "engine/object/log.h"
#include "engine/object/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {

// Shared scene for both effects: one camera at z = -10 with its rotation left alone, so it looks
// along +z at the origin where the tests put their lines and bursts.
class EffectsTest : public ::testing::Test {
protected:
    EffectsTest() : renderer(world.service<Renderer>()) {
        GameObject* eye = world.createObject("camera");
        eye->transform().setPosition({0.f, 0.f, -10.f});
        eye->addComponent<Camera>();
    }
    World world;
    // Must stay declared after world: members initialise in declaration order, and this reference
    // is fetched from world's services.
    Renderer& renderer;
};

}  // namespace

TEST_F(EffectsTest, LinePointsAreSetByIndexAndBadIndicesChangeNothing) {
    auto* line = world.createObject("path")->addComponent<LineRenderer>();
    // Growing the count fills the new points with zero, which is why point 1, never set, reads
    // back as the zero vector below.
    line->setPositionCount(3);
    EXPECT_EQ(line->positionCount(), 3);
    line->setPosition(0, {1, 2, 3});
    line->setPosition(2, {4, 5, 6});
    EXPECT_EQ(line->getPosition(0), Vec3(1, 2, 3));
    EXPECT_EQ(line->getPosition(1), Vec3(0.f));
    EXPECT_EQ(line->getPosition(2), Vec3(4, 5, 6));

    // The capture covers just the three bad accesses that follow: writes at 3 (one past the end)
    // and at -1, and a read at 7. Each logs one message, hence the count of 3, and the bad read
    // returns zero.
    LogCapture log;
    line->setPosition(3, {9, 9, 9});
    line->setPosition(-1, {9, 9, 9});
    EXPECT_EQ(line->getPosition(7), Vec3(0.f));
    EXPECT_EQ(log.countContaining("LineRenderer on 'path': point"), 3);
    EXPECT_EQ(line->positions, (std::vector<Vec3>{{1, 2, 3}, {0, 0, 0}, {4, 5, 6}}));

    // Shrinking drops points from the end and keeps the front; a negative count is taken as zero.
    line->setPositionCount(1);
    EXPECT_EQ(line->positions, (std::vector<Vec3>{{1, 2, 3}}));
    line->setPositionCount(-4);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(EffectsTest, LinesAreRibbonsOfTheirWidthFacingTheCamera) {
    auto* line = world.createObject("path")->addComponent<LineRenderer>();
    line->width = 0.2f;
    line->color = {1, 0, 0, 1};
    // Five points give four segments. The point (1, 1, 0) is repeated, so the third segment has no
    // length and no direction of its own, yet it still contributes its six vertices to the total
    // of 24.
    line->positions = {{-1, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    renderer.buildRenderList();
    const auto& v = renderer.renderList().lineVertices;
    ASSERT_EQ(v.size(), 4u * 6u) << "two triangles per segment, one call for every line";
    EXPECT_EQ(renderer.renderList().drawCalls(), 1u);
    // The first segment runs along x, seen from -z: its ribbon spreads along y, width apart, across the point.
    EXPECT_NEAR(glm::distance(v[0].position, v[5].position), 0.2f, 1e-5f);
    EXPECT_NEAR(v[0].position.x, -1.f, 1e-5f);
    // Half the width lies on either side of the point: 0.2 / 2 = 0.1. The absolute value leaves
    // open which side the first vertex is on.
    EXPECT_NEAR(std::abs(v[0].position.y), 0.1f, 1e-5f);
    EXPECT_EQ(v[0].color, Color(1, 0, 0, 1));
    // Normalising a zero-length segment would give NaN. One NaN or infinite component makes the
    // sum non-finite, so a single check covers all three.
    for (const LineVertex& p : v) ASSERT_TRUE(std::isfinite(p.position.x + p.position.y + p.position.z)) << "a repeated point";

    // Local points follow the object.
    line->useWorldSpace = false;
    // The line now runs along x at the object's height of 3, and its edges lie 0.1 above and
    // below. The tolerance of 0.11 accepts either edge.
    line->positions = {{0, 0, 0}, {1, 0, 0}};
    line->transform().setPosition({0, 3, 0});
    renderer.buildRenderList();
    EXPECT_NEAR(renderer.renderList().lineVertices[0].position.y, 3.f, 0.11f);

    line->positions.resize(1);
    renderer.buildRenderList();
    EXPECT_TRUE(renderer.renderList().lineVertices.empty()) << "one point draws nothing";
}

TEST_F(EffectsTest, BurstFliesOutFallsFadesAndRemovesItsObject) {
    GameObject* fx = world.createObject("explosion");
    fx->transform().setPosition({0, 2, 0});
    auto* burst = fx->addComponent<ParticleBurst>();
    burst->count = 30;
    burst->lifetime = 0.5f;
    // The spread is a fraction of the lifetime: 0.5 s give or take 20% is 0.4 to 0.6 s, the range
    // checked for each particle below.
    burst->lifetimeSpread = 0.2f;
    burst->speed = 4.f;
    // Without a speed spread each particle leaves at exactly 4, so the length of its velocity can
    // be compared directly.
    burst->speedSpread = 0.f;
    burst->spread = 30.f;
    burst->gravity = 10.f;
    burst->startSize = 1.f;
    burst->endSize = 0.f;
    burst->startColor = {1, 1, 0, 1};
    burst->endColor = {1, 0, 0, 0};
    // The handle turns false once the object is destroyed, so the test can ask about it after the
    // burst has removed it; the raw pointers fx and burst would dangle by then.
    Ref<GameObject> handle(fx);

    world.step(0.f);  // starts: plays
    ASSERT_EQ(burst->particles().size(), 30u);
    for (const Particle& p : burst->particles()) {
        EXPECT_EQ(p.position, Vec3(0, 2, 0));
        EXPECT_NEAR(glm::length(p.velocity), 4.f, 1e-4f);
        // The steepest tilt allowed is 30 degrees from up, so the upward speed is at least 4 *
        // cos(30°), about 3.46.
        EXPECT_GE(p.velocity.y, 4.f * std::cos(glm::radians(30.f)) - 1e-4f) << "inside the cone about up";
        EXPECT_GE(p.lifetime, 0.4f - 1e-5f);
        EXPECT_LE(p.lifetime, 0.6f + 1e-5f);
    }
    // Taken by value, because the next step changes the particles in place.
    Particle first = burst->particles().front();
    EXPECT_FLOAT_EQ(burst->sizeAt(first), 1.f);
    EXPECT_EQ(burst->colorAt(first), Color(1, 1, 0, 1));

    world.step(0.1f);
    // Still the same particle at the front: after 0.1 s none can have reached the shortest
    // lifetime of 0.4 s.
    Particle later = burst->particles().front();
    EXPECT_NEAR(later.velocity.y, first.velocity.y - 1.f, 1e-4f) << "gravity";
    EXPECT_GT(later.position.y, 2.f);
    // The share of life used up, between 0.1 / 0.6 and 0.1 / 0.4. Size, alpha and green all run
    // from 1 to 0, so each must equal 1 - t.
    float t = 0.1f / later.lifetime;
    EXPECT_NEAR(burst->sizeAt(later), 1.f - t, 1e-5f);
    EXPECT_NEAR(burst->colorAt(later).a, 1.f - t, 1e-5f);
    EXPECT_NEAR(burst->colorAt(later).g, 1.f - t, 1e-5f);

    // Drawn as camera-facing quads, blended.
    const RenderList& list = renderer.renderList();
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].mesh, kQuadMesh);
    EXPECT_EQ(list.batches[0].pass, RenderPass::Transparent);
    EXPECT_EQ(list.batches[0].instanceCount, 30u);

    for (int i = 0; i < 4; ++i) world.step(0.1f);  // 0.5 s: some have lived out their time
    EXPECT_LT(burst->particles().size(), 30u);
    EXPECT_TRUE(handle);
    // This brings the total to 0.6 s, the longest lifetime the spread allows, so the last particle
    // dies and the object goes with it.
    world.step(0.1f);
    EXPECT_FALSE(handle) << "gone once the last particle died";
}

TEST_F(EffectsTest, BurstsWaitForPlayWhenAskedAndRepeatRunToRun) {
    // Each call builds its own World and runs two bursts in it, the first playing on start and the
    // second by an explicit play(). Equal results from two calls show that the random spread
    // depends on nothing left over from an earlier world.
    auto positionsAfter = [](int frames) {
        World w;
        std::vector<Vec3> out;
        for (int e = 0; e < 2; ++e) {
            auto* b = w.createObject("fx")->addComponent<ParticleBurst>();
            // Keeps the burst alive whatever the number of frames, so that b can still be read
            // after the loop.
            b->destroyWhenDone = false;
            b->playOnStart = e == 0;
            w.step(0.f);
            if (e == 1) {
                EXPECT_FALSE(b->isPlaying());
                b->play();
            }
            for (int i = 0; i < frames; ++i) w.step(1.f / 60.f);
            for (const Particle& p : b->particles()) out.push_back(p.position);
        }
        return out;
    };
    auto a = positionsAfter(10), b = positionsAfter(10);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);

    World w;
    auto* kept = w.createObject("fx")->addComponent<ParticleBurst>();
    kept->destroyWhenDone = false;
    kept->lifetime = 0.1f;
    kept->lifetimeSpread = 0.f;
    // Twenty frames are about 0.33 s, well past the 0.1 s lifetime.
    for (int i = 0; i < 20; ++i) w.step(1.f / 60.f);
    EXPECT_FALSE(kept->isPlaying());
    EXPECT_TRUE(Ref<ParticleBurst>(kept)) << "kept for the next play()";
    kept->play();
    // The count was left at its default here, and play() emits the whole burst at once, without
    // waiting for a step.
    EXPECT_EQ(kept->particles().size(), 24u);
}
