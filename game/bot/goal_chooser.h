// GoalChooser: gives each frame to the goal that wants it most (goal.h) and remembers the goal at work, so that
// one can hold on to an errand and the others know how firmly the bot is held.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/bot/goal.h"

namespace game {

class GoalChooser {
public:
    explicit GoalChooser(std::vector<std::unique_ptr<Goal>> goals);

    /// Every goal sees the frame (Goal::watch), in list order.
    void watch(BotContext& c);
    /// A new level: no goal at work, each forgets the last level.
    void newLevel(BotContext& c);
    /// The highest score takes the frame; a goal that passes hands it to the next highest.
    void decide(BotContext& c);

    /// What the goal at work is doing ("nothing" when none is).
    std::string doing() const;
    Engagement engagement() const { return atWork_ ? atWork_->engagement() : Engagement::Idle; }

private:
    std::vector<std::unique_ptr<Goal>> goals_;
    Goal* atWork_ = nullptr;
};

}  // namespace game
