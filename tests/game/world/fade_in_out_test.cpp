/*
 * Checks that a fade lasts _fadeSpeed frames whoever starts it: its own creation, a request, a
 * physics step or a scene load that took seconds. The fixture's fade begins at once over an opaque
 * overlay, so tests that want a fade-out first let the ten frames of the fade-in pass. The last
 * test uses a world of its own with a scene loader.
 */
#include "game/world/fade_in_out.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

class FadeInOutTest : public game_test::GameFixture {
protected:
    // A fade of 10 frames over an opaque black overlay found below the fade's object.
    void SetUp() override {
        GameFixture::SetUp();
        // The batch creates both objects together; outside it the fade would be created before
        // there was an overlay below it to find.
        engine::World::Batch batch(world());
        fade_ = make<FadeInOut>("Fade");
        fade_->_fadeSpeed = 10.f;
        image_ = world().createObject("Overlay", &fade_->transform())->addComponent<engine::Image>();
        image_->color = {0.f, 0.f, 0.f, 1.f};
    }
    FadeInOut* fade_ = nullptr;
    engine::Image* image_ = nullptr;
};

TEST_F(FadeInOutTest, FadesInBeforeTheFirstFrameAndOutOnRequestWithItsCallback) {
    EXPECT_EQ(fade_->_fadeImage.get(), image_) << "the overlay is found when the fade is created";
    world().run(5);
    EXPECT_NEAR(image_->color.a, 0.5f, 1e-3f) << "in-out sine is half way at half the duration";
    world().run(5);
    EXPECT_NEAR(image_->color.a, 0.f, 1e-4f);

    int done = 0;
    fade_->FadeOut([&] { ++done; });
    // Nine frames and then one pin the callback to exactly the tenth frame.
    world().run(9);
    EXPECT_EQ(done, 0);
    world().run(1);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(image_->color.a, 1.f, 1e-4f);
    EXPECT_EQ(image_->color.r, 0.f) << "only the opacity changes";
    world().run(20);
    EXPECT_EQ(done, 1);
}

// What a gate does: it starts the fade-out from a physics event, where frame time is the physics step.
struct FadeOutFromPhysics : engine::Component {
    FadeInOut* fade = nullptr;
    int* done = nullptr;
    void onFixedUpdate() override {
        if (fade) fade->FadeOut([d = done] { ++*d; });
        // Cleared so that only the first physics step asks for the fade; later steps must not ask
        // again.
        fade = nullptr;
    }
};

TEST_F(FadeInOutTest, AFadeStartedFromAPhysicsEventLastsItsFramesToo) {
    world().run(10);
    int done = 0;
    auto* starter = make<FadeOutFromPhysics>("Gate");
    starter->fade = fade_;
    starter->done = &done;
    int frames = 0;
    // The limit of 60 ends the loop if the callback never comes.
    while (done == 0 && frames < 60) {
        world().step(1 / 60.f);
        ++frames;
    }
    // Ten physics steps of 0.02 s would be 0.2 s, which is 12 frames of 1/60 s.
    EXPECT_EQ(frames, 10) << "_fadeSpeed frames, not _fadeSpeed physics steps";
}

TEST(FadeAfterLoad, TheFadeInAfterASlowSceneLoadLastsItsFramesNotTheLoadsTime) {
    engine::World world;
    world.setSceneLoader([](engine::World& w, const std::string&) {
        auto* fade = w.createObject("Fade")->addComponent<FadeInOut>();
        fade->_fadeSpeed = 10.f;
        w.createObject("Overlay", &fade->transform())->addComponent<engine::Image>()->color = {0.f, 0.f, 0.f, 1.f};
    });
    world.loadSceneNow("Level");
    world.run(20);
    world.loadScene("Level");
    world.step(1 / 60.f);  // the load happens at the end of this frame
    world.step(3.f);       // and took three seconds of the next one
    EXPECT_FLOAT_EQ(world.clock().frameDelta(), 1 / 60.f) << "the frame after a load counts as one frame";
    // The long frame counts as the first of the ten, so nine more finish the fade. An overlay
    // cleared at once by the three seconds would also read 0 here; the frame time checked above
    // tells the two apart.
    world.run(9);
    EXPECT_NEAR(world.findFirst<engine::Image>()->color.a, 0.f, 1e-4f) << "faded in after its 10 frames";
}

}  // namespace

}  // namespace game
