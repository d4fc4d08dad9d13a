// RunTally: what the autoplay bot counted over a run, by level and in all: tiles, bombs, loads, pick-ups, what it
// collected, the money earned and spent, the helper's and the animals' share. The summary lines are made from it.
#pragma once

#include <string>
#include <vector>

/// What the bombs did, over one level or the whole run.
struct BombTally {
    int bombsThrown = 0;  // that left the miner's bag
    int bombsFlown = 0;   // ball bombs seen in the air: a power-up bomb's sub-bombs count one each
    int tileHits = 0;     // bursts where a bomb touched a tile
    int groundPops = 0;   // bombs that came down on the ground
    int bombsLost = 0;    // gone without touching a tile or coming down: left in the air or on a tower
    double longestQuiet = 0.0;  // longest stretch of game time without a tile broken, seconds
    void add(const BombTally& other);
    std::string text() const;
};

/// Money earned and spent, over one level or the whole run.
struct MoneyTally {
    int fromCoins = 0;               // what the coins picked up were worth
    int gemsSold = 0, fromGems = 0;  // gem tokens sold and what they brought
    int upgrades = 0, helper = 0, deposits = 0, otherSpent = 0;
    int fragmentsSold = 0;
    void add(const MoneyTally& other);
    std::string text() const;
};

struct RunTally {
    int levelsChanged = 0;
    int tilesBroken = 0;
    int loads = 0;
    int pickups = 0;
    int fragmentsCollected = 0, gemsCollected = 0;
    int upgradesBought = 0;
    /// The level being played, and the levels before it.
    BombTally levelBombs, earlierBombs;
    MoneyTally levelMoney, earlierMoney;
    int hires = 0, helperTiles = 0, helperLevelTiles = 0;
    int animalsFreed = 0;
    int petFragmentsSold = 0, petLevelSold = 0, petMoney = 0;

    BombTally bombs() const;
    MoneyTally money() const;
    /// The level ended: its tallies join the run's.
    void endLevel();
    /// The summary lines, after `seconds` of game time in `frames` frames.
    std::vector<std::string> summary(double seconds, long long frames) const;
};
