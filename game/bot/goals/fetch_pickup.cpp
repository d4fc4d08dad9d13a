// Fetching a pick-up: one lying within reach on the way to a tower is walked into, which picks it up; one that
// cannot be reached in time is left for the rest of the level.
#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "game/bot/goal.h"
#include "game/bot/walker.h"

namespace game {

namespace {

constexpr float kPickupReach = 7.f;  // pick-ups this close are fetched on the way
constexpr double kGiveUp = 12.0;     // seconds to reach it

class FetchPickup final : public Goal {
public:
    std::string doing() const override { return "fetching a pick-up"; }
    Engagement engagement() const override { return Engagement::Fetching; }

    void newLevel(BotContext&) override { skipped_.clear(); }

    int score(const BotContext& c, bool atWork) override {
        if (atWork) return urgency::kPickup;
        const bool free = c.engagement == Engagement::Idle || c.engagement == Engagement::Walking;
        return free && nearby(c) ? urgency::kPickupNearby : 0;
    }

    void begin(BotContext& c) override {
        name_ = nearby(c)->name;
        since_ = c.now;
    }

    Step step(BotContext& c) override {
        auto it = std::find_if(c.view.pickups.begin(), c.view.pickups.end(),
                               [&](const PickupView& p) { return p.name == name_; });
        if (it == c.view.pickups.end()) {
            c.walker.stand();
            return Step::Done;
        }
        if (c.now - since_ > kGiveUp) {
            skipped_.insert(name_);
            return Step::Done;
        }
        c.walker.walkTo(flat(it->position), 0.05f);  // into it: touching picks it up
        return Step::Continue;
    }

private:
    const PickupView* nearby(const BotContext& c) const {
        const PickupView* best = nullptr;
        float bestDistance = kPickupReach;
        for (const PickupView& pickup : c.view.pickups) {
            if (skipped_.count(pickup.name)) continue;
            float d = glm::length(flat(pickup.position) - flat(c.view.playerPosition));
            if (d < bestDistance) {
                bestDistance = d;
                best = &pickup;
            }
        }
        return best;
    }

    std::string name_;
    double since_ = 0.0;
    std::set<std::string> skipped_;
};

}  // namespace

std::unique_ptr<Goal> fetchPickup() { return std::make_unique<FetchPickup>(); }

}  // namespace game
