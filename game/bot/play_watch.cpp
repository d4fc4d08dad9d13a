/*
 * Compares each frame's view with the previous one and turns the differences into report lines,
 * tally counts and progress marks. newLevel clears the per-level state and runs the first notice,
 * later frames go through notice, and endLevel writes the totals. Within a frame the tile, bomb,
 * money, collecting and pick-up checks run in a fixed order, because some read facts that a later
 * one clears. Causes are inferred from what is visible, such as distances, timing and what the bot
 * is doing, since the view does not name them.
 */
#include "game/bot/play_watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/bot/reporter.h"
#include "game/bot/run_tally.h"
#include "game/bot/walker.h"

namespace game {

namespace {

constexpr double kBurstEnd = 1.0;        // seconds with nothing collected that end a collection burst
constexpr float kHelperWorkReach = 5.f;  // a tower this close to the helper (and nearer it than the miner) is its
constexpr double kDynamiteFuse = 2.0;    // seconds from a dynamite placed to its blast (the levels' fuse)

// Null when no tower of that name is in the view. The pointer is into the view's own list and
// lasts no longer than it.
const TowerView* findTower(const SceneView& view, const std::string& name) {
    for (const TowerView& t : view.towers)
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace

// The helper and pet lines must come before scene_ is overwritten: they report on the level just
// left and still need its name. An empty scene_ marks the first level, which has nothing to look
// back on.
void PlayWatch::newLevel(BotContext& c) {
    const SceneView& view = c.view;
    std::string standing;
    int ordinary = 0, total = 0, built = 0;
    const TowerView* final = nullptr;
    for (const TowerView& t : view.towers) {
        // The final tower has its own figure in the line and stays out of the ordinary totals.
        if (t.final) {
            final = &t;
            continue;
        }
        standing += " " + std::to_string(t.standing);
        ordinary += 1;
        total += t.standing;
        built += t.built;
    }
    c.report.say("level " + view.scene + ": " + std::to_string(ordinary) + " towers with" + standing +
                 " tiles standing (" + std::to_string(total) + " of " + std::to_string(built) + "), final tower " +
                 std::to_string(final ? final->standing : 0));
    if (!scene_.empty() && c.tally.helperLevelTiles > 0)
        c.report.say("the helper broke " + std::to_string(c.tally.helperLevelTiles) + " tile(s) in " + scene_);
    c.tally.helperLevelTiles = 0;
    if (view.helper.present) c.report.say(view.helper.locked ? "helper: locked" : "helper: already hired");
    if (!scene_.empty())
        c.report.say("the pet at work sold " + std::to_string(c.tally.petLevelSold) + " fragment(s) in " + scene_);
    c.tally.petLevelSold = 0;
    petSales_.newLevel();
    if (const AnimalView* caged = view.animals.caged()) c.report.say("animal: a " + caged->name + " in a cage");

    scene_ = view.scene;
    c.tally.startLevel(view.scene, c.report.elapsed());
    finalOpenSaid_ = gateSaid_ = false;
    burstFragments_ = burstGems_ = 0;
    // Starting lastBreak_ here makes the wait for the level's first tile count as a quiet stretch
    // too.
    levelStart_ = lastBreak_ = c.now;
    c.tally.levelBombs = BombTally{};
    flights_.clear();
    notice(c);  // a level restored with its towers down opens its final tower at once
}

// Needs c.previous to still hold the ending level's last frame, and must run before newLevel,
// which resets the start time and the bomb tally printed here.
void PlayWatch::endLevel(BotContext& c) {
    char line[64];
    std::snprintf(line, sizeof line, "level %s took %.1f s: ", scene_.c_str(), c.now - levelStart_);
    c.report.say(line + c.tally.levelBombs.text());
    c.report.say("level " + scene_ + " money: " + c.tally.levelMoney.text());
    // What the bag held and what lay about when the level ended is gone with it.
    c.tally.level.fragmentsLost = c.previous.carriedFragments + static_cast<int>(c.previous.fragments.size());
    c.tally.endLevel(c.report.elapsed(), true);
}

void PlayWatch::notice(BotContext& c) {
    const SceneView& view = c.view;
    noticeTiles(c);
    if (!finalOpenSaid_ && view.finalTower() && view.ordinaryTowersDown()) {
        finalOpenSaid_ = true;
        c.report.say("final tower open: every tower is down to its last tile");
    }
    // Bombs that left the bag, except at the factory, where the bag is being filled. Neither is progress: a bot
    // that loads and throws at a tower that takes no damage gets nowhere.
    if (view.carriedBombs < c.previous.carriedBombs && c.engagement != Engagement::Loading) {
        c.tally.levelBombs.bombsThrown += c.previous.carriedBombs - view.carriedBombs;
        c.facts.lastThrowOrBreak = c.now;
    }
    noticeBombs(c);
    // Must come before noticeCollecting: the money watch reads facts.upgradeBuying to put a drop
    // down to an upgrade, and noticeCollecting clears that fact once the purchase shows.
    money_.notice(c);
    noticeCollecting(c);
    if (view.gateShown && !gateSaid_) {
        gateSaid_ = true;
        c.report.say("gate shown");
        c.report.progress();
    }
    noticePickups(c);
}

void PlayWatch::noticeTiles(BotContext& c) {
    const SceneView& view = c.view;
    // A tower whose last tile is gone has left the scene's tiles altogether: it counts as standing 0.
    auto standingNow = [&](const TowerView& before) {
        const TowerView* now = findTower(view, before.name);
        return now ? now->standing : 0;
    };
    // Winds the level's count back to before this frame's losses so the lines can count down. With
    // 20 standing now and 3 just lost it starts at 23, and the lines say 22, 21 and 20.
    int inLevel = view.standingTiles();
    for (const TowerView& before : c.previous.towers) inLevel += std::max(0, before.standing - standingNow(before));
    for (const TowerView& before : c.previous.towers) {
        int standing = standingNow(before);
        if (standing >= before.standing) continue;
        // One line and one count for each tile, even when several go in one frame: from 5 to 3
        // standing, n runs 4, then 3.
        for (int n = before.standing - 1; n >= standing; --n) {
            tileBroken(c, before);
            inLevel -= 1;
            c.report.say("tile broken: " + before.name + " (" + std::to_string(n) + " left in it, " +
                         std::to_string(inLevel) + " in the level)");
        }
        if (standing == 0) c.report.say((before.final ? "final tower mined: " : "tower mined: ") + before.name);
        c.facts.lastThrowOrBreak = c.now;
        c.report.progress();
    }
}

// Credits one tile to exactly one cause; the first match wins, so the order of the checks matters.
// With the fuse of 2 s, a dynamite placed at 10 s is credited with tiles its tower loses after 11
// s and before 13 s.
void PlayWatch::tileBroken(BotContext& c, const TowerView& tower) {
    LevelRecord& level = c.tally.level;
    // A negative time means not yet set, so only the level's first tile writes it.
    if (level.firstTile < 0.0) level.firstTile = c.report.elapsed();
    // Whose it was: the helper's at its tower, the dynamite's just after one went off there, an animal's when one
    // stands nearer than the miner, else the miner's bombs'.
    if (countHelperBreak(c, tower))
        level.tilesHelper += 1;
    else if (tower.name == c.facts.dynamiteTower && std::abs(c.now - c.facts.dynamiteAt - kDynamiteFuse) < 1.0)
        level.tilesDynamite += 1;
    else if (c.view.animals.freeAnimalNearer(tower.position, c.view.playerPosition))
        level.tilesPets += 1;
    else
        level.tilesPlayer += 1;
    c.tally.tilesBroken += 1;
    // Several tiles broken in one frame add gaps of zero, which leave the longest one unchanged.
    c.tally.levelBombs.longestQuiet = std::max(c.tally.levelBombs.longestQuiet, c.now - lastBreak_);
    lastBreak_ = c.now;
}

// Ground distance decides, and both tests are strict. A helper 3 units from the tower gets the
// tile when the miner is 4 away, but not when the miner is 2 or 3 away.
bool PlayWatch::countHelperBreak(BotContext& c, const TowerView& tower) {
    const HelperView& h = c.view.helper;
    if (!h.present || h.locked) return false;
    float fromHelper = glm::length(flat(tower.position) - flat(h.position));
    float fromMiner = glm::length(flat(tower.position) - flat(c.view.playerPosition));
    if (fromHelper < kHelperWorkReach && fromHelper < fromMiner) {
        c.tally.helperTiles += 1;
        c.tally.helperLevelTiles += 1;
        return true;
    }
    return false;
}

// The order matters: effects are matched to bombs first, then vanished bombs are judged, then new
// ones are added. A bomb that bursts and disappears in the same frame is thus still counted as
// landed.
void PlayWatch::noticeBombs(BotContext& c) {
    const SceneView& view = c.view;
    BombTally& level = c.tally.levelBombs;
    auto isNew = [](const SeenObject& seen, const std::vector<SeenObject>& before) {
        return std::none_of(before.begin(), before.end(), [&](const SeenObject& b) { return b.object == seen.object; });
    };
    // A burst or a puff belongs to the nearest bomb as it was last seen; it may be gone by now.
    auto markNearest = [&](engine::Vec3 at) {
        Flight* best = nullptr;
        // An effect 1.5 units or more from each tracked bomb marks none of them, though it still
        // counts as a hit or pop.
        float bestDistance = 1.5f;
        for (Flight& f : flights_) {
            float d = glm::length(f.bomb.position - at);
            if (d < bestDistance) {
                bestDistance = d;
                best = &f;
            }
        }
        if (best) best->touched = true;
    };
    for (const SeenObject& hit : view.tileHits)
        if (isNew(hit, c.previous.tileHits)) {
            level.tileHits += 1;
            markNearest(hit.position);
        }
    for (const SeenObject& pop : view.groundPops)
        if (isNew(pop, c.previous.groundPops)) {
            level.groundPops += 1;
            markNearest(pop.position);
        }
    std::vector<Flight> still;
    for (Flight& f : flights_) {
        auto now = std::find_if(view.bombs.begin(), view.bombs.end(),
                                [&](const SeenObject& b) { return b.object == f.bomb.object; });
        // A bomb's fate is settled once, when it leaves the view: landed if an effect was ever
        // matched to it, lost if not. Two hits by one bomb raise tileHits by 2 but bombsLanded by
        // 1.
        if (now == view.bombs.end()) {
            if (!f.touched) level.bombsLost += 1;
            if (f.touched) c.tally.level.bombsLanded += 1;
            continue;
        }
        // Moved only now, because the matching above compares effects with where the bomb was last
        // seen.
        f.bomb.position = now->position;
        still.push_back(f);
    }
    for (const SeenObject& bomb : view.bombs)
        if (isNew(bomb, c.previous.bombs)) {
            level.bombsFlown += 1;
            still.push_back(Flight{bomb});
        }
    flights_ = std::move(still);
}

void PlayWatch::noticeCollecting(BotContext& c) {
    const SceneView& view = c.view;
    // What arrived shows as a higher stack on the back or a higher gem count on the HUD.
    int fragments = std::max(0, view.carriedFragments - c.previous.carriedFragments);
    // A drop, such as gems being sold, counts as nothing collected rather than as a negative
    // amount.
    int gems = std::max(0, view.gemsShown - c.previous.gemsShown);
    if (fragments + gems > 0) {
        burstFragments_ += fragments;
        burstGems_ += gems;
        c.tally.fragmentsCollected += fragments;
        c.tally.gemsCollected += gems;
        lastCollect_ = c.now;
        c.report.progress();
    }
    // Pieces arriving close together share one line: with arrivals at 4.0, 4.6 and 5.2 s it is
    // said once the clock passes 6.2 s.
    if (burstFragments_ + burstGems_ > 0 && c.now - lastCollect_ > kBurstEnd) {
        c.report.say("collected " + std::to_string(burstFragments_) + " fragment(s) and " + std::to_string(burstGems_) +
                     " gem(s): carrying " + std::to_string(view.carriedFragments) + " fragment(s)" +
                     (view.bagFull ? " (bag full)" : "") + ", " + std::to_string(view.gemsShown) + " gem(s) on the HUD");
        burstFragments_ = burstGems_ = 0;
    }
    BotFacts& f = c.facts;
    // The purchase is taken as done when the counter falls below what it showed before buying. A
    // negative reading is skipped, so it cannot pass for a price paid.
    if (!f.upgradeBuying.empty() && view.money >= 0 && view.money < f.moneyBeforeUpgrade) {
        c.tally.upgradesBought += 1;
        if (c.tally.level.firstUpgrade < 0.0) c.tally.level.firstUpgrade = c.report.elapsed();
        // substr(7) drops the leading "Upgrade", so "UpgradeBag" is recorded as "Bag"; a name
        // shorter than seven characters would throw. The price is the fall in money: 120 down to
        // 70 records 50.
        c.tally.level.purchases.push_back(
            {c.report.elapsed(), "upgrade", f.upgradeBuying.substr(7), f.moneyBeforeUpgrade - view.money});
        std::string level;
        const char* columns[] = {"UpgradeBomb", "UpgradeBag", "UpgradeBelt"};
        // Relies on upgradeLevels having the same order as columns; without a match the line
        // simply ends without a level.
        for (std::size_t i = 0; i < 3 && i < view.upgradeLevels.size(); ++i)
            if (f.upgradeBuying == columns[i]) level = ", now " + view.upgradeLevels[i];
        c.report.say("bought " + f.upgradeBuying.substr(7) + " upgrade for " + f.upgradePrice + ": money " +
                     std::to_string(f.moneyBeforeUpgrade) + " -> " + std::to_string(view.money) + level);
        // Without this the same purchase would be counted again on the next frame.
        f.upgradeBuying.clear();
        c.report.progress();
    }
}

void PlayWatch::noticePickups(BotContext& c) {
    // A pick-up in the last frame but not in this one counts as taken. Matching by object keeps
    // two of the same name apart.
    for (const PickupView& before : c.previous.pickups) {
        bool still = std::any_of(c.view.pickups.begin(), c.view.pickups.end(),
                                 [&](const PickupView& p) { return p.object == before.object; });
        if (still) continue;
        c.tally.pickups += 1;
        c.report.say("picked up " + before.name);
        c.report.progress();
    }
}

}  // namespace game
