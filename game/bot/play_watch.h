// PlayWatch: what the autoplay bot notices as a player would and says in one line each: a level opening, a tile
// broken, a tower mined, the final tower open, bombs thrown and what they did, fragments and gems collected, an
// upgrade bought, a pick-up taken, the gate shown, and the level's tallies when it ends. It counts into the run's
// tally; the money (money_watch.h) and the pet's sales (pet_sales.h) have watchers of their own.
#pragma once

#include <vector>

#include "game/bot/goal.h"
#include "game/bot/money_watch.h"
#include "game/bot/pet_sales.h"

namespace game {

class PlayWatch {
public:
    /// A level opened (after `endLevel` of the one before, if any): its first line and a fresh count.
    void newLevel(BotContext& c);
    /// The level ends: what it took and what the money did.
    void endLevel(BotContext& c);
    /// A frame of the level: what changed since the one before.
    void notice(BotContext& c);
    /// A frame after a level's first: what the pet at work sold and the coins of it picked up.
    void noticePetSales(BotContext& c) { petSales_.notice(c); }

private:
    void noticeTiles(BotContext& c);
    void noticeBombs(BotContext& c);
    void noticeCollecting(BotContext& c);
    void noticePickups(BotContext& c);
    void tileBroken(BotContext& c, const TowerView& tower);
    /// Counts the tile to the helper when it was the helper's; true if so.
    bool countHelperBreak(BotContext& c, const TowerView& tower);

    std::string scene_;
    double levelStart_ = 0.0;
    double lastBreak_ = 0.0;
    bool finalOpenSaid_ = false, gateSaid_ = false;
    /// Bombs in the air as last seen, with whether they have touched anything.
    struct Flight {
        SeenObject bomb;
        bool touched = false;
    };
    std::vector<Flight> flights_;
    int burstFragments_ = 0, burstGems_ = 0;
    double lastCollect_ = 0.0;
    MoneyWatch money_;
    PetSales petSales_;
};

}  // namespace game
