// What the autoplay bot knows and does about the animals: it sees the caged animal of a level (a root tagged Pet
// whose cage shows), walks into it to free it, and follows the fragments the pet at work carries until they are
// sold, counting the money they bring.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"

/// The bot's side of the animals over a run.
struct PetPlay {
    /// Walking to the caged animal now.
    bool freeing = false;
    double freeingSince = 0.0;
    /// Gave up freeing in this level (it could not be reached).
    bool gaveUp = false;
    engine::Ref<engine::GameObject> target;
    int freed = 0;
    /// The fragments seen in an animal's bag, with their prices, until they are sold (destroyed).
    std::map<const void*, std::pair<engine::Ref<engine::GameObject>, int>> carried;
    int fragmentsSold = 0;
    int moneyFromSales = 0;
    int levelSold = 0;
    std::string levelScene;
    /// The coins lying now, and those that came from the pet's fragments, with their values, until picked up.
    std::map<const void*, engine::Ref<engine::GameObject>> coins;
    std::map<const void*, std::pair<engine::Ref<engine::GameObject>, int>> petCoins;
    int moneyCredited = 0;
};
