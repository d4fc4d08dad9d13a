/*
 * Plays the game by itself through injected stick axes and clicks. On each pass readInput() takes
 * a fresh SceneView, compares it with the previous one to count and report what changed, and then
 * lets decide() choose a goal and steer towards it. The goal, its phase and its timers persist
 * between passes, so a walk or a visit spans many of them, and the comparison has to run before
 * the previous view is replaced. Events that count as progress hold off the stall check, which
 * otherwise ends the run with an exit code.
 */
#include "game/bot/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/app/app.h"
#include "engine/object/world.h"
#include "engine/ui/input.h"

namespace {

using engine::Vec2;

// Drops the height. In this file a Vec2 taken from the world has world z in its y.
Vec2 flat(engine::Vec3 v) { return {v.x, v.z}; }

// A vector shorter than 1e-5 becomes zero, so standing exactly on a target gives no direction
// rather than a division by zero.
Vec2 normalized(Vec2 v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : Vec2(0.f);
}

// Rounding can push the dot product of two unit vectors slightly past 1, where acos returns NaN,
// hence the clamp. If either vector is zero the dot is 0 and the answer is 90 degrees, which reads
// as not facing.
float angleDegrees(Vec2 a, Vec2 b) {
    a = normalized(a);
    b = normalized(b);
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.f, 1.f)));
}

// How the bot moves and waits. The distances follow the miner (capsule radius 0.4, look-ahead reach 2.8 from a
// point 0.2 in front of it) and the tiles (1.3 wide).
constexpr float kCell = 0.5f;           // path grid cell, world units
constexpr float kClearance = 0.55f;     // miner radius and a margin
constexpr float kStandRadius = 2.05f;   // from a tower's centre to where the miner stands to mine it
constexpr float kFacingTolerance = 6.f; // degrees
constexpr double kQuietTower = 6.0;     // seconds at a tower with bombs and nothing happening: try another spot
constexpr double kLandingWait = 4.0;    // seconds to let the last bombs land before leaving a tower
constexpr double kLoadSettled = 1.0;    // seconds without a new bomb that end a visit to the factory
constexpr double kNoBombs = 3.0;        // seconds on the pad without a bomb: step off and come back
constexpr double kSkipTower = 60.0;     // seconds a tower that could not be mined is left alone
constexpr float kPickupReach = 7.f;     // pick-ups this close are fetched on the way
constexpr float kDynamiteReach = 2.2f;  // every tile of the tower this close (the blast reaches 2.5)
constexpr float kDynamiteSafe = 3.2f;   // and no other tower's tile this close when a dynamite is placed
constexpr float kCollectReach = 8.f;    // fragments and gems this close are walked over
constexpr double kGiveUpDrop = 8.0;     // seconds after which a drop that could not be reached is left
constexpr double kBurstEnd = 1.0;       // seconds with nothing collected that end a collection burst
constexpr double kClickPause = 0.5;     // seconds between two purchases, so the panel shows the first

// Distance from a point to the box of a tile standing at `tile` (tiles are 1.3 x 1 x 1.3).
float distanceToTile(engine::Vec3 point, engine::Vec3 tile) {
    // On each axis this is how far the point lies outside the box, and zero within it. A point
    // 2.05 straight in front of the tile's centre, at its height, is 2.05 - 0.65 = 1.4 away; a
    // point inside gives 0.
    engine::Vec3 half(0.65f, 0.5f, 0.65f);
    engine::Vec3 d = glm::max(glm::abs(point - tile) - half, engine::Vec3(0.f));
    return glm::length(d);
}

// A cheap fingerprint that tells readInput() when the walking grid is out of date. It mixes the
// obstacle count with a weighted sum of each box's corners, rounded to eighths, so tiny jitter
// rarely forces a rebuild. The order of the list matters too: the same boxes in another order
// usually give another value.
std::size_t signatureOf(const std::vector<GroundObstacle>& obstacles) {
    std::size_t h = obstacles.size();
    for (const GroundObstacle& o : obstacles)
        h = h * 1000003u ^ static_cast<std::size_t>(std::lround((o.min.x + 3 * o.min.y + 7 * o.max.x + 11 * o.max.y) * 8));
    return h;
}

}  // namespace

AutoplayBot::AutoplayBot(engine::World& world, Settings settings, std::ostream& out)
    : world_(world), input_(world.service<engine::Input>()), settings_(settings), out_(out) {
    startTime_ = world_.clock().time();
    out_ << "autoplay: playing"
         << (settings_.levels > 0 ? " until " + std::to_string(settings_.levels) + " level change(s)" : std::string())
         << std::endl;
}

AutoplayBot::~AutoplayBot() {
    // The run ended some other way (--frames, the window closed, an interrupt): the summary still shows.
    if (!finished_) printSummary();
}

// The stamp is game time since the bot was made. now_ is set once per readInput(), so lines from
// the same pass share a stamp.
void AutoplayBot::say(const std::string& line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%7.1fs] ", now_ - startTime_);
    out_ << stamp << line << std::endl;
}

// Only the first call counts. finished_ also makes readInput() return at once and keeps the
// destructor from printing a second summary. The axes are cleared so that the miner does not walk
// on while the exit is pending; an empty `why` prints no reason line.
void AutoplayBot::finish(int exitCode, const std::string& why) {
    if (finished_) return;
    finished_ = true;
    input_.clearAxes();
    if (!why.empty()) out_ << "autoplay: " << why << std::endl;
    printSummary();
    engine::requestExit(world_, exitCode);
}

