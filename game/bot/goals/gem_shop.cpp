// The gem trade: once the gem shop is open the bot sells the gems it holds there; while the shop is locked it pays
// in what a finished level leaves over (the level change takes the bomb and belt levels back anyway, and the shop
// stays open for good once paid for).
#include <memory>

#include "game/bot/economy_visits.h"
#include "game/bot/goal.h"
#include "game/bot/reporter.h"
#include "game/bot/walker.h"

namespace game {

namespace {

constexpr double kTradeQuiet = 2.5;     // seconds at the gem trade without a payment or a sale: done there

class GemShop final : public Goal {
public:
    std::string doing() const override { return "at the gem trade"; }

    void newLevel(BotContext& c) override { c.facts.atGemTrade = c.facts.gemTradeNext = false; }

    int score(const BotContext& c, bool atWork) override {
        if (atWork || c.facts.gemTradeNext) return urgency::kErrand;
        return c.view.gateShown && economyMayStart(c) && gemTradeDue(c) ? urgency::kGemShop : 0;
    }

    void begin(BotContext& c) override {
        since_ = lastChange_ = c.now;
        arrived_ = false;
        c.facts.atGemTrade = true;
        if (c.facts.gemTradeNext) c.facts.gemTradeNext = false;  // straight on from the sale: no new line
        else c.report.say("going to the gem trade");
    }

    Step step(BotContext& c) override {
        const SceneView& view = c.view;
        const EconomyView& e = view.economy;
        if (!arrived_) {
            if (c.now - since_ > kEconomyWalk) {
                c.report.say("gave up walking to the gem trade");
                c.facts.economyPausedUntil = c.now + kEconomyPause;
                return leave(c);
            }
            if (!c.walker.walkTo(flat(e.gemTradePad), kPadRadius)) return Step::Continue;
            arrived_ = true;
            lastChange_ = c.now;
            c.report.say(e.gemShopLocked ? "at the gem shop: " + std::to_string(e.gemShopMissing) + " missing, money " +
                                               std::to_string(view.money)
                                         : "at the gem trade: selling " + std::to_string(view.gemsShown) + " gem(s)");
        }
        c.walker.stand();
        if (view.money != c.previous.money || view.gemsShown != c.previous.gemsShown) lastChange_ = c.now;
        bool finished = !e.gemShopLocked && view.gemsShown == 0 && view.money == c.previous.money;
        if (finished || c.now - lastChange_ > kTradeQuiet) {
            c.facts.moneyAtGemTrade = view.money;
            return leave(c);
        }
        return Step::Continue;
    }

private:
    Step leave(BotContext& c) {
        c.facts.atGemTrade = false;
        c.walker.stand();
        return Step::Done;
    }

    bool arrived_ = false;
    double since_ = 0.0, lastChange_ = 0.0;
};

}  // namespace

std::unique_ptr<Goal> gemShop() { return std::make_unique<GemShop>(); }

}  // namespace game
