// The camera placed by virtual cameras: following and aiming, the damped glide to new targets, priorities and
// the blend when the live virtual camera changes; and the framing on screens taller than the one it was made for.
// All headless, frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/world.h"
#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"
#include "engine/render/renderer.h"
#include "engine/render/virtual_camera.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

class VirtualCameraTest : public ::testing::Test {
protected:
    VirtualCameraTest() {
        camera = world.createObject("camera")->addComponent<Camera>();
        camera->blendTime = 1.f;
        player = &world.createObject("player")->transform();
        factory = &world.createObject("factory")->transform();
        factory->setPosition({20.f, 0.f, 10.f});
    }
    VirtualCamera* rig(Transform* target, int priority, float damping = 0.25f) {
        auto* v = world.createObject("rig")->addComponent<VirtualCamera>();
        v->follow = target;
        v->lookAt = target;
        v->offset = {0.f, 10.f, -8.f};
        v->priority = priority;
        v->damping = damping;
        return v;
    }
    Vec3 cameraPosition() const { return camera->transform().position(); }
    /// How far the camera's view direction is from pointing at `p`, in degrees.
    float aimError(Vec3 p) const {
        Vec3 want = glm::normalize(p - cameraPosition());
        return glm::degrees(std::acos(std::min(1.f, glm::dot(want, camera->transform().forward()))));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }

    World world;
    Camera* camera = nullptr;
    Transform* player = nullptr;
    Transform* factory = nullptr;
};

}  // namespace

TEST_F(VirtualCameraTest, FollowsAtItsOffsetAndAimsAtItsTarget) {
    rig(player, 10);
    frames(1);
    EXPECT_EQ(cameraPosition(), Vec3(0.f, 10.f, -8.f)) << "the first frame places the camera without a glide";
    EXPECT_LT(aimError(player->position()), 0.01f);

    // The player walks on: the camera trails, then catches up.
    player->setPosition({5.f, 0.f, 0.f});
    frames(1);
    float x = cameraPosition().x;
    EXPECT_GT(x, 0.f);
    EXPECT_LT(x, 1.f);
    frames(240);  // 16 damping times
    EXPECT_NEAR(cameraPosition().x, 5.f, 1e-3f);
    EXPECT_LT(aimError(player->position()), 0.01f);
}

TEST_F(VirtualCameraTest, ChangingTargetsGlidesThereWithTheDamping) {
    VirtualCamera* v = rig(player, 10, 0.25f);
    frames(1);
    v->setFollow(factory);
    v->setLookAt(factory);
    const Vec3 goal = factory->position() + v->offset;
    float before = glm::distance(cameraPosition(), goal);
    // After one damping time about 63% of the way is covered, whatever the frame length.
    frames(15);
    float covered = 1.f - glm::distance(cameraPosition(), goal) / before;
    EXPECT_NEAR(covered, 0.63f, 0.02f);
    frames(240);
    EXPECT_NEAR(glm::distance(cameraPosition(), goal), 0.f, 1e-3f);
    EXPECT_LT(aimError(factory->position()), 0.01f);

    v->damping = 0.f;
    v->setFollow(player);
    v->setLookAt(player);
    frames(1);
    EXPECT_EQ(cameraPosition(), player->position() + v->offset) << "no damping: no lag";
}

TEST_F(VirtualCameraTest, HighestPriorityDrivesAndSwitchingBlends) {
    rig(player, 10, 0.f);
    frames(1);
    VirtualCamera* close = rig(factory, 20, 0.f);
    EXPECT_EQ(camera->transform().position(), Vec3(0.f, 10.f, -8.f));
    frames(1);
    EXPECT_EQ(world.service<Renderer>().liveVirtualCamera(), close);
    EXPECT_TRUE(world.service<Renderer>().blending());
    const Vec3 from(0.f, 10.f, -8.f), to = factory->position() + close->offset;
    frames(29);  // half of the one-second blend
    Vec3 halfway = cameraPosition();
    EXPECT_NEAR(glm::distance(halfway, from), glm::distance(halfway, to), 0.5f);
    frames(31);
    EXPECT_FALSE(world.service<Renderer>().blending());
    EXPECT_NEAR(glm::distance(cameraPosition(), to), 0.f, 1e-4f);

    // Switching the higher one off hands back to the other, blending again.
    close->setEnabled(false);
    frames(1);
    EXPECT_TRUE(world.service<Renderer>().blending());
    EXPECT_GT(glm::distance(cameraPosition(), from), 1.f);
    frames(60);
    EXPECT_NEAR(glm::distance(cameraPosition(), from), 0.f, 1e-4f);

    // A tie goes to the one enabled last; a cut when blendTime is 0.
    camera->blendTime = 0.f;
    close->priority = 10;
    close->setEnabled(true);
    frames(1);
    EXPECT_EQ(world.service<Renderer>().liveVirtualCamera(), close);
    EXPECT_NEAR(glm::distance(cameraPosition(), to), 0.f, 1e-4f);
}

