/*
 * Holds a contest among the goals and keeps the winner in atWork_ between frames, since scores
 * depend on who had the last one.
 */
#include "game/bot/goal_chooser.h"

#include <algorithm>

namespace game {

GoalChooser::GoalChooser(std::vector<std::unique_ptr<Goal>> goals) : goals_(std::move(goals)) {}

void GoalChooser::watch(BotContext& c) {
    for (auto& goal : goals_) goal->watch(c);
}

void GoalChooser::newLevel(BotContext& c) {
    atWork_ = nullptr;
    for (auto& goal : goals_) goal->newLevel(c);
}

std::string GoalChooser::doing() const { return atWork_ ? atWork_->doing() : "nothing"; }

void GoalChooser::decide(BotContext& c) {
    std::vector<const Goal*> passed;
    while (passed.size() < goals_.size()) {
        // Refreshed each round, because a pass may have cleared atWork_ and goals score by this.
        c.engagement = engagement();
        Goal* best = nullptr;
        int bestScore = 0;
        for (auto& goal : goals_) {
            if (std::find(passed.begin(), passed.end(), goal.get()) != passed.end()) continue;
            int score = goal->score(c, goal.get() == atWork_);
            // Strictly greater: 0 never wins, and of two goals at 60 the earlier in the list does.
            if (score > bestScore) {
                bestScore = score;
                best = goal.get();
            }
        }
        if (!best) return;
        // A passing goal gets no begin() and leaves atWork_ alone, so the interrupted goal can go
        // on without a new begin().
        if (!best->passing() && best != atWork_) {
            atWork_ = best;
            best->begin(c);
        }
        const Step step = best->step(c);
        if (step == Step::Continue) return;
        if (atWork_ == best) atWork_ = nullptr;
        if (step == Step::Done) return;
        passed.push_back(best);
    }
}

}  // namespace game