void AutoplayBot::printSummary() {
    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "autoplay: summary: %d level change(s), %d tiles broken, %d bombs thrown from %d loads, "
                  "%d pick-up(s), %d fragment(s) and %d gem(s) collected, %d upgrade(s) bought, "
                  "%.1f s of game time in %lld frames",
                  levelsChanged_, tilesBroken_, bombsThrown(), loads_, pickups_, fragmentsCollected_, gemsCollected_,
                  upgradesBought_, world_.clock().time() - startTime_,
                  static_cast<long long>(world_.clock().frameCount()));
    out_ << summary << std::endl;
    out_ << "autoplay: bombs: " << total().text() << std::endl;
    out_ << helperSummary() << std::endl;
    out_ << "autoplay: money: " << totalMoney().text() << std::endl;
    out_ << petsSummary() << std::endl;
}

// total_ holds the levels already left and level_ the one being played. endLevelTally() empties
// level_ after adding it, so no level is counted twice and a run that ends in mid-level still
// shows its last part.
AutoplayBot::Tally AutoplayBot::total() const {
    Tally all = total_;
    all.add(level_);
    return all;
}

// The counts add up, but the longest quiet stretch is a maximum: levels with 12 s and 20 s give 20
// s, not 32 s.
void AutoplayBot::Tally::add(const Tally& other) {
    bombsThrown += other.bombsThrown;
    bombsFlown += other.bombsFlown;
    tileHits += other.tileHits;
    groundPops += other.groundPops;
    bombsLost += other.bombsLost;
    longestQuiet = std::max(longestQuiet, other.longestQuiet);
}

// With no bombs thrown the ratio prints as 0.00 instead of dividing by zero; 30 contacts from 12
// bombs print as 2.50.
std::string AutoplayBot::Tally::text() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "%d thrown, %d in the air (sub-bombs each), %d tile contacts (%.2f per bomb thrown), "
                  "%d came down on the ground, %d left without touching anything; "
                  "longest stretch with no tile broken %.1f s",
                  bombsThrown, bombsFlown, tileHits, bombsThrown > 0 ? double(tileHits) / bombsThrown : 0.0,
                  groundPops, bombsLost, longestQuiet);
    return line;
}

// One pass of the bot. After finish() it does nothing more.
void AutoplayBot::readInput() {
    if (finished_) return;
    now_ = world_.clock().time();
    SceneView view = observeScene(world_);
    lookAtHelper();
    if (!view.hasPlayer) {
        // Between scenes (the first scene only starts the game): nothing to steer. A scene that never brings a
        // player is no progress either.
        if (steering_) stand();
        checkStall(view.scene);
        return;
    }
    if (view.scene != scene_) {
        // The first scene with a player is where the run starts and not a level change, so with
        // settings_.levels at 2 the run ends on arrival in the third level. endLevelTally() must
        // come before scene_ is overwritten, because its report prints the name of the level just
        // left.
        if (seenLevel_) {
            endLevelTally();
            levelsChanged_ += 1;
            say("level changed: " + view.scene);
        }
        seenLevel_ = true;
        scene_ = view.scene;
        newLevel(view);
        if (settings_.levels > 0 && levelsChanged_ >= settings_.levels) {
            finish(0);
            return;
        }
    } else {
        noticeEvents(view);
        watchPetSales();
        noticeSafari();
    }
    // Obstacles change while playing, and paths are planned on the grid, so it is brought up to
    // date before decide() walks anywhere.
    if (signatureOf(view.obstacles) != obstacleSignature_) rebuildGrid(view);
    decide(view);
    // Replaced only now, since noticeEvents() and goToFactory() compare the new view with the
    // previous one. The view is moved from here, which is why the stall check gets scene_.
    previous_ = std::move(view);
    checkStall(scene_);
}

// --- what a player notices ------------------------------------------------------------------------------------

void AutoplayBot::newLevel(const SceneView& view) {
    // The final tower is left out of the list and the sums and reported by itself, as it follows
    // other rules than the ordinary ones.
    std::string standing;
    int ordinary = 0, total = 0, built = 0;
    const TowerView* final = nullptr;
    for (const TowerView& t : view.towers) {
        if (t.final) {
            final = &t;
            continue;
        }
        standing += " " + std::to_string(t.standing);
        ordinary += 1;
        total += t.standing;
        built += t.built;
    }
    say("level " + view.scene + ": " + std::to_string(ordinary) + " towers with" + standing + " tiles standing (" +
        std::to_string(total) + " of " + std::to_string(built) + "), final tower " +
        std::to_string(final ? final->standing : 0));
    helperNewLevel();
    petsNewLevel();
    // Everything tied to the old scene goes: goals, skip lists, targets and timers. The skip lists
    // are keyed by name or by object address, and an entry that stayed could match something in
    // the new level and make the bot ignore it.
    goal_ = Goal::None;
    finalOpenSaid_ = gateSaid_ = fadeSaid_ = enteredGate_ = false;
    retreatUntil_ = 0.0;
    dynamiteUsed_ = false;
    visitingSafari_ = false;
    safariFirst_.clear();
    safariSeenAt_ = -1.0;
    safariNoticed_ = false;
    skippedTowers_.clear();
    skippedPickups_.clear();
    skippedDrops_.clear();
    dropTarget_ = nullptr;
    buying_.clear();
    moneyAtVisit_ = 0;
    burstFragments_ = burstGems_ = 0;
    path_.clear();
    // So far from any real place that the next walkTo() sees a changed target and plans a fresh
    // path.
    pathTarget_ = Vec2(1e9f);
    obstacleSignature_ = 0;
    lastProgress_ = now_;
    lastThrowOrBreak_ = now_;
    lastMoved_ = now_;
    lastPosition_ = flat(view.playerPosition);
    input_.clearAxes();
    steering_ = false;
    levelStart_ = lastBreak_ = now_;
    level_ = Tally{};
    flights_.clear();
    // Comparing the view with itself yields no differences, so the call below counts no broken
    // tiles, throws or pick-ups and reports only conditions that already hold.
    previous_ = view;
    noticeEvents(view);  // a level restored with its towers down opens its final tower at once
}

