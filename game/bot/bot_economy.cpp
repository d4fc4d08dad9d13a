// The bot's economy, as a person plays it: with a full rock bag (or once the level's towers are all down) it walks
// to the sale pad, over the belt when that is on the way, stands there until the bag is empty and the coins have
// flown in, then buys upgrades (the upgrade visit in autoplay_bot.cpp follows the money). At the gem trade it sells
// the gems it holds once the gem shop is open, and pays in what a finished level leaves over while the shop is
// locked: the level change takes the bomb and belt levels back anyway, the shop stays open for good.
//
// Every change of the money on the HUD is a line ("coin: money 25 -> 30"), so a log shows every credit; each level
// and the summary say what was earned and spent.
#include <algorithm>
#include <cstdio>

#include "game/bot/autoplay_bot.h"

namespace {

using engine::Vec2;

Vec2 flat(engine::Vec3 v) { return {v.x, v.z}; }

constexpr float kPadRadius = 0.4f;        // how close to a pad's centre the miner stands (the pads are 2.6-3 wide)
constexpr float kSalePadHalf = 1.6f;      // the sale pad's reach from its centre, and a margin
constexpr double kSaleQuiet = 3.0;        // seconds on the sale pad without a fragment leaving: the sale is over
constexpr double kCoinsSettled = 1.0;     // seconds without a coin in sight that end the wait for them
constexpr double kCoinsWait = 8.0;        // longest wait for the coins
constexpr double kTradeQuiet = 2.5;       // seconds at the gem trade without a payment or a sale: done there
constexpr double kEconomyWalk = 30.0;     // seconds to reach a pad before the round is given up
constexpr double kEconomyPause = 20.0;    // after a round given up, seconds before the next

}  // namespace

bool AutoplayBot::startEconomy(const SceneView& view) {
    const EconomyView& e = view.economy;
    if (now_ < economyPauseUntil_) return false;
    // Not while bombs are on their way from this tower, nor in the middle of a load at the factory.
    if (goal_ == Goal::Tower && phase_ != TowerPhase::Approach && (view.carriedBombs > 0 || view.flyingBombs > 0))
        return false;
    if (goal_ == Goal::Factory && view.carriedBombs > 0) return false;
    const bool levelDone = view.gateShown;
    const bool sell = e.hasSale && view.carriedFragments > 0 && (view.bagFull || levelDone);
    const bool trade = e.hasGemTrade && levelDone &&
                       (e.gemShopLocked ? view.money > 0 && view.money != moneyAtTrade_ : view.gemsShown > 0);
    if (!sell && !trade) return false;
    goal_ = Goal::Economy;
    economyPhase_ = sell ? EconomyPhase::Sell : EconomyPhase::GemTrade;
    economySince_ = lastEconomyChange_ = now_;
    economyArrived_ = false;
    viaBelt_ = false;
    if (sell && e.beltShown) {
        // The belt is worth a detour of a few steps: the miner walks twice as fast on it.
        Vec2 p = flat(view.playerPosition), pad = flat(e.salePad);
        Vec2 start = flat(e.beltStart), end = flat(e.beltEnd);
        float beltLength = glm::length(end - start);
        float direct = glm::length(pad - p);
        float over = glm::length(end - p) + beltLength / 2.f + glm::length(pad - start);
        viaBelt_ = beltLength > 1.f && direct > beltLength + 2.f && over < direct + 1.5f;
    }
    say(sell ? "going to sell " + std::to_string(view.carriedFragments) + " fragment(s)" +
                   (viaBelt_ ? " over the belt" : "")
             : std::string("going to the gem trade"));
    playEconomy(view);
    return true;
}

void AutoplayBot::playEconomy(const SceneView& view) {
    const EconomyView& e = view.economy;
    auto done = [&] {
        goal_ = Goal::None;
        stand();
    };
    auto arrive = [&](engine::Vec3 pad, const std::string& line) {
        if (economyArrived_) return true;
        if (now_ - economySince_ > kEconomyWalk) {
            say("gave up walking to the " + std::string(economyPhase_ == EconomyPhase::GemTrade ? "gem trade" : "sale area"));
            economyPauseUntil_ = now_ + kEconomyPause;
            done();
            return false;
        }
        if (!walkTo(view, flat(pad), kPadRadius)) return false;
        economyArrived_ = true;
        lastEconomyChange_ = now_;
        say(line);
        return true;
    };
    auto gemTradeDue = [&] {
        if (!e.hasGemTrade) return false;
        if (!e.gemShopLocked) return view.gemsShown > 0;
        return view.gateShown && view.money > 0 && view.money != moneyAtTrade_;
    };

    switch (economyPhase_) {
        case EconomyPhase::Sell: {
            if (viaBelt_) {
                if (walkTo(view, flat(e.beltEnd), 0.8f)) viaBelt_ = false;
                if (now_ - economySince_ > kEconomyWalk) viaBelt_ = false;
                return;
            }
            if (!arrive(e.salePad, "selling " + std::to_string(view.carriedFragments) + " fragment(s) at the sale area"))
                return;
            stand();
            if (view.carriedFragments < previous_.carriedFragments) {
                lastEconomyChange_ = now_;
                progress();
            }
            if (view.carriedFragments == 0 || now_ - lastEconomyChange_ > kSaleQuiet) {
                economyPhase_ = EconomyPhase::Coins;
                economySince_ = lastEconomyChange_ = now_;
            }
            return;
        }
        case EconomyPhase::Coins: {
            // The coins come to a miner standing by the money area; one left lying is fetched.
            if (!e.coins.empty()) lastEconomyChange_ = now_;
            bool settled = now_ - lastEconomyChange_ > kCoinsSettled || now_ - economySince_ > kCoinsWait;
            if (!settled) {
                if (!e.coins.empty() && now_ - economySince_ > 3.0) {
                    Vec2 p = flat(view.playerPosition);
                    auto nearest = std::min_element(e.coins.begin(), e.coins.end(), [&](auto& a, auto& b) {
                        return glm::length(flat(a) - p) < glm::length(flat(b) - p);
                    });
                    walkTo(view, flat(*nearest), 0.05f);
                } else {
                    stand();
                }
                return;
            }
            if (!gemTradeDue()) {
                done();
                return;
            }
            economyPhase_ = EconomyPhase::GemTrade;
            economySince_ = lastEconomyChange_ = now_;
            economyArrived_ = false;
            return;
        }
        case EconomyPhase::GemTrade: {
            if (!arrive(e.gemTradePad, e.gemShopLocked ? "at the gem shop: " + std::to_string(e.gemShopMissing) +
                                                             " missing, money " + std::to_string(view.money)
                                                       : "at the gem trade: selling " +
                                                             std::to_string(view.gemsShown) + " gem(s)"))
                return;
            stand();
            if (view.money != previous_.money || view.gemsShown != previous_.gemsShown) lastEconomyChange_ = now_;
            bool finished = !e.gemShopLocked && view.gemsShown == 0 && view.money == previous_.money;
            if (finished || now_ - lastEconomyChange_ > kTradeQuiet) {
                moneyAtTrade_ = view.money;
                done();
            }
            return;
        }
    }
}

