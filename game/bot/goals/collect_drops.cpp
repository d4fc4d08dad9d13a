// Collecting what the tiles dropped: a gem, or a fragment while the bag has room, lying within reach is walked
// over (it flies into the bag from close by); one that cannot be reached is left for a while, and a fragment an
// animal stands nearer to is left to the pet.
#include <algorithm>
#include <map>
#include <memory>

#include "game/bot/goal.h"
#include "game/bot/walker.h"

namespace game {

namespace {

constexpr float kCollectReach = 8.f;  // fragments and gems this close are walked over
constexpr double kGiveUpDrop = 8.0;   // seconds after which a drop that could not be reached is left
constexpr double kSkipDrop = 60.0;    // seconds a drop given up on is left alone

class CollectDrops final : public Goal {
public:
    std::string doing() const override { return "collecting drops"; }

    void newLevel(BotContext&) override {
        skipped_.clear();
        target_ = nullptr;
    }

    int score(const BotContext& c, bool atWork) override {
        if (atWork) return urgency::kErrand;
        if (!nearby(c)) return 0;
        if (c.view.gateShown) return urgency::kCollectAtGate;
        if (c.view.carriedBombs == 0 && c.view.flyingBombs == 0 && c.engagement != Engagement::Loading)
            return urgency::kCollectBeforeLoad;
        return c.engagement == Engagement::Idle || c.engagement == Engagement::Walking ? urgency::kCollect : 0;
    }

    void begin(BotContext& c) override { aim(c); }

    Step step(BotContext& c) override {
        const SceneView& view = c.view;
        auto find = [&](const std::vector<SeenObject>& drops) {
            return std::find_if(drops.begin(), drops.end(), [&](const SeenObject& d) { return d.object == target_; });
        };
        const SeenObject* target = nullptr;
        if (auto it = find(view.gems); it != view.gems.end()) target = &*it;
        if (auto it = find(view.fragments); it != view.fragments.end() && !view.bagFull) target = &*it;
        if (!target) {
            // Taken (it flew into a bag), or no longer worth it: the next one nearby, or back to work.
            if (!aim(c)) {
                c.walker.stand();
                return Step::Done;
            }
            return step(c);
        }
        if (c.now - since_ > kGiveUpDrop) {
            skipped_[target_.get()] = c.now;
            return Step::Done;
        }
        c.walker.walkTo(flat(target->position), 0.1f);  // close enough, it flies in by itself
        return Step::Continue;
    }

private:
    /// A fragment (while the bag has room) or a gem lying within reach, not given up on; nullptr if none.
    const SeenObject* nearby(const BotContext& c) const {
        const SceneView& view = c.view;
        const SeenObject* best = nullptr;
        float bestDistance = kCollectReach;
        auto consider = [&](const std::vector<SeenObject>& drops, bool fragments) {
            for (const SeenObject& drop : drops) {
                auto skipped = skipped_.find(drop.object.get());
                if (skipped != skipped_.end() && c.now - skipped->second < kSkipDrop) continue;
                if (fragments && view.animals.freeAnimalNearer(drop.position, view.playerPosition)) continue;
                float d = glm::length(flat(drop.position) - flat(view.playerPosition));
                if (d < bestDistance && !c.walker.grid().blocked(flat(drop.position))) {
                    bestDistance = d;
                    best = &drop;
                }
            }
        };
        consider(view.gems, false);
        if (!view.bagFull) consider(view.fragments, true);
        return best;
    }

    bool aim(const BotContext& c) {
        const SeenObject* drop = nearby(c);
        if (!drop) return false;
        target_ = drop->object;
        since_ = c.now;
        return true;
    }

    engine::Ref<engine::GameObject> target_;
    double since_ = 0.0;
    std::map<const void*, double> skipped_;
};

}  // namespace

std::unique_ptr<Goal> collectDrops() { return std::make_unique<CollectDrops>(); }

}  // namespace game
