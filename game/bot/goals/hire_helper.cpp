// Hiring the helper worker: when its price sign shows and the money covers the price, the bot walks into the
// helper, and presses the purchase button once the panel offers it.
#include <memory>

#include "engine/ui/input.h"
#include "game/bot/goal.h"
#include "game/bot/reporter.h"
#include "game/bot/run_tally.h"
#include "game/bot/walker.h"

namespace game {

namespace {

constexpr float kHelperReach = 0.8f;    // from the helper's centre: well inside its trigger
constexpr double kGiveUpBuying = 30.0;  // seconds without the panel offering its button
constexpr double kClickSettle = 1.0;    // seconds for a press to show on the money and the sign

class HireHelper final : public Goal {
public:
    std::string doing() const override { return "hiring the helper"; }

    void newLevel(BotContext& c) override { c.facts.hiring = c.facts.helperGaveUp = false; }

    int score(const BotContext& c, bool) override {
        if (c.facts.hiring) return urgency::kHire;
        const HelperView& h = c.view.helper;
        const bool free = c.engagement == Engagement::Idle || c.engagement == Engagement::Walking ||
                          c.engagement == Engagement::Mining || c.engagement == Engagement::Fetching;
        // The level's first upgrade comes first: it pays back at once, the helper over the level.
        const bool upgradeFirst = c.view.hasUpgradeArea && c.tally.level.firstUpgrade < 0.0;
        if (!free || c.view.gateShown || c.facts.helperGaveUp || !h.present || !h.locked || h.price < 0 ||
            c.view.money < h.price || upgradeFirst)
            return 0;
        return urgency::kHire;
    }

    void begin(BotContext& c) override {
        if (c.facts.hiring) return;
        c.facts.hiring = true;
        since_ = c.now;
        clickedAt_ = -1.0;
        c.report.say("going to hire the helper for " + std::to_string(c.view.helper.price) + " (money " +
                     std::to_string(c.view.money) + ")");
    }

    Step step(BotContext& c) override {
        const HelperView& h = c.view.helper;
        if (clickedAt_ >= 0.0) {
            c.walker.stand();
            if (!h.locked && c.view.money < moneyBefore_) {
                c.tally.hires += 1;
                c.tally.level.purchases.push_back({c.report.elapsed(), "helper", "", moneyBefore_ - c.view.money});
                c.facts.hiring = false;
                c.report.say("hired the helper for " + priceShown_ + ": money " + std::to_string(moneyBefore_) +
                             " -> " + std::to_string(c.view.money));
                c.report.progress();
                return Step::Pass;
            }
            if (c.now - clickedAt_ > kClickSettle) clickedAt_ = -1.0;  // the press did not take: look again
            return Step::Continue;
        }
        if (c.now - since_ > kGiveUpBuying || !h.locked) {
            c.facts.hiring = false;
            c.facts.helperGaveUp = h.locked;
            if (h.locked) c.report.say("gave up hiring the helper: the panel offered no purchase");
            return Step::Pass;
        }
        if (h.panelShown && h.buttonPressable) {
            c.walker.stand();
            moneyBefore_ = c.view.money;
            priceShown_ = h.price >= 0 ? std::to_string(h.price) : "?";
            clickedAt_ = c.now;
            c.input.click(h.buttonCenter.x, h.buttonCenter.y);
            return Step::Continue;
        }
        c.walker.walkTo(flat(h.position), kHelperReach);
        return Step::Continue;
    }

private:
    double since_ = 0.0, clickedAt_ = -1.0;
    int moneyBefore_ = -1;
    std::string priceShown_;
};

}  // namespace

std::unique_ptr<Goal> hireHelper() { return std::make_unique<HireHelper>(); }

}  // namespace game
