// Freeing an animal: the level's caged animal is walked into, which opens its cage; from then on it works.
#include <memory>

#include "game/bot/goal.h"
#include "game/bot/reporter.h"
#include "game/bot/run_tally.h"
#include "game/bot/walker.h"

namespace game {

namespace {

constexpr double kGiveUpFreeing = 40.0;  // seconds to reach the cage

class FreeAnimal final : public Goal {
public:
    std::string doing() const override { return "freeing an animal"; }
    /// On the way to a cage: the helper may be hired first, and the walk goes on after.
    Engagement engagement() const override { return Engagement::Idle; }

    void newLevel(BotContext&) override {
        freeing_ = gaveUp_ = false;
        target_ = nullptr;
    }

    int score(const BotContext& c, bool) override {
        if (freeing_) return urgency::kFree;
        const bool free = c.engagement == Engagement::Idle || c.engagement == Engagement::Walking;
        if (!free || gaveUp_ || c.view.gateShown || !c.view.animals.caged()) return 0;
        return urgency::kFree;
    }

    void begin(BotContext& c) override {
        if (freeing_) return;
        const AnimalView* animal = c.view.animals.caged();
        freeing_ = true;
        since_ = c.now;
        target_ = animal->object;
        name_ = animal->name;
        c.report.say("going to free the " + name_);
    }

    Step step(BotContext& c) override {
        const AnimalView* animal = nullptr;
        for (const AnimalView& a : c.view.animals.animals)
            if (a.object == target_) animal = &a;
        if (!animal || !animal->caged) {
            freeing_ = false;
            if (target_) {
                c.tally.animalsFreed += 1;
                c.tally.level.animals.push_back(name_);
                c.report.say("freed the " + name_);
                c.report.progress();
            }
            return Step::Pass;
        }
        if (c.now - since_ > kGiveUpFreeing) {
            freeing_ = false;
            gaveUp_ = true;
            c.report.say("gave up freeing the " + name_);
            return Step::Pass;
        }
        c.walker.walkTo(flat(animal->position), 0.3f);
        return Step::Continue;
    }

private:
    bool freeing_ = false, gaveUp_ = false;
    double since_ = 0.0;
    engine::Ref<engine::GameObject> target_;
    std::string name_;
};

}  // namespace

std::unique_ptr<Goal> freeAnimal() { return std::make_unique<FreeAnimal>(); }

}  // namespace game
