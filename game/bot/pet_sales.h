// PetSales: follows the fragments on the backs of the animals until they are sold (gone from the bag and from the
// level), marks the coin that appeared for each at the money area as the pet's, and when such a coin is picked up
// reads what it brought off the money counter (a player cannot see a coin's value before).
#pragma once

#include <map>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "game/bot/goal.h"

namespace game {

class PetSales {
public:
    void notice(BotContext& c);
    /// A new level: what the last one's animals carried and its coins went with it.
    void newLevel();

private:
    std::map<const void*, engine::Ref<engine::GameObject>> carried_, coins_, petCoins_;
};

}  // namespace game