TEST_F(VirtualCameraTest, TargetsThatGoAwayLeaveTheCameraWhereItIs) {
    VirtualCamera* v = rig(player, 10, 0.f);
    frames(1);
    const Quat rotation = camera->transform().rotation();
    world.destroy(player->gameObject());
    frames(3);
    EXPECT_FALSE(v->follow);
    EXPECT_EQ(cameraPosition(), Vec3(0.f, 10.f, -8.f));
    EXPECT_LT(angleBetween(camera->transform().rotation(), rotation), 0.01f);

    // Without any virtual camera the camera is left where the scene or code put it.
    world.destroy(v->gameObject());
    frames(1);
    camera->transform().setPosition({1.f, 2.f, 3.f});
    frames(2);
    EXPECT_EQ(cameraPosition(), Vec3(1.f, 2.f, 3.f));
}

TEST_F(VirtualCameraTest, AnExplosionShakesTheCameraBrieflyUnlessShakingIsOff) {
    rig(player, 1, 0.f);
    frames(5);
    const Vec3 rest = cameraPosition();
    Renderer& renderer = world.service<Renderer>();
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "shaking on" : "shaking off");
        renderer.setShakeEnabled(enabled);
        world.createObject("blast")->addComponent<CameraShake>()->amplitude = 0.2f;
        float most = 0.f;
        for (int i = 0; i < 10; ++i) {
            frames(1);
            most = std::max(most, glm::length(cameraPosition() - rest));
        }
        if (enabled) {
            EXPECT_GT(most, 0.02f);
            EXPECT_LE(most, 0.2f * 1.01f);
        } else {
            EXPECT_EQ(most, 0.f);
        }
        frames(30);
        EXPECT_EQ(cameraPosition(), rest) << "the camera settles back where its rig puts it";
    }
}

// The framing on screens narrower than the one it was made for: the same width and lower edge, more at the top.
TEST(CameraFraming, ATallScreenKeepsTheReferenceWidthAndLowerEdgeAndSeesFurtherAtTheTop) {
    World world;
    auto* camera = world.createObject("camera")->addComponent<Camera>();
    camera->fieldOfView = 66.f;
    camera->referenceAspect = 9.f / 16.f;
    const float tanY = std::tan(glm::radians(33.f));
    // Where a view-space direction (x/z, y/z) lands on screen, in -1..1.
    auto ndc = [&](float aspect, float sx, float sy) {
        Vec4 clip = camera->projectionMatrix(aspect) * Vec4(sx * 10.f, sy * 10.f, 10.f, 1.f);
        return Vec2(clip.x / clip.w, clip.y / clip.w);
    };
    for (float aspect : {9.f / 16.f, 390.f / 844.f, 9.f / 21.f}) {
        SCOPED_TRACE(aspect);
        const Camera::Slopes s = camera->slopes(aspect);
        EXPECT_FLOAT_EQ(s.right, tanY * 9.f / 16.f) << "the sides stay in view";
        EXPECT_FLOAT_EQ(s.bottom, -tanY) << "no more floor behind";
        EXPECT_NEAR((s.top - s.bottom) * aspect, s.right - s.left, 1e-5f) << "the picture keeps the screen's shape";
        EXPECT_NEAR(ndc(aspect, s.left, s.bottom).x, -1.f, 1e-5f);
        EXPECT_NEAR(ndc(aspect, s.left, s.bottom).y, -1.f, 1e-5f);
        EXPECT_NEAR(ndc(aspect, s.right, s.top).x, 1.f, 1e-5f);
        EXPECT_NEAR(ndc(aspect, s.right, s.top).y, 1.f, 1e-5f);
    }
    EXPECT_GT(camera->slopes(9.f / 21.f).top, camera->slopes(390.f / 844.f).top);

    // Wider screens, and cameras made for no particular shape, frame as a plain perspective does.
    for (float reference : {0.f, 9.f / 16.f}) {
        camera->referenceAspect = reference;
        const float aspect = reference > 0.f ? 0.75f : 0.4f;
        EXPECT_EQ(camera->projectionMatrix(aspect), glm::perspectiveLH_NO(glm::radians(66.f), aspect, 0.1f, 500.f));
        EXPECT_FLOAT_EQ(camera->slopes(aspect).top, tanY);
    }
}
