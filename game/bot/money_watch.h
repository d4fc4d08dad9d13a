// MoneyWatch: every change of the money on the HUD as a line ("coin: money 25 -> 30", "gem sold: ...", "paid 20
// into the gem shop: ..."), put down to what caused it (a coin, a gem sold, an upgrade, the helper, the gem shop),
// and the fragments that left the bag on the sale pad; all of it counted into the level's money tally.
#pragma once

#include <string>

#include "game/bot/goal.h"

namespace game {

class MoneyWatch {
public:
    void notice(BotContext& c);

private:
    void noticeChange(BotContext& c, int before, int change);

    std::string scene_;
    int frames_ = 0;
    int lastMoney_ = -1;
    bool shopLocked_ = false;
};

}  // namespace game