// --- what the money did ---------------------------------------------------------------------------------------

void AutoplayBot::noticeMoney(const SceneView& view) {
    if (view.scene != moneyScene_) {
        moneyScene_ = view.scene;
        moneyFrames_ = 0;
        lastMoney_ = 0;
        shopLocked_ = view.economy.gemShopLocked;
    }
    // A fresh scene's counter shows its placeholder until the HUD's first frame: the level's money from then on. A
    // counter hidden at the start is a new player's (the tutorial shows it after the first coin): no money yet.
    if (moneyFrames_ < 2) {
        moneyFrames_ += 1;
        if (view.money >= 0) lastMoney_ = view.money;
        return;
    }
    // Fragments leaving the bag on the sale pad are sold, whatever took the miner there.
    const EconomyView& e = view.economy;
    if (e.hasSale && view.carriedFragments < previous_.carriedFragments &&
        glm::length(flat(view.playerPosition) - flat(e.salePad)) < kSalePadHalf)
        levelMoney_.fragmentsSold += previous_.carriedFragments - view.carriedFragments;
    if (view.money < 0) return;
    const bool unlocked = view.economy.hasGemTrade && shopLocked_ && !view.economy.gemShopLocked;
    shopLocked_ = view.economy.gemShopLocked;
    const int before = lastMoney_, change = view.money - lastMoney_;
    lastMoney_ = view.money;
    noticeMoneyChange(view, before, change);
    if (unlocked) {
        say("gem shop unlocked");
        progress();
    }
}

void AutoplayBot::noticeMoneyChange(const SceneView& view, int before, int change) {
    if (change == 0) return;
    const std::string money = "money " + std::to_string(before) + " -> " + std::to_string(view.money);
    progress();
    if (change > 0) {
        // A gem token sold takes one off the gem count as its price comes in.
        if (view.gemsShown < previous_.gemsShown) {
            levelMoney_.gemsSold += previous_.gemsShown - view.gemsShown;
            levelMoney_.fromGems += change;
            say("gem sold: " + money + ", " + std::to_string(view.gemsShown) + " gem(s) left");
        } else {
            levelMoney_.fromCoins += change;
            say("coin: " + money);
        }
        return;
    }
    // Purchases have their own lines.
    if (!buying_.empty()) {
        levelMoney_.upgrades -= change;
    } else if (helper_.buying) {
        levelMoney_.helper -= change;
    } else if (goal_ == Goal::Economy && economyPhase_ == EconomyPhase::GemTrade) {
        levelMoney_.deposits -= change;
        say("paid " + std::to_string(-change) + " into the gem shop: " + money + ", " +
            std::to_string(view.economy.gemShopMissing) + " missing");
    } else {
        levelMoney_.otherSpent -= change;
        say("spent: " + money);
    }
}

void AutoplayBot::endLevelMoney() {
    say("level " + scene_ + " money: " + levelMoney_.text());
    totalMoney_.add(levelMoney_);
    levelMoney_ = MoneyTally{};
}

AutoplayBot::MoneyTally AutoplayBot::totalMoney() const {
    MoneyTally all = totalMoney_;
    all.add(levelMoney_);
    return all;
}

void AutoplayBot::MoneyTally::add(const MoneyTally& other) {
    fromCoins += other.fromCoins;
    gemsSold += other.gemsSold;
    fromGems += other.fromGems;
    upgrades += other.upgrades;
    deposits += other.deposits;
    helper += other.helper;
    otherSpent += other.otherSpent;
    fragmentsSold += other.fragmentsSold;
}

std::string AutoplayBot::MoneyTally::text() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "earned %d (%d fragment(s) sold, coins %d, %d gem(s) sold for %d), spent %d "
                  "(upgrades %d, helper %d, gem shop %d, other %d)",
                  fromCoins + fromGems, fragmentsSold, fromCoins, gemsSold, fromGems,
                  upgrades + helper + deposits + otherSpent, upgrades, helper, deposits, otherSpent);
    return line;
}