void AutoplayBot::noticeEvents(const SceneView& view) {
    // A tower whose last tile is gone has left the scene's tiles altogether: it counts as standing 0.
    auto standingNow = [&](const TowerView& before) {
        const TowerView* now = findTower(view, before.name);
        return now ? now->standing : 0;
    };
    // Starts from the count before the breaks so that the messages count down. If a tower went
    // from 5 to 3 and 10 tiles stand in the level now, inLevel starts at 12 and the lines read 4
    // left and 11 in the level, then 3 left and 10 in the level.
    int inLevel = view.standingTiles();
    for (const TowerView& before : previous_.towers) inLevel += std::max(0, before.standing - standingNow(before));
    for (const TowerView& before : previous_.towers) {
        int standing = standingNow(before);
        if (standing >= before.standing) continue;
        for (int n = before.standing - 1; n >= standing; --n) {
            tileBroken();
            countHelperBreak(before, view.playerPosition);
            inLevel -= 1;
            say("tile broken: " + before.name + " (" + std::to_string(n) + " left in it, " + std::to_string(inLevel) +
                " in the level)");
        }
        if (standing == 0) say((before.final ? "final tower mined: " : "tower mined: ") + before.name);
        lastThrowOrBreak_ = now_;
        progress();
    }
    if (!finalOpenSaid_ && view.finalTower() && view.ordinaryTowersDown()) {
        finalOpenSaid_ = true;
        say("final tower open: every tower is down to its last tile");
    }
    if (view.carriedBombs > previous_.carriedBombs) progress();
    // Away from the factory, a falling bomb count means bombs were thrown. A throw restarts the
    // quiet timer that mineTower() watches but is not progress by itself; breaking a tile or
    // loading bombs is.
    if (view.carriedBombs < previous_.carriedBombs && goal_ != Goal::Factory) {
        level_.bombsThrown += previous_.carriedBombs - view.carriedBombs;
        lastThrowOrBreak_ = now_;
    }
    noticeBombs(view);
    noticeMoney(view);
    noticeCollecting(view);
    if (view.gateShown && !gateSaid_) {
        gateSaid_ = true;
        say("gate shown");
        progress();
    }
    // A pick-up that was there in the previous view and is gone now counts as picked up. Objects
    // are compared rather than names.
    for (const PickupView& before : previous_.pickups) {
        bool still = std::any_of(view.pickups.begin(), view.pickups.end(),
                                 [&](const PickupView& p) { return p.object == before.object; });
        if (still) continue;
        pickups_ += 1;
        say("picked up " + before.name);
        progress();
    }
    if (enteredGate_ && !fadeSaid_ && view.fadeAlpha >= 0.99f) {
        fadeSaid_ = true;
        say("screen faded out");
    }
}

// A quiet stretch is measured when a tile breaks, from the previous break or from the start of the
// level. Time after a level's last broken tile is therefore not part of longestQuiet.
void AutoplayBot::tileBroken() {
    tilesBroken_ += 1;
    level_.longestQuiet = std::max(level_.longestQuiet, now_ - lastBreak_);
    lastBreak_ = now_;
}

