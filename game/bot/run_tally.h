// RunTally: what the autoplay bot counted over a run, by level and in all: tiles, bombs, loads, pick-ups, what it
// collected, the money earned and spent, the helper's and the animals' share. The summary lines are made from it.
#pragma once

#include <string>
#include <vector>

namespace game {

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

/// A purchase as the bot saw it: when (game seconds since the run began), what and for how much.
struct Purchase {
    double time = 0.0;
    std::string kind;  // "upgrade", "helper", "gem shop"
    std::string what;  // the upgrade ("Bomb"); empty for the others
    int price = 0;
};

/// What one level took and gave, for the run report (run_report.md). Times are game seconds since the run began.
struct LevelRecord {
    std::string scene;
    double start = 0.0, end = 0.0;
    bool finished = false;  // left through its gate (false: the run ended in it)
    int tilesPlayer = 0, tilesHelper = 0, tilesDynamite = 0, tilesPets = 0;
    int bombsLaunched = 0, bombsInTheAir = 0, bombsLanded = 0, factoryTrips = 0;
    int fragmentsCollected = 0, fragmentsSold = 0, fragmentsLost = 0;
    int earnedFragments = 0, earnedPets = 0, earnedGems = 0;
    int spentUpgrades = 0, spentHelper = 0, spentGemShop = 0;
    std::vector<Purchase> purchases;
    double firstTile = -1.0, firstSale = -1.0, firstUpgrade = -1.0;  // -1: none
    double longestNothingGained = 0.0;
    int frames = 0, idleFrames = 0;  // frames played, and those the miner stood still in
    std::vector<std::string> animals;  // freed in the level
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


    /// The levels played before, the one being played, and the money shown over the run (time, money).
    std::vector<LevelRecord> levels;
    LevelRecord level;
    std::vector<std::pair<double, int>> moneyCurve;

    BombTally bombs() const;
    MoneyTally money() const;
    /// A level opens at `time` (game seconds since the run began).
    void startLevel(const std::string& scene, double time);
    /// The level ends at `time`, through its gate or with the run: its tallies join the run's.
    void endLevel(double time, bool finished);
    /// The level being played as it stands now, with the figures its tallies hold.
    LevelRecord levelSoFar(double time) const;
    /// The summary lines, after `seconds` of game time in `frames` frames.
    std::vector<std::string> summary(double seconds, long long frames) const;

private:
    /// The run's counters when the level opened.
    int loadsAtStart_ = 0, collectedAtStart_ = 0, petMoneyAtStart_ = 0;
};

}  // namespace game
