// The automatic render scale, fed frame times as a page's animation frames would bring them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/auto_render_scale.h"

using engine::AutoRenderScale;

namespace {

// Returns the scale after the last of the frames; state carries over between calls, so the order
// of feeds matters.
float feed(AutoRenderScale& scale, int frames, float seconds) {
    for (int i = 0; i < frames; ++i) scale.frame(seconds);
    return scale.scale();
}

constexpr int kWindow = AutoRenderScale::kWindowFrames;

}  // namespace

TEST(AutoRenderScale, DropsAStepPerWindowOfLongFramesDownToTheFloorAndNeverRises) {
    AutoRenderScale scale;
    EXPECT_EQ(feed(scale, AutoRenderScale::kWarmUpFrames, 0.5f), 1.f) << "the first frames load the scene";
    EXPECT_EQ(feed(scale, kWindow, 1.f / 60.f), 1.f) << "60 fps keeps the full resolution";
    EXPECT_NEAR(feed(scale, kWindow, 1.f / 30.f), 1.f - AutoRenderScale::kStep, 1e-6f);
    EXPECT_NEAR(feed(scale, kWindow, 1.f / 60.f), 1.f - AutoRenderScale::kStep, 1e-6f) << "no pumping back up";
    // Compared exactly: repeated steps must end on the floor itself, neither below it nor a
    // rounding error beside it.
    EXPECT_EQ(feed(scale, 20 * kWindow, 1.f / 20.f), AutoRenderScale::kFloor);
}

TEST(AutoRenderScale, AFewSlowFramesOrBrokenTimesDoNotLowerIt) {
    AutoRenderScale scale;
    // Uses up the warm-up first, or slow frames ignored there would prove nothing.
    feed(scale, AutoRenderScale::kWarmUpFrames, 1.f / 60.f);
    // The mean here is about (0.2 + 2/60) / 3 = 0.078 s, longer than the 1/30 s that costs a step
    // above, so a plain average would fail this.
    for (int i = 0; i < kWindow; ++i) scale.frame(i % 3 == 0 ? 0.2f : 1.f / 60.f);  // a third of them slow
    EXPECT_EQ(scale.scale(), 1.f);
    // Each broken value fills a whole window, with no good frames to mask it.
    for (float broken : {-1.f, std::nanf(""), -INFINITY}) feed(scale, kWindow, broken);
    EXPECT_EQ(scale.scale(), 1.f);
}
