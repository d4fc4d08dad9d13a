// Selling: with a full rock bag, between two towers, on the way to the factory for new bombs (the pads stand side
// by side) or once the level's gate shows, the bot walks to the sale pad, over the belt when that is on the way,
// stands there until the bag is empty and the coins have flown in, fetches one left lying, and goes on to the gem
// trade when a visit there is due. Selling what each tower gave keeps the money coming in steadily.
#include <algorithm>
#include <memory>

#include "game/bot/goal.h"
#include "game/bot/economy_visits.h"
#include "game/bot/reporter.h"
#include "game/bot/walker.h"

namespace game {

namespace {

using engine::Vec2;

constexpr double kSaleQuiet = 3.0;     // seconds on the sale pad without a fragment leaving: the sale is over
constexpr double kCoinsSettled = 0.5;  // seconds without a coin in sight that end the wait for them
constexpr double kCoinsWait = 8.0;     // longest wait for the coins
constexpr double kCoinsLie = 3.0;      // seconds after which a coin still lying is fetched
constexpr float kNearPad = 30.f;       // world units from the sale pad within which a tower's yield is sold at once

class Sell final : public Goal {
public:
    std::string doing() const override { return "selling"; }

    int score(const BotContext& c, bool atWork) override {
        if (atWork) return urgency::kErrand;
        const SceneView& view = c.view;
        if (!economyMayStart(c)) return 0;
        const bool forBombs = view.carriedBombs == 0 && view.flyingBombs == 0;
        const bool betweenTowers = c.engagement == Engagement::Walking &&
                                   glm::length(flat(view.economy.salePad) - flat(view.playerPosition)) < kNearPad;
        const bool due = view.economy.hasSale && view.carriedFragments > 0 &&
                         (view.bagFull || view.gateShown || forBombs || betweenTowers);
        return due ? urgency::kSell : 0;
    }

    void begin(BotContext& c) override {
        const SceneView& view = c.view;
        const EconomyView& e = view.economy;
        coins_ = arrived_ = viaBelt_ = false;
        since_ = lastChange_ = c.now;
        if (e.beltShown) {
            // The belt is worth a detour of a few steps: the miner walks twice as fast on it.
            Vec2 p = flat(view.playerPosition), pad = flat(e.salePad);
            Vec2 start = flat(e.beltStart), end = flat(e.beltEnd);
            float beltLength = glm::length(end - start);
            float direct = glm::length(pad - p);
            float over = glm::length(end - p) + beltLength / 2.f + glm::length(pad - start);
            viaBelt_ = beltLength > 1.f && direct > beltLength + 2.f && over < direct + 1.5f;
        }
        c.report.say("going to sell " + std::to_string(view.carriedFragments) + " fragment(s)" +
                     (viaBelt_ ? " over the belt" : ""));
    }

    Step step(BotContext& c) override { return coins_ ? waitForCoins(c) : sell(c); }

private:
    Step sell(BotContext& c) {
        const SceneView& view = c.view;
        const EconomyView& e = view.economy;
        if (viaBelt_) {
            if (c.walker.walkTo(flat(e.beltEnd), 0.8f)) viaBelt_ = false;
            if (c.now - since_ > kEconomyWalk) viaBelt_ = false;
            return Step::Continue;
        }
        if (!arrived_) {
            if (c.now - since_ > kEconomyWalk) {
                c.report.say("gave up walking to the sale area");
                c.facts.economyPausedUntil = c.now + kEconomyPause;
                c.walker.stand();
                return Step::Done;
            }
            if (!c.walker.walkTo(flat(e.salePad), kPadRadius)) return Step::Continue;
            arrived_ = true;
            lastChange_ = c.now;
            c.report.say("selling " + std::to_string(view.carriedFragments) + " fragment(s) at the sale area");
        }
        c.walker.stand();
        if (view.carriedFragments < c.previous.carriedFragments) {
            lastChange_ = c.now;
            c.report.progress();
        }
        if (view.carriedFragments == 0 || c.now - lastChange_ > kSaleQuiet) {
            coins_ = true;
            since_ = lastChange_ = c.now;
        }
        return Step::Continue;
    }

    Step waitForCoins(BotContext& c) {
        const SceneView& view = c.view;
        const EconomyView& e = view.economy;
        // The coins come to a miner standing by the money area; one left lying is fetched.
        if (!e.coins.empty()) lastChange_ = c.now;
        bool settled = c.now - lastChange_ > kCoinsSettled || c.now - since_ > kCoinsWait;
        if (!settled) {
            if (!e.coins.empty() && c.now - since_ > kCoinsLie) {
                Vec2 p = flat(view.playerPosition);
                auto nearest = std::min_element(e.coins.begin(), e.coins.end(), [&](auto& a, auto& b) {
                    return glm::length(flat(a.position) - p) < glm::length(flat(b.position) - p);
                });
                c.walker.walkTo(flat(nearest->position), 0.05f);
            } else {
                c.walker.stand();
            }
            return Step::Continue;
        }
        if (!gemTradeDue(c)) {
            c.walker.stand();
            return Step::Done;
        }
        c.facts.gemTradeNext = true;
        return Step::Done;
    }

    bool coins_ = false, arrived_ = false, viaBelt_ = false;
    double since_ = 0.0, lastChange_ = 0.0;
};

}  // namespace

std::unique_ptr<Goal> sell() { return std::make_unique<Sell>(); }

}  // namespace game
