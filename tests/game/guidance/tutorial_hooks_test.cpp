/*
 * Checks the static announcement functions of Tutorial with plain counters as subscribers and no
 * Tutorial object created here. A step is announced, and true returned, only if the tutorial is
 * not complete, the step is the current one and somebody is subscribed. The side parts depend on
 * their own flag and on the complete flag.
 */
#include <gtest/gtest.h>

#include "game/guidance/tutorial.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using TutorialHooksTest = game_test::GameFixture;

TEST_F(TutorialHooksTest, AStepActionIsAnnouncedOnlyWhileThatStepIsTheCurrentOne) {
    int calls = 0;
    // The event is static and the callback refers to a local counter, so the token must be used to
    // unsubscribe before the test returns.
    auto token = Tutorial::OnCallTutorialStep.subscribe([&] { ++calls; });
    struct Case {
        bool complete;
        int currentStep;
        int announcerStep;
        bool announced;
    } cases[] = {
        {false, 0, 0, true}, {false, 3, 3, true},  {false, 1, 0, false},  // advanced past the announcer's step
        {false, 2, 3, false}, {true, 0, 0, false}, {true, 4, 4, false},  // a finished tutorial hears nothing
    };
    for (const Case& c : cases) {
        Tutorial::HasTutorialComplete = c.complete;
        Tutorial::CurrentStep = c.currentStep;
        calls = 0;
        EXPECT_EQ(Tutorial::AnnounceTutorialStep(c.announcerStep), c.announced)
            << "complete " << c.complete << " step " << c.currentStep << " announcer " << c.announcerStep;
        EXPECT_EQ(calls, c.announced ? 1 : 0);
    }
    Tutorial::OnCallTutorialStep.unsubscribe(token);
    // No subscriber: the test passes every frame and nothing happens.
    Tutorial::HasTutorialComplete = false;
    Tutorial::CurrentStep = 0;
    // Step and flag both match here, so the missing subscriber alone makes this false.
    EXPECT_FALSE(Tutorial::AnnounceTutorialStep(0));
}

TEST_F(TutorialHooksTest, TheSidePartsAreAnnouncedUntilShownOrUntilTheTutorialIsComplete) {
    int safari = 0, gem = 0;
    auto a = Tutorial::OnCallSafariTutorial.subscribe([&] { ++safari; });
    auto b = Tutorial::OnCallGemStore.subscribe([&] { ++gem; });
    EXPECT_TRUE(Tutorial::AnnounceSafariTutorial());
    EXPECT_TRUE(Tutorial::AnnounceGemStore());
    Tutorial::CompleteSafariTutorial = true;
    EXPECT_FALSE(Tutorial::AnnounceSafariTutorial());
    EXPECT_TRUE(Tutorial::AnnounceGemStore()) << "the two side parts are independent";
    Tutorial::HasTutorialComplete = true;
    EXPECT_FALSE(Tutorial::AnnounceGemStore());
    EXPECT_EQ(safari, 1);
    // The gem store was announced twice, before and after the safari part was marked as shown; the
    // refused calls add nothing.
    EXPECT_EQ(gem, 2);
    Tutorial::OnCallSafariTutorial.unsubscribe(a);
    Tutorial::OnCallGemStore.unsubscribe(b);
}

}  // namespace

}  // namespace game
