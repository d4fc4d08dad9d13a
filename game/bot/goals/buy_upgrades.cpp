// Buying upgrades: when the money shown has grown since the last visit and reaches the cheapest price the panel
// showed then (and is not being saved for the helper, nor the level's final tower open),
// the bot walks onto the upgrade area, and while the panel shows presses each purchase it can pay for, one at a
// time so the panel shows the first; a press that takes nothing means that upgrade is at its cap.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/input.h"
#include "game/bot/goal.h"
#include "game/bot/run_tally.h"
#include "game/bot/walker.h"

namespace game {

namespace {

constexpr double kClickPause = 0.5;   // seconds between two purchases, so the panel shows the first
constexpr double kClickTaken = 2.0;   // seconds for a press to show on the money
constexpr double kPanelWait = 30.0;   // seconds for the panel to open before the visit is given up

class BuyUpgrades final : public Goal {
public:
    std::string doing() const override { return "buying upgrades"; }

    void newLevel(BotContext& c) override {
        c.facts.upgradeBuying.clear();
        moneyAtVisit_ = cheapestSeen_ = 0;
    }

    int score(const BotContext& c, bool atWork) override {
        if (atWork) return urgency::kErrand;
        const SceneView& view = c.view;
        const HelperView& h = view.helper;
        // The helper is locked and its price not yet covered: upgrades wait, so the money can grow to it; but not
        // the level's first upgrade, which pays back at once.
        const bool savingForHelper = c.tally.level.firstUpgrade >= 0.0 && h.present && h.locked &&
                                     !c.facts.helperGaveUp && h.price > view.money;
        // Upgrades end with the level: once its final tower is open one no longer pays back.
        const bool levelEnding = view.finalTower() && view.ordinaryTowersDown();
        const bool wanted = !levelEnding && view.hasUpgradeArea && view.money > moneyAtVisit_ &&
                            view.money >= cheapestSeen_ && !savingForHelper;
        return wanted && c.engagement != Engagement::Loading ? urgency::kUpgrade : 0;
    }

    void begin(BotContext& c) override {
        since_ = c.now;
        refused_.clear();
    }

    Step step(BotContext& c) override {
        const SceneView& view = c.view;
        BotFacts& f = c.facts;
        if (!view.upgradePanelShown) {
            if (c.now - since_ > kPanelWait) {  // the panel never opened
                c.walker.walkTo(flat(view.upgradeArea), 0.3f);
                return leave(c);
            }
            c.walker.walkTo(flat(view.upgradeArea), 0.3f);
            return Step::Continue;
        }
        c.walker.stand();
        if (c.now - lastClick_ < kClickPause) return Step::Continue;
        if (!f.upgradeBuying.empty()) {
            if (c.now - lastClick_ < kClickTaken) return Step::Continue;
            refused_.push_back(f.upgradeBuying);  // the click took nothing: that upgrade is at its cap
            f.upgradeBuying.clear();
        }
        auto button = std::find_if(view.upgradeButtons.begin(), view.upgradeButtons.end(), [&](const UpgradeButtonView& b) {
            return std::find(refused_.begin(), refused_.end(), b.upgrade) == refused_.end();
        });
        if (button == view.upgradeButtons.end()) return leave(c);  // nothing more it can pay for
        f.upgradeBuying = button->upgrade;
        f.upgradePrice = button->price;
        f.moneyBeforeUpgrade = view.money;
        lastClick_ = c.now;
        c.input.click(button->center.x, button->center.y);
        return Step::Continue;
    }

private:
    Step leave(BotContext& c) {
        moneyAtVisit_ = std::max(0, c.view.money);
        if (c.view.upgradePanelShown) cheapestSeen_ = std::max(0, c.view.cheapestUpgrade);
        c.facts.upgradeBuying.clear();
        return Step::Done;
    }

    int moneyAtVisit_ = 0;
    int cheapestSeen_ = 0;  // the lowest price the panel showed at the last visit: no visit before the money has it
    double since_ = 0.0;
    double lastClick_ = -1e9;
    std::vector<std::string> refused_;  // clicked this visit and nothing was taken (at its cap)
};

}  // namespace

std::unique_ptr<Goal> buyUpgrades() { return std::make_unique<BuyUpgrades>(); }

}  // namespace game
