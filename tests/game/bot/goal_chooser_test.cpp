// The bot's choice of what to do each frame: the goal that wants it most acts, a goal that passes hands the frame
// on, the goal at work holds on (and is begun only when it takes over), a passing ask leaves it at work, and every
// score sees how firmly the goal at work holds the bot.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/input.h"
#include "game/bot/goal_chooser.h"
#include "game/bot/reporter.h"
#include "game/bot/run_tally.h"
#include "game/bot/walker.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

/// A goal whose wishes the test sets, and which writes down what the chooser did with it.
struct FakeGoal final : Goal {
    FakeGoal(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    std::string doing() const override { return name; }
    int score(const BotContext& c, bool atWork) override {
        seenEngagement = c.engagement;
        seenAtWork = atWork;
        return wish;
    }
    void begin(BotContext&) override { log.push_back("begin " + name); }
    Step step(BotContext&) override {
        log.push_back("step " + name);
        return result;
    }
    Engagement engagement() const override { return holds; }
    bool passing() const override { return asks; }

    std::string name;
    std::vector<std::string>& log;
    int wish = 0;
    Step result = Step::Continue;
    Engagement holds = Engagement::Errand;
    bool asks = false;
    Engagement seenEngagement = Engagement::Idle;
    bool seenAtWork = false;
};

class GoalChooserTest : public game_test::GameFixture {
protected:
    /// Three goals, a b c, in that order.
    void SetUp() override {
        GameFixture::SetUp();
        std::vector<std::unique_ptr<Goal>> goals;
        for (const char* name : {"a", "b", "c"}) {
            auto goal = std::make_unique<FakeGoal>(name, log);
            fakes.push_back(goal.get());
            goals.push_back(std::move(goal));
        }
        chooser.emplace(std::move(goals));
        report.emplace(world(), out);
        walker.emplace(world().service<engine::Input>(), 0.5f, 0.5f);
    }
    /// One frame's choice; returns what the goals were told, in order.
    std::vector<std::string> frame() {
        log.clear();
        BotContext c{view, view, 0.0, *walker, *report, world().service<engine::Input>(), tally, facts, chooser->engagement()};
        chooser->decide(c);
        return log;
    }
    FakeGoal& a() { return *fakes[0]; }
    FakeGoal& b() { return *fakes[1]; }
    FakeGoal& c() { return *fakes[2]; }

    std::vector<std::string> log;
    std::vector<FakeGoal*> fakes;
    std::optional<GoalChooser> chooser;
    std::ostringstream out;
    std::optional<Reporter> report;
    std::optional<Walker> walker;
    SceneView view;
    RunTally tally;
    BotFacts facts;
};

using Log = std::vector<std::string>;

TEST_F(GoalChooserTest, TheHighestScoreActsAndAGoalThatPassesHandsTheFrameToTheNext) {
    a().wish = 10;
    b().wish = 30;
    b().result = Step::Pass;
    c().wish = 20;
    EXPECT_EQ(frame(), (Log{"begin b", "step b", "begin c", "step c"}));
    EXPECT_EQ(chooser->doing(), "c");

    // Nobody wants the frame: nothing acts, and the goal at work stays.
    a().wish = b().wish = c().wish = 0;
    EXPECT_EQ(frame(), Log{});
    EXPECT_EQ(chooser->doing(), "c");
}

TEST_F(GoalChooserTest, TheGoalAtWorkIsToldSoAndBegunOnlyWhenItTakesOver) {
    a().wish = 20;
    b().wish = 10;
    EXPECT_EQ(frame(), (Log{"begin a", "step a"}));
    EXPECT_EQ(frame(), Log{"step a"});
    EXPECT_TRUE(a().seenAtWork);
    EXPECT_FALSE(b().seenAtWork);

    // Done: it acted this frame and the next frame starts with no goal at work.
    a().result = Step::Done;
    EXPECT_EQ(frame(), Log{"step a"});
    EXPECT_EQ(chooser->doing(), "nothing");
    a().result = Step::Continue;
    EXPECT_EQ(frame(), (Log{"begin a", "step a"}));
}

TEST_F(GoalChooserTest, APassingAskLeavesTheGoalAtWorkAsItWas) {
    b().wish = 10;
    frame();
    a().wish = 50;
    a().asks = true;
    a().result = Step::Done;
    EXPECT_EQ(frame(), Log{"step a"}) << "an ask is not begun";
    EXPECT_EQ(chooser->doing(), "b");
    a().wish = 0;
    EXPECT_EQ(frame(), Log{"step b"}) << "b goes on without a fresh begin";
}

TEST_F(GoalChooserTest, EveryScoreSeesHowFirmlyTheGoalAtWorkHoldsTheBot) {
    c().wish = 10;
    frame();
    EXPECT_EQ(a().seenEngagement, Engagement::Idle);
    c().holds = Engagement::Mining;
    frame();
    EXPECT_EQ(a().seenEngagement, Engagement::Mining);
    // After a pass the next choice sees no goal at work.
    c().wish = 30;
    c().result = Step::Pass;
    b().wish = 20;
    EXPECT_EQ(frame(), (Log{"step c", "begin b", "step b"}));
    EXPECT_EQ(b().seenEngagement, Engagement::Idle);
}

}  // namespace

}  // namespace game