// Keeps flights_, the bombs in the air, in step with the view and sorts out how each one ended.
void AutoplayBot::noticeBombs(const SceneView& view) {
    auto isNew = [](const SeenObject& seen, const std::vector<SeenObject>& before) {
        return std::none_of(before.begin(), before.end(), [&](const SeenObject& b) { return b.object == seen.object; });
    };
    // A burst or a puff belongs to the nearest bomb as it was last seen; it may be gone by now.
    auto markNearest = [&](engine::Vec3 at) {
        Flight* best = nullptr;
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
    // Hits and ground pops are matched to flights before vanished bombs are dropped below. The
    // other way round, a bomb that burst since the previous view would already be gone from
    // flights_ and be counted as lost. Matches farther than 1.5 units are refused.
    for (const SeenObject& hit : view.tileHits)
        if (isNew(hit, previous_.tileHits)) {
            level_.tileHits += 1;
            markNearest(hit.position);
        }
    for (const SeenObject& pop : view.groundPops)
        if (isNew(pop, previous_.groundPops)) {
            level_.groundPops += 1;
            markNearest(pop.position);
        }
    std::vector<Flight> still;
    for (Flight& f : flights_) {
        auto now = std::find_if(view.bombs.begin(), view.bombs.end(),
                                [&](const SeenObject& b) { return b.object == f.bomb.object; });
        // A bomb that has left the scene without a burst or puff near it counts as lost.
        if (now == view.bombs.end()) {
            if (!f.touched) level_.bombsLost += 1;
            continue;
        }
        f.bomb.position = now->position;
        still.push_back(f);
    }
    for (const SeenObject& bomb : view.bombs)
        if (isNew(bomb, previous_.bombs)) {
            level_.bombsFlown += 1;
            still.push_back(Flight{bomb});
        }
    flights_ = std::move(still);
}

// The text is made and the level added to the total before level_ is emptied; a changed order
// would report or add zeros.
void AutoplayBot::endLevelTally() {
    char line[64];
    std::snprintf(line, sizeof line, "level %s took %.1f s: ", scene_.c_str(), now_ - levelStart_);
    say(line + level_.text());
    total_.add(level_);
    level_ = Tally{};
    endLevelMoney();
}

void AutoplayBot::checkStall(const std::string& scene) {
    // Measured in game time since the last progress() or the start of the level.
    if (now_ - lastProgress_ <= settings_.stallSeconds) return;
    // Indexed by the value of Goal, so the entries must stay in the order of that enum, and a new
    // goal needs its own entry. The mining entry ends in a space because the tower's name is
    // appended to it.
    const char* goals[] = {"nothing",           "fetching bombs", "mining ",
                           "fetching a pick-up", "walking to the gate", "collecting drops",
                           "buying upgrades", "selling"};
    std::string doing = goals[static_cast<int>(goal_)];
    if (goal_ == Goal::Tower) doing += towerName_;
    char why[200];
    std::snprintf(why, sizeof why, "stuck: no progress for %.0f s of game time in %s (%s)", settings_.stallSeconds,
                  scene.c_str(), doing.c_str());
    finish(kStuckExitCode, why);
}

// --- deciding -------------------------------------------------------------------------------------------------

void AutoplayBot::decide(const SceneView& view) {
    // The order of these checks is the order of priority: the first that applies acts and returns.
    // Goals under way, such as Upgrade, Collect and Economy, come before the checks that start new
    // ones, so they run until their own code resets goal_.
    if (followTutorial(view)) return;
    if (enteredGate_) {
        // Walked in but the screen does not fade: step out and walk in again.
        if (now_ - enteredAt_ > 3.0 && view.fadeAlpha < 0.05f) {
            // With enteredGate_ cleared, enterGate() gets its turn again and backs away from the
            // gate until retreatUntil_ before it tries once more.
            enteredGate_ = false;
            retreatUntil_ = now_ + 1.5;
        }
        stand();
        return;
    }
    if (buyHelper(view)) return;
    if (freeAnimal(view)) return;
    if (goal_ == Goal::Upgrade) {
        visitUpgradeArea(view);
        return;
    }
    if (goal_ == Goal::Collect) {
        collectDrop(view);
        return;
    }
    if (goal_ == Goal::Economy) {
        playEconomy(view);
        return;
    }
    if (visitingSafari_) {
        visitSafari(view);
        return;
    }
    // A safari visit starts only between goals, on the way to a tower, or once the gate is shown,
    // so it does not break off loading or mining in place.
    if ((goal_ == Goal::None || (goal_ == Goal::Tower && phase_ == TowerPhase::Approach) || view.gateShown) &&
        wantsSafari(view)) {
        startSafariVisit(view);
        return;
    }
    // The gate leads out of the level, so drops nearby and the economy come first; only when
    // neither wants a turn does the bot walk in.
    if (view.gateShown) {
        if (startCollecting(view)) return;
        if (startEconomy(view)) return;
        goal_ = Goal::Gate;
        enterGate(view);
        return;
    }
    if (startEconomy(view)) return;
    // Not during a factory visit, which would be left half loaded. The refused upgrades are
    // forgotten at each new visit, so they get another try.
    if (goal_ != Goal::Factory && wantsUpgrade(view)) {
        goal_ = Goal::Upgrade;
        upgradeSince_ = now_;
        refusedUpgrades_.clear();
        visitUpgradeArea(view);
        return;
    }
    if (goal_ == Goal::Factory) {
        goToFactory(view);
        return;
    }
    if (view.carriedBombs == 0) {
        // The last bombs are still in the air: walking off now would take their aim away.
        if (goal_ == Goal::Tower && view.flyingBombs > 0 && now_ - lastThrowOrBreak_ < kLandingWait) {
            stand();
            return;
        }
        goal_ = Goal::Factory;
        offPad_ = false;
        loadSince_ = lastLoadChange_ = now_;
        goToFactory(view);
        return;
    }
    if (goal_ == Goal::Pickup) {
        fetchPickup(view);
        return;
    }
    // Drops and pick-ups are fetched only before the miner has taken its place at a tower. Once it
    // faces or mines the tower it stays there, and a detour ends with goal_ at None, after which
    // mineTower() chooses a tower afresh.
    if (goal_ != Goal::Tower || phase_ == TowerPhase::Approach) {
        if (startCollecting(view)) return;
        if (const PickupView* pickup = pickupNearby(view)) {
            goal_ = Goal::Pickup;
            pickupName_ = pickup->name;
            phaseSince_ = now_;
            fetchPickup(view);
            return;
        }
    }
    mineTower(view);
}

void AutoplayBot::goToFactory(const SceneView& view) {
    if (!view.hasFactory) {
        stand();
        return;
    }
    Vec2 p = flat(view.playerPosition), pad = flat(view.factoryPad);
    Vec2 half = view.factoryPadHalf;
    // Set when a wait on the pad brought no bombs. The spot walked to lies 1.6 units beyond the
    // pad's edge on the +z side.
    if (offPad_) {
        // Out of the factory's reach, so the next step in counts as a new visit.
        if (walkTo(view, pad + Vec2(0.f, half.y + 1.6f), 0.4f)) offPad_ = false;
        loadSince_ = lastLoadChange_ = now_;
        return;
    }
    // The player must be 0.3 inside the pad's edges: with a half width of 1.5, within 1.2 of the
    // centre. Until then both timers are held at now_, so they measure only time spent on the pad.
    bool onPad = std::abs(p.x - pad.x) < half.x - 0.3f && std::abs(p.y - pad.y) < half.y - 0.3f;
    if (!onPad) {
        walkTo(view, pad, 0.3f);
        loadSince_ = lastLoadChange_ = now_;
        return;
    }
    stand();
    if (view.carriedBombs != previous_.carriedBombs || view.factoryBombs > 0) lastLoadChange_ = now_;
    // The load is done when bombs are carried, factoryBombs is 0 and the carried count has not
    // changed for kLoadSettled seconds. Leaving at the first bomb would cut the load short.
    if (view.carriedBombs > 0 && view.factoryBombs == 0 && now_ - lastLoadChange_ > kLoadSettled) {
        loads_ += 1;
        say("bombs loaded: " + std::to_string(view.carriedBombs));
        goal_ = Goal::None;
        return;
    }
    if (view.carriedBombs == 0 && view.factoryBombs == 0 && now_ - loadSince_ > kNoBombs) offPad_ = true;
}

// The pointer leads into the given view and is null when the tower has no entry there. It must not
// be kept past that view, which is why the goal remembers towerName_ instead.
const TowerView* AutoplayBot::findTower(const SceneView& view, const std::string& name) const {
    for (const TowerView& t : view.towers)
        if (t.name == name) return &t;
    return nullptr;
}

const TowerView* AutoplayBot::chooseTower(const SceneView& view) {
    // Towers with more than their last tile first. Once every tower is down to its last tile the final tower is
    // open: then the nearest of it and the last tiles (the final tower takes no damage before that).
    const bool finalOpen = view.ordinaryTowersDown();
    for (int pass = 0; pass < 2; ++pass) {
        for (int round = 0; round < 2; ++round) {
            const TowerView* best = nullptr;
            float bestDistance = 1e9f;
            for (const TowerView& t : view.towers) {
                if (t.standing == 0) continue;
                // With ordinary towers at 3, 1 and 1 tiles, round 0 takes the one with 3. If that
                // one is being skipped, round 1 takes the nearer of the single tiles. At 1, 1 and
                // 1 the final tower competes with them by distance.
                bool wanted = round == 0 ? !t.final && t.standing >= 2 : (t.final ? finalOpen : true);
                if (!wanted) continue;
                auto skipped = skippedTowers_.find(t.name);
                if (skipped != skippedTowers_.end() && now_ - skipped->second < kSkipTower) continue;
                float d = glm::length(flat(t.position) - flat(view.playerPosition));
                if (d < bestDistance) {
                    bestDistance = d;
                    best = &t;
                }
            }
            if (best) return best;
        }
        skippedTowers_.clear();  // everything left was given up on: try again
    }
    return nullptr;
}

bool AutoplayBot::pickStandSpot(const SceneView& view, const TowerView& tower) {
    Vec2 centre = flat(tower.position), p = flat(view.playerPosition);
    std::vector<std::pair<float, Vec2>> spots;
    // Sixteen candidate spots on a circle around the tower, 22.5 degrees apart: k = 0 lies on its
    // -z side and k = 4 on its +x side. Spots blocked on the grid are dropped; if none remains the
    // result is false and standSpot_ keeps its old value.
    for (int k = 0; k < 16; ++k) {
        float a = glm::radians(22.5f * static_cast<float>(k));
        Vec2 spot = centre + kStandRadius * Vec2(std::sin(a), -std::cos(a));
        if (grid_.blocked(spot)) continue;
        spots.emplace_back(glm::length(spot - p), spot);
    }
    if (spots.empty()) return false;
    std::sort(spots.begin(), spots.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // The spots are sorted by distance from the miner, so turn 0 takes the nearest. Each failure
    // adds 3 to spotTurn_, which reaches past the nearest neighbours; the remainder keeps the
    // index in range, so with 5 free spots turn 6 takes index 1.
    standSpot_ = spots[static_cast<std::size_t>(spotTurn_) % spots.size()].second;
    return true;
}

void AutoplayBot::mineTower(const SceneView& view) {
    // A tower is mined in three phases: Approach walks to the stand spot, Face turns towards the
    // tower, and Mine stands still and lets the bombs fly. Being pushed or turned away leads back
    // to an earlier phase. The tower is looked up by name on each pass and a new one chosen once
    // it is gone.
    const TowerView* tower = goal_ == Goal::Tower ? findTower(view, towerName_) : nullptr;
    if (!tower || tower->standing == 0) {
        tower = chooseTower(view);
        if (!tower) {
            stand();
            goal_ = Goal::None;
            return;
        }
        goal_ = Goal::Tower;
        towerName_ = tower->name;
        phase_ = TowerPhase::Approach;
        spotTurn_ = spotFailures_ = 0;
        dynamiteUsed_ = false;
        phaseSince_ = now_;
        if (!pickStandSpot(view, *tower)) {
            skippedTowers_[tower->name] = now_;
            goal_ = Goal::None;
            return;
        }
    }
    Vec2 p = flat(view.playerPosition), centre = flat(tower->position);
    // The fourth failure at the same tower puts it aside for kSkipTower seconds. Failures add up
    // over all phases and return to zero only when a tower is newly chosen.
    auto tryAnotherSpot = [&] {
        spotFailures_ += 1;
        if (spotFailures_ >= 4) {
            skippedTowers_[tower->name] = now_;
            goal_ = Goal::None;
            stand();
            return;
        }
        spotTurn_ += 3;
        pickStandSpot(view, *tower);
        phase_ = TowerPhase::Approach;
        phaseSince_ = now_;
    };
    switch (phase_) {
        case TowerPhase::Approach:
            if (walkTo(view, standSpot_, 0.25f)) {
                phase_ = TowerPhase::Face;
                phaseSince_ = now_;
            } else if (now_ - phaseSince_ > 25.0) {
                tryAnotherSpot();
            }
            break;
        case TowerPhase::Face: {
            Vec2 toTower = centre - p;
            if (angleDegrees(flat(view.playerForward), toTower) < kFacingTolerance) {
                stand();
                phase_ = TowerPhase::Mine;
                phaseSince_ = lastThrowOrBreak_ = now_;
            } else if (now_ - phaseSince_ > 2.0) {
                tryAnotherSpot();
            } else {
                steer(normalized(toTower), 0.22f);  // a nudge turns the miner without taking it far
            }
            break;
        }
        case TowerPhase::Mine: {
            stand();
            if (glm::length(p - standSpot_) > 1.2f) {
                phase_ = TowerPhase::Approach;  // pushed away
                phaseSince_ = now_;
                break;
            }
            // Mining starts within 6 degrees but is given up only beyond 25, so a small turn
            // during a throw does not make the miner switch back and forth between Face and Mine.
            if (angleDegrees(flat(view.playerForward), centre - p) > 25.f) {
                phase_ = TowerPhase::Face;
                phaseSince_ = now_;
                break;
            }
            // A dynamite takes a short tower down at once; placed only where it cannot reach another tower's foot.
            if (view.dynamiteButton && !dynamiteUsed_ && tower->standing >= 2) {
                // It lands at the miner's feet and blasts what is in its range: the whole tower, or the tiles
                // above the blast would be left hanging out of reach.
                bool safe = true;
                // From 2.05 straight in front, the tower's near face is 1.4 away. A tile centred
                // 1.5 above the miner's position is about 1.7 away and counts as reached; one
                // centred 2.5 above is about 2.4 away and rules the dynamite out.
                for (const engine::Vec3& tile : tower->tiles)
                    if (distanceToTile(view.playerPosition, tile) > kDynamiteReach) safe = false;
                for (const TowerView& other : view.towers) {
                    if (other.name == tower->name) continue;
                    for (const engine::Vec3& tile : other.tiles)
                        if (distanceToTile(view.playerPosition, tile) < kDynamiteSafe) safe = false;
                }
                if (safe) {
                    // One dynamite per chosen tower: the flag is cleared when mineTower() chooses
                    // a tower or a new level begins.
                    dynamiteUsed_ = true;
                    input_.click(view.dynamiteButtonCenter.x, view.dynamiteButtonCenter.y);
                    say("dynamite placed at " + tower->name);
                    lastThrowOrBreak_ = now_;
                }
            }
            // Bombs still in the air may yet hit, so the spot is given up only when none are
            // flying.
            if (now_ - lastThrowOrBreak_ > kQuietTower && view.flyingBombs == 0) tryAnotherSpot();
            break;
        }
    }
}

// The nearest pick-up within kPickupReach, or null. The pointer leads into the given view.
const PickupView* AutoplayBot::pickupNearby(const SceneView& view) const {
    const PickupView* best = nullptr;
    float bestDistance = kPickupReach;
    for (const PickupView& pickup : view.pickups) {
        if (skippedPickups_.count(pickup.name)) continue;
        float d = glm::length(flat(pickup.position) - flat(view.playerPosition));
        if (d < bestDistance) {
            bestDistance = d;
            best = &pickup;
        }
    }
    return best;
}

void AutoplayBot::fetchPickup(const SceneView& view) {
    auto it = std::find_if(view.pickups.begin(), view.pickups.end(),
                           [&](const PickupView& p) { return p.name == pickupName_; });
    if (it == view.pickups.end()) {
        goal_ = Goal::None;
        stand();
        return;
    }
    if (now_ - phaseSince_ > 12.0) {
        // Unlike a skipped tower, a pick-up not reached in 12 seconds is left alone for the rest
        // of the level.
        skippedPickups_[pickupName_] = true;
        goal_ = Goal::None;
        return;
    }
    walkTo(view, flat(it->position), 0.05f);  // into it: touching picks it up
}

void AutoplayBot::enterGate(const SceneView& view) {
    Vec2 p = flat(view.playerPosition), gate = flat(view.gatePosition);
    // After a failed entry the miner first heads for a point 2.5 units in front of the gate, on
    // its -z side, so that the next approach walks in from outside.
    if (now_ < retreatUntil_) {
        walkTo(view, gate + Vec2(0.f, -2.5f), 0.3f);
        return;
    }
    // Being inside this box, 1.0 to either side and 0.7 in depth, counts as having entered. From
    // then on decide() only stands and waits for the fade.
    if (std::abs(p.x - gate.x) < 1.0f && std::abs(p.y - gate.y) < 0.7f) {
        enteredGate_ = true;
        enteredAt_ = now_;
        stand();
        say("walked into the gate");
        return;
    }
    walkTo(view, gate, 0.2f);
}

// --- collecting and upgrading ---------------------------------------------------------------------------------

void AutoplayBot::noticeCollecting(const SceneView& view) {
    // What arrived shows as a higher stack on the back or a higher gem count on the HUD.
    int fragments = std::max(0, view.carriedFragments - previous_.carriedFragments);
    // A falling count, as after spending or selling, is taken as nothing collected rather than as
    // a negative amount.
    int gems = std::max(0, view.gemsShown - previous_.gemsShown);
    if (fragments + gems > 0) {
        burstFragments_ += fragments;
        burstGems_ += gems;
        fragmentsCollected_ += fragments;
        gemsCollected_ += gems;
        lastCollect_ = now_;
        progress();
    }
    // Collected things are summed up and reported in one line once nothing has arrived for
    // kBurstEnd seconds, instead of one line for each.
    if (burstFragments_ + burstGems_ > 0 && now_ - lastCollect_ > kBurstEnd) {
        say("collected " + std::to_string(burstFragments_) + " fragment(s) and " + std::to_string(burstGems_) +
            " gem(s): carrying " + std::to_string(view.carriedFragments) + " fragment(s)" +
            (view.bagFull ? " (bag full)" : "") + ", " + std::to_string(view.gemsShown) + " gem(s) on the HUD");
        burstFragments_ = burstGems_ = 0;
    }
    // visitUpgradeArea() only clicks; the purchase is confirmed here, by money falling below what
    // it was at the click. Clearing buying_ is what lets that method go on to the next upgrade.
    if (!buying_.empty() && view.money >= 0 && view.money < moneyBeforeBuy_) {
        upgradesBought_ += 1;
        std::string level;
        const char* columns[] = {"UpgradeBomb", "UpgradeBag", "UpgradeBelt"};
        for (std::size_t i = 0; i < 3 && i < view.upgradeLevels.size(); ++i)
            if (buying_ == columns[i]) level = ", now " + view.upgradeLevels[i];
        // substr(7) cuts off the leading "Upgrade", so "UpgradeBag" prints as "Bag". It throws on
        // a name shorter than seven characters, so names in buying_ must keep that prefix.
        say("bought " + buying_.substr(7) + " upgrade for " + buyingPrice_ + ": money " +
            std::to_string(moneyBeforeBuy_) + " -> " + std::to_string(view.money) + level);
        buying_.clear();
        progress();
    }
}

// Gems are looked at first and a fragment wins only by being strictly nearer. Fragments are passed
// over when the bag is full or leftForPet() claims them, and drops on blocked ground are left out
// since the miner cannot stand there.
const SeenObject* AutoplayBot::dropNearby(const SceneView& view) const {
    const SeenObject* best = nullptr;
    float bestDistance = kCollectReach;
    auto consider = [&](const std::vector<SeenObject>& drops, bool fragments) {
        for (const SeenObject& drop : drops) {
            auto skipped = skippedDrops_.find(drop.object.get());
            if (skipped != skippedDrops_.end() && now_ - skipped->second < kSkipTower) continue;
            if (fragments && leftForPet(drop.position, view.playerPosition)) continue;
            float d = glm::length(flat(drop.position) - flat(view.playerPosition));
            if (d < bestDistance && !grid_.blocked(flat(drop.position))) {
                bestDistance = d;
                best = &drop;
            }
        }
    };
    consider(view.gems, false);
    if (!view.bagFull) consider(view.fragments, true);
    return best;
}

bool AutoplayBot::startCollecting(const SceneView& view) {
    const SeenObject* drop = dropNearby(view);
    if (!drop) return false;
    goal_ = Goal::Collect;
    dropTarget_ = drop->object;
    // The time limit applies to a single drop, so it starts anew with each target.
    collectSince_ = now_;
    collectDrop(view);
    return true;
}

void AutoplayBot::collectDrop(const SceneView& view) {
    auto find = [&](const std::vector<SeenObject>& drops) {
        return std::find_if(drops.begin(), drops.end(), [&](const SeenObject& d) { return d.object == dropTarget_; });
    };
    const SeenObject* target = nullptr;
    if (auto it = find(view.gems); it != view.gems.end()) target = &*it;
    if (auto it = find(view.fragments); it != view.fragments.end() && !view.bagFull) target = &*it;
    if (!target) {
        // Taken (it flew into a bag), or no longer worth it: the next one nearby, or back to work.
        goal_ = Goal::None;
        // startCollecting() calls collectDrop() again, but with a drop taken from this same view
        // under the same bag rule. That call finds its target, so the two do not go round in
        // circles.
        if (!startCollecting(view)) stand();
        return;
    }
    if (now_ - collectSince_ > kGiveUpDrop) {
        skippedDrops_[dropTarget_.get()] = now_;
        goal_ = Goal::None;
        return;
    }
    walkTo(view, flat(target->position), 0.1f);  // close enough, it flies in by itself
}

bool AutoplayBot::wantsUpgrade(const SceneView& view) const {
    // Goes back only with more money than was left after the last visit. If it left with 40, it
    // stays away until it has at least 41, instead of returning to a panel where nothing could be
    // bought.
    return view.hasUpgradeArea && view.money > moneyAtVisit_ && !savingForHelper(view);
}

void AutoplayBot::visitUpgradeArea(const SceneView& view) {
    auto leave = [&] {
        moneyAtVisit_ = std::max(0, view.money);
        buying_.clear();
        goal_ = Goal::None;
    };
    // The panel opens while the miner is at the area, so it keeps walking there until the panel
    // shows. After 30 seconds the visit is called off, and moneyAtVisit_ prevents an immediate
    // second try.
    if (!view.upgradePanelShown) {
        if (now_ - upgradeSince_ > 30.0) leave();  // the panel never opened
        walkTo(view, flat(view.upgradeArea), 0.3f);
        return;
    }
    stand();
    if (now_ - lastClick_ < kClickPause) return;
    // buying_ still being set means noticeCollecting() has seen no fall in money since the click.
    // It gets 2 seconds before the upgrade is put on the refused list for this visit.
    if (!buying_.empty()) {
        if (now_ - lastClick_ < 2.0) return;
        refusedUpgrades_.push_back(buying_);  // the click took nothing: that upgrade is at its cap
        buying_.clear();
    }
    auto button = std::find_if(view.upgradeButtons.begin(), view.upgradeButtons.end(), [&](const UpgradeButtonView& b) {
        return std::find(refusedUpgrades_.begin(), refusedUpgrades_.end(), b.upgrade) == refusedUpgrades_.end();
    });
    if (button == view.upgradeButtons.end()) {
        leave();  // nothing more it can pay for
        return;
    }
    buying_ = button->upgrade;
    buyingPrice_ = button->price;
    // Noted before the click, because noticeCollecting() compares later views with this amount.
    moneyBeforeBuy_ = view.money;
    lastClick_ = now_;
    input_.click(button->center.x, button->center.y);
}

// --- walking --------------------------------------------------------------------------------------------------

void AutoplayBot::rebuildGrid(const SceneView& view) {
    obstacleSignature_ = signatureOf(view.obstacles);
    Vec2 lo = view.groundMin, hi = view.groundMax;
    // Without a known ground the grid covers a square of 60 by 60 units around the player.
    if (!view.hasGround) {
        lo = flat(view.playerPosition) - 30.f;
        hi = flat(view.playerPosition) + 30.f;
    }
    grid_.build(lo, hi, kCell, view.obstacles, kClearance);
    // Waypoints planned on the old grid may now lead through an obstacle, so the next walk plans
    // again.
    path_.clear();
    pathTarget_ = Vec2(1e9f);
}

void AutoplayBot::steer(Vec2 direction, float amount) {
    // The stick's up is the world's +z, its right the world's +x (the camera looks along +z).
    input_.injectAxes(direction.x * amount, direction.y * amount);
    steering_ = true;
}

// The moved timer restarts here, so time spent standing on purpose is not taken for being stuck by
// the next walkTo(). The position comes from the previous view, as no current one is passed in.
void AutoplayBot::stand() {
    if (steering_) input_.clearAxes();
    steering_ = false;
    lastMoved_ = now_;
    lastPosition_ = flat(previous_.playerPosition);
}

// Makes one step of a walk, so it has to be called on each pass until it returns true, which it
// does within `radius` of the target, having stopped the miner. The path is kept between calls.
bool AutoplayBot::walkTo(const SceneView& view, Vec2 target, float radius) {
    Vec2 p = flat(view.playerPosition);
    if (glm::length(target - p) <= radius) {
        stand();
        lastPosition_ = p;
        return true;
    }
    // A small shift of the target keeps the path; a shift of more than 0.3 plans a new one and
    // restarts the stuck check.
    if (path_.empty() || glm::length(target - pathTarget_) > 0.3f) {
        path_ = grid_.findPath(p, target);
        pathTarget_ = target;
        lastMoved_ = now_;
        lastPosition_ = p;
    }
    if (now_ < sidestepUntil_) {
        steer(sidestep_, 1.f);
        return false;
    }
    if (path_.empty()) {
        steer(normalized(target - p), 1.f);  // no way on the map: try straight ahead
    } else {
        while (path_.size() > 1 && glm::length(path_.front() - p) < 0.35f) path_.erase(path_.begin());
        // The last waypoint comes from the grid, whose cells are half a unit wide, so the exact
        // target replaces it. Otherwise small radii, such as the 0.05 for pick-ups, could be
        // missed.
        Vec2 next = path_.size() == 1 ? target : path_.front();
        Vec2 d = next - p;
        // Slows down over the last 1.2 units so as not to overshoot: 0.6 away gives half speed,
        // and below 0.42 it stays at 0.35 so that the miner still gets there.
        float amount = path_.size() == 1 ? std::clamp(glm::length(d) / 1.2f, 0.35f, 1.f) : 1.f;
        steer(normalized(d), amount);
    }
    // Being stuck means not getting 0.25 units away from the last noted position within 2 seconds.
    if (glm::length(p - lastPosition_) > 0.25f) {
        lastPosition_ = p;
        lastMoved_ = now_;
    } else if (now_ - lastMoved_ > 2.0) {
        // Not getting anywhere (held by a throw, or caught on a corner): a step aside, then a fresh path.
        Vec2 ahead = normalized(path_.empty() ? target - p : path_.front() - p);
        // The side depends on whether the whole second is even, so repeated attempts do not all
        // push the same way. Heading along +z at 12.7 s, the step goes towards -x; at 13.2 s it
        // goes towards +x.
        float side = (static_cast<long long>(now_) % 2 == 0) ? 1.f : -1.f;
        sidestep_ = Vec2(-ahead.y, ahead.x) * side;
        sidestepUntil_ = now_ + 0.5;
        lastMoved_ = now_;
        path_.clear();
    }
    return false;
}
