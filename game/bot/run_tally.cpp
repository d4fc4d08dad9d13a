/*
 * Keeps a run's counts at two scales. Bombs and money are tallied for the current level and for
 * the earlier ones, and added together on demand; loads, collected fragments and pet money run on
 * over the whole run, with their values at the level's start remembered so that a level's share is
 * a difference. startLevel() opens a level, levelSoFar() reads it at any time, and endLevel()
 * files it and clears its tallies.
 */
#include "game/bot/run_tally.h"

#include <algorithm>
#include <cstdio>

namespace game {

void BombTally::add(const BombTally& other) {
    bombsThrown += other.bombsThrown;
    bombsFlown += other.bombsFlown;
    tileHits += other.tileHits;
    groundPops += other.groundPops;
    bombsLost += other.bombsLost;
    // The one figure that is not a sum: stretches of 12 s and 8 s give 12, not 20.
    longestQuiet = std::max(longestQuiet, other.longestQuiet);
}

std::string BombTally::text() const {
    char line[256];
    // With no bomb thrown the ratio prints as 0.00 instead of dividing by zero; 3 contacts from 2
    // bombs print 1.50.
    std::snprintf(line, sizeof line,
                  "%d thrown, %d in the air (sub-bombs each), %d tile contacts (%.2f per bomb thrown), "
                  "%d came down on the ground, %d left without touching anything; "
                  "longest stretch with no tile broken %.1f s",
                  bombsThrown, bombsFlown, tileHits, bombsThrown > 0 ? double(tileHits) / bombsThrown : 0.0,
                  groundPops, bombsLost, longestQuiet);
    return line;
}

void MoneyTally::add(const MoneyTally& other) {
    fromCoins += other.fromCoins;
    gemsSold += other.gemsSold;
    fromGems += other.fromGems;
    upgrades += other.upgrades;
    deposits += other.deposits;
    helper += other.helper;
    otherSpent += other.otherSpent;
    fragmentsSold += other.fragmentsSold;
}

std::string MoneyTally::text() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "earned %d (%d fragment(s) sold, coins %d, %d gem(s) sold for %d), spent %d "
                  "(upgrades %d, helper %d, gem shop %d, other %d)",
                  fromCoins + fromGems, fragmentsSold, fromCoins, gemsSold, fromGems,
                  upgrades + helper + deposits + otherSpent, upgrades, helper, deposits, otherSpent);
    return line;
}

namespace {

// A tally over the whole run: the levels before and the one being played.
template <typename Tally>
Tally tallyOfRun(const Tally& earlier, const Tally& level) {
    Tally all = earlier;
    all.add(level);
    return all;
}

// At a level's end its tally joins the earlier levels' and starts again for the next.
template <typename Tally>
void closeLevelTally(Tally& earlier, Tally& level) {
    // The order matters: clearing the level's tally first would lose its counts.
    earlier.add(level);
    level = Tally{};
}

}  // namespace

BombTally RunTally::bombs() const { return tallyOfRun(earlierBombs, levelBombs); }

MoneyTally RunTally::money() const { return tallyOfRun(earlierMoney, levelMoney); }

void RunTally::startLevel(const std::string& scene, double time) {
    // The level's bomb and money tallies are not cleared here but in endLevel(), so a level opened
    // without ending the one before would inherit its counts.
    level = LevelRecord{};
    level.scene = scene;
    level.start = level.end = time;
    loadsAtStart_ = loads;
    collectedAtStart_ = fragmentsCollected;
    petMoneyAtStart_ = petMoney;
}

LevelRecord RunTally::levelSoFar(double time) const {
    // Works on a copy, so it can be called in mid-level. Tiles, purchases and first moments are
    // already in the record; the rest is filled in from the tallies and the run's counters.
    LevelRecord r = level;
    r.end = time;
    r.bombsLaunched = levelBombs.bombsThrown;
    r.bombsInTheAir = levelBombs.bombsFlown;
    // With 7 loads at the start of the level and 12 now, the level had 5.
    r.factoryTrips = loads - loadsAtStart_;
    r.fragmentsCollected = fragmentsCollected - collectedAtStart_;
    r.fragmentsSold = levelMoney.fragmentsSold;
    r.earnedPets = petMoney - petMoneyAtStart_;
    // The pets' money is taken out of the coins so it is not counted twice: 300 from coins with 50
    // from pets leaves 250 for fragments.
    r.earnedFragments = levelMoney.fromCoins - r.earnedPets;
    r.earnedGems = levelMoney.fromGems;
    r.spentUpgrades = levelMoney.upgrades;
    r.spentHelper = levelMoney.helper;
    r.spentGemShop = levelMoney.deposits;
    return r;
}

void RunTally::endLevel(double time, bool finished) {
    // The record must be taken before the tallies are closed below, since levelSoFar() reads them.
    levels.push_back(levelSoFar(time));
    levels.back().finished = finished;
    closeLevelTally(earlierBombs, levelBombs);
    closeLevelTally(earlierMoney, levelMoney);
}

std::vector<std::string> RunTally::summary(double seconds, long long frames) const {
    char line[320];
    std::snprintf(line, sizeof line,
                  "summary: %d level change(s), %d tiles broken, %d bombs thrown from %d loads, "
                  "%d pick-up(s), %d fragment(s) and %d gem(s) collected, %d upgrade(s) bought, "
                  "%.1f s of game time in %lld frames",
                  levelsChanged, tilesBroken, bombs().bombsThrown, loads, pickups, fragmentsCollected, gemsCollected,
                  upgradesBought, seconds, frames);
    // The text is copied into the vector here, which frees the buffer for the next line. bombs()
    // and money() give the same totals before and after endLevel(), as that only moves counts from
    // one tally to the other.
    std::vector<std::string> lines{line, "bombs: " + bombs().text()};
    std::snprintf(line, sizeof line, "helper: hired %d time(s), %d tile(s) broken by the helper", hires, helperTiles);
    lines.emplace_back(line);
    lines.push_back("money: " + money().text());
    lines.push_back("animals: " + std::to_string(animalsFreed) + " freed, " + std::to_string(petFragmentsSold) +
                    " fragment(s) sold by the pet at work for " + std::to_string(petMoney) + " money, " +
                    std::to_string(petMoney) + " of it picked up");
    return lines;
}

}  // namespace game
