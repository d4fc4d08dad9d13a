// The rules both visits of the economy follow (goals/sell.cpp, goals/gem_shop.cpp): when one may start, and how
// long the walk to its pad may take.
#pragma once

#include "game/bot/goal.h"

namespace game {

inline constexpr float kPadRadius = 0.4f;      // how close to a pad's centre the miner stands (the pads are 2.6-3 wide)
inline constexpr double kEconomyWalk = 30.0;   // seconds to reach a pad before the visit is given up
inline constexpr double kEconomyPause = 20.0;  // after a visit given up, seconds before the next visit to a pad

/// Not after a walk to a pad was given up, nor while bombs are on their way from a tower, nor in the middle of a
/// load at the factory.
inline bool economyMayStart(const BotContext& c) {
    if (c.now < c.facts.economyPausedUntil) return false;
    const bool bombsOut = c.view.carriedBombs > 0 || c.view.flyingBombs > 0;
    if (c.engagement == Engagement::Mining && bombsOut) return false;
    return !(c.engagement == Engagement::Loading && c.view.carriedBombs > 0);
}

/// A visit to the gem trade is due: gems to sell once the shop is open; while it is locked, money to pay in once
/// the level is done and the money changed since the last visit.
inline bool gemTradeDue(const BotContext& c) {
    const EconomyView& e = c.view.economy;
    if (!e.hasGemTrade) return false;
    if (!e.gemShopLocked) return c.view.gemsShown > 0;
    return c.view.gateShown && c.view.money > 0 && c.view.money != c.facts.moneyAtGemTrade;
}

}  // namespace game
