#include "game/bot/money_watch.h"

#include "game/bot/reporter.h"
#include "game/bot/run_tally.h"
#include "game/bot/walker.h"

namespace game {

namespace {

constexpr float kSalePadHalf = 1.6f;  // the sale pad's reach from its centre, and a margin

}  // namespace

void MoneyWatch::notice(BotContext& c) {
    const SceneView& view = c.view;
    if (view.scene != scene_) {
        scene_ = view.scene;
        frames_ = 0;
        lastMoney_ = 0;
        shopLocked_ = view.economy.gemShopLocked;
    }
    // A fresh scene's counter shows its placeholder until the HUD's first frame: the level's money from then on. A
    // counter hidden at the start is a new player's (the tutorial shows it after the first coin): no money yet.
    if (frames_ < 2) {
        frames_ += 1;
        if (view.money >= 0) lastMoney_ = view.money;
        return;
    }
    // Fragments leaving the bag on the sale pad are sold, whatever took the miner there.
    const EconomyView& e = view.economy;
    if (e.hasSale && view.carriedFragments < c.previous.carriedFragments &&
        glm::length(flat(view.playerPosition) - flat(e.salePad)) < kSalePadHalf)
    {
        if (c.tally.level.firstSale < 0.0) c.tally.level.firstSale = c.report.elapsed();
        c.tally.levelMoney.fragmentsSold += c.previous.carriedFragments - view.carriedFragments;
    }
    if (view.money < 0) return;
    const bool unlocked = e.hasGemTrade && shopLocked_ && !e.gemShopLocked;
    shopLocked_ = e.gemShopLocked;
    const int before = lastMoney_, change = view.money - lastMoney_;
    lastMoney_ = view.money;
    noticeChange(c, before, change);
    if (unlocked) {
        c.report.say("gem shop unlocked");
        c.report.progress();
    }
}

void MoneyWatch::noticeChange(BotContext& c, int before, int change) {
    if (change == 0) return;
    const SceneView& view = c.view;
    MoneyTally& level = c.tally.levelMoney;
    const std::string money = "money " + std::to_string(before) + " -> " + std::to_string(view.money);
    c.report.progress();
    c.tally.moneyCurve.emplace_back(c.report.elapsed(), view.money);
    if (change > 0) {
        // A gem token sold takes one off the gem count as its price comes in.
        if (view.gemsShown < c.previous.gemsShown) {
            level.gemsSold += c.previous.gemsShown - view.gemsShown;
            level.fromGems += change;
            c.report.say("gem sold: " + money + ", " + std::to_string(view.gemsShown) + " gem(s) left");
        } else {
            level.fromCoins += change;
            c.report.say("coin: " + money);
        }
        return;
    }
    // Purchases have their own lines.
    if (!c.facts.upgradeBuying.empty()) {
        level.upgrades -= change;
    } else if (c.facts.hiring) {
        level.helper -= change;
    } else if (c.facts.atGemTrade) {
        level.deposits -= change;
        c.tally.level.purchases.push_back({c.report.elapsed(), "gem shop", "", -change});
        c.report.say("paid " + std::to_string(-change) + " into the gem shop: " + money + ", " +
                     std::to_string(view.economy.gemShopMissing) + " missing");
    } else {
        level.otherSpent -= change;
        c.report.say("spent: " + money);
    }
}

}  // namespace game
