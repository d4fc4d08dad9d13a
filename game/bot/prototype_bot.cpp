/*
 * Plays the prototype by choosing one goal per readInput call and steering towards it with
 * injected stick axes and clicks. decide compares the scene's counts with those of the previous
 * call to keep the tallies and the time of last progress, then takes the first goal that applies:
 * restart, sell, coin, rock, bombs, pile. walkTo follows a path from the PathGrid, which is
 * rebuilt when the number of standing piles changes. A run ends through finish, either after the
 * restart or once the stall time passes without progress.
 */
#include "game/bot/prototype_bot.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "engine/app/app.h"
#include "engine/object/world.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "game/prototype/bomb_local.h"
#include "game/prototype/char_raycast.h"
#include "game/prototype/coins.h"
#include "game/prototype/fabric.h"
#include "game/prototype/little_tile.h"
#include "game/prototype/money.h"
#include "game/prototype/moneyprop.h"
#include "game/prototype/pilhas.h"
#include "game/prototype/player_movement.h"

namespace {

using engine::Vec2;

// Drops the height, so a Vec2's y is the world's z in this bot.
Vec2 flat(engine::Vec3 v) { return {v.x, v.z}; }

// The character is a capsule of radius 0.4, its look-ahead reaches 2.5 from 0.3 in front of it, tiles are 1.2 wide.
constexpr float kCell = 0.25f;
// With this a pile blocks 0.6 + 0.5 = 1.1 units around its centre on each axis, which leaves the
// stand-off point at 1.9 free of its own pile.
constexpr float kClearance = 0.5f;
constexpr float kStandOff = 1.9f;       // from a pile's centre to where the character mines it (on its -z side,
                                        // where the rocks are pushed)
constexpr float kTileHalf = 0.6f;
constexpr double kNoThrow = 3.5;        // seconds at a pile with bombs and none thrown: step back and come again
constexpr double kBackOff = 0.5;        // seconds of stepping back

// Leaves out objects already marked for destruction, so the bot neither counts them nor walks to
// them.
template <class T>
std::vector<T*> present(engine::World& world) {
    std::vector<T*> out = world.findAll<T>();
    std::erase_if(out, [](T* c) { return c->gameObject().destroyRequested(); });
    return out;
}

// Compares ground distance and ignores height; gives null for an empty list.
template <class T>
T* nearest(const std::vector<T*>& list, Vec2 from) {
    T* best = nullptr;
    float bestDistance = 1e9f;
    for (T* c : list) {
        const float d = glm::distance(flat(c->transform().position()), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

}  // namespace

PrototypeBot::PrototypeBot(engine::World& world, double stallSeconds, std::ostream& out)
    : world_(world), input_(world.service<engine::Input>()), stallSeconds_(stallSeconds), out_(out) {
    // Counting from now gives the scene a full stall period before the first progress is due.
    startTime_ = lastProgress_ = world_.clock().time();
    out_ << "autoplay: playing the prototype until its restart button" << std::endl;
}

// Covers a run that ends without finish. The summary reads the world's clock, so the world must
// still be usable here.
PrototypeBot::~PrototypeBot() {
    if (!finished_) printSummary();
}

void PrototypeBot::say(const std::string& line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%7.1fs] ", now_ - startTime_);
    out_ << stamp << line << std::endl;
}

void PrototypeBot::printSummary() {
    // The character may be gone by now; the money last seen by decide then stands in.
    const int money = character_ ? character_->_money : lastMoney_;
    char line[256];
    std::snprintf(line, sizeof line,
                  "autoplay: summary: money %d, %d tiles broken, %d bombs loaded, %d rocks sold, "
                  "%.1f s of game time in %lld frames",
                  money, tilesBroken_, bombsLoaded_, rocksSold_, world_.clock().time() - startTime_,
                  static_cast<long long>(world_.clock().frameCount()));
    out_ << line << std::endl;
}

// The first call decides the exit code and later ones do nothing. Clearing the axes keeps the
// character from walking on with the last stick position.
void PrototypeBot::finish(int exitCode, const std::string& why) {
    if (finished_) return;
    finished_ = true;
    input_.clearAxes();
    if (!why.empty()) out_ << "autoplay: " << why << std::endl;
    printSummary();
    engine::requestExit(world_, exitCode);
}

void PrototypeBot::readInput() {
    if (finished_) return;
    now_ = world_.clock().time();
    playerMovement* character = world_.findFirst<playerMovement>();
    // A missing character is tolerated until the stall time runs out, since this branch does not
    // renew lastProgress_.
    if (!character || !character->bm) {
        stand();
        if (now_ - lastProgress_ > stallSeconds_) finish(3, "no prototype character in scene " + world_.sceneName());
        return;
    }
    // A different character object means a new scene instance. After the restart press that is the
    // successful end; before it, as on the first call, the bot just adopts the character.
    if (character_.get() != character) {
        if (pressedRestart_) {
            say("the scene started over: money " + std::to_string(character->_money));
            finish(0);
            return;
        }
        character_ = character;
    }
    decide(*character);
    if (now_ - lastProgress_ > stallSeconds_)
        finish(3, "stuck: nothing moved on for " + std::to_string(static_cast<int>(stallSeconds_)) + " s");
}

void PrototypeBot::setGoal(Goal goal, const std::string& line) {
    // Repeating the current goal changes nothing, so its line is printed once and goalSince_ keeps
    // the time the goal began.
    if (goal == goal_) return;
    goal_ = goal;
    goalSince_ = now_;
    path_.clear();
    pathTarget_ = Vec2(1e9f);
    if (!line.empty()) say(line);
}

void PrototypeBot::decide(playerMovement& character) {
    bombLocal& stack = *character.bm;
    const Vec2 at = flat(character.transform().position());

    // What a player sees: the piles still standing, the rocks and coins lying about, the stacks, the label.
    std::vector<pilhas*> piles = present<pilhas>(world_);
    std::erase_if(piles, [](pilhas* p) { return !p->returnTheLastTile(); });
    int tiles = 0;
    for (pilhas* p : piles) tiles += static_cast<int>(p->instancesObject.size());
    std::vector<littleTile*> rocks = present<littleTile>(world_);
    std::vector<moneyprop*> lyingCoins = present<moneyprop>(world_);

    // lastTiles_ starts at -1, so the first count is not taken as a change. A drop from 40 to 37
    // adds 3.
    if (lastTiles_ >= 0 && tiles < lastTiles_) tilesBroken_ += lastTiles_ - tiles;
    if (stack.countBomb > lastBombs_) bombsLoaded_ += stack.countBomb - lastBombs_;
    // Progress means a change in one of these four counts. Walking alone does not renew the timer,
    // so a character caught on something still runs into the stall limit.
    if (tiles != lastTiles_ || stack.countBomb != lastBombs_ || stack.countRock != lastRocks_ ||
        character._money != lastMoney_)
        lastProgress_ = now_;
    // pilesLeft_ starts at -1, so the first call builds the grid without announcing a mined pile.
    if (static_cast<int>(piles.size()) != pilesLeft_) {
        if (pilesLeft_ > 0) say("a pile is mined: " + std::to_string(piles.size()) + " left");
        pilesLeft_ = static_cast<int>(piles.size());
        rebuildGrid();
    }
    // Only a sale takes rocks off the stack.
    if (stack.countRock < lastRocks_) rocksSold_ += lastRocks_ - stack.countRock;
    // Stored after the comparisons above; stored earlier, they would hide the changes.
    lastTiles_ = tiles;
    lastBombs_ = stack.countBomb;
    lastRocks_ = stack.countRock;
    lastMoney_ = character._money;

    coins* label = world_.findFirst<coins>();
    if (label && label->buttom && label->buttom->activeInHierarchy()) {
        stand();
        setGoal(Goal::Restart, "money " + std::to_string(character._money) + ": the restart button shows");
        // If the press has no effect, the bot waits here without clicking again, and the stall
        // limit ends the run.
        if (pressedRestart_ || now_ - goalSince_ < 0.5) return;  // a moment, as a player would read it
        // The button is matched by object, not by name, and clicked at its laid-out centre.
        for (const engine::VisibleButton& b : engine::ui::visibleButtons(world_))
            if (b.button && &b.button->gameObject() == label->buttom.get()) {
                say("pressing restart");
                input_.click(b.center.x, b.center.y);
                pressedRestart_ = true;
            }
        return;
    }

    // Rocks are measured against spacebombs, the same limit the bomb loading uses below.
    const bool full = stack.countRock >= stack.spacebombs;
    const bool outOfWork = stack.countBomb == 0 || piles.empty();
    money* area = world_.findFirst<money>();
    // Sells a full stack at once, but a partial one only when there is neither mining nor
    // gathering left. With 3 rocks carried, no bombs and 2 rocks lying about, it gathers those 2
    // first.
    if (area && stack.countRock > 0 && (full || (outOfWork && rocks.empty()))) {
        setGoal(Goal::Sell, "selling " + std::to_string(stack.countRock) + " rock(s)");
        const Vec2 spot = flat(area->localspawn ? area->localspawn->position() : area->transform().position());
        if (walkTo(at, spot, 0.25f)) stand();
        return;
    }
    // A radius of 0 keeps the bot walking into the coin until it leaves the list.
    if (moneyprop* coin = nearest(lyingCoins, at)) {
        setGoal(Goal::Coin);
        walkTo(at, flat(coin->transform().position()), 0.f);
        return;
    }
    if (!full && outOfWork)
        if (littleTile* rock = nearest(rocks, at)) {
            setGoal(Goal::Rock, "gathering " + std::to_string(rocks.size()) + " rock(s)");
            walkTo(at, flat(rock->transform().position()), 0.f);
            return;
        }
    if (piles.empty()) {
        stand();
        return;
    }
    if (stack.countBomb == 0) {
        fabric* factory = world_.findFirst<fabric>();
        if (!factory) return;
        setGoal(Goal::Fabric, "fetching bombs");
        if (walkTo(at, flat(factory->transform().position()), 0.4f)) stand();
        return;
    }
    // Arriving does not change the goal, so the bot waits for a full stack instead of leaving with
    // the first bomb. Carrying 4 of 10, it stands still.
    if (goal_ == Goal::Fabric && stack.countBomb < stack.spacebombs) {
        stand();  // the stack fills within a few steps
        return;
    }
    if (goal_ == Goal::Fabric) say("loaded " + std::to_string(stack.countBomb) + " bombs");

    pilhas* pile = nearest(piles, at);
    setGoal(Goal::Pile);
    const Vec2 centre = flat(pile->transform().position());
    const Vec2 spot = centre - Vec2(0.f, kStandOff);
    // Counted from the later of goal start and last progress. With the goal set at 10 s and
    // progress at 12 s, the bot backs off from 15.5 s to 16 s and then approaches again.
    const double idle = now_ - std::max(goalSince_, lastProgress_);
    if (idle > kNoThrow) {
        // Facing the pile and nothing thrown: the throwing starts only when a pile comes into view anew.
        if (idle < kNoThrow + kBackOff) {
            // The mining spot is on the pile's -z side, so -z leads away from it.
            steer(Vec2(0.f, -1.f), 0.6f);
            return;
        }
        goalSince_ = now_;
    }
    if (!walkTo(at, spot, 0.3f)) return;
    charRaycast* look = character.gameObject().getComponent<charRaycast>();
    if (look && look->theTile) {
        stand();
        return;
    }
    // The character is within 0.3 of a spot 1.9 from the centre, so the vector being normalized
    // cannot be zero.
    steer(glm::normalize(centre - at), 0.25f);  // turn to face it; the pile stops the step
}

bool PrototypeBot::walkTo(Vec2 from, Vec2 to, float radius) {
    if (glm::distance(from, to) <= radius) return true;
    // Plans again only when the target has moved more than 0.3 from the planned one, so a drifting
    // coin does not cost a search on each call.
    if (glm::distance(to, pathTarget_) > 0.3f || path_.empty()) {
        path_ = grid_.empty() ? std::vector<Vec2>{to} : grid_.findPath(from, to);
        // Without a way on the grid the bot heads straight for the target.
        if (path_.empty()) path_ = {to};
        pathTarget_ = to;
    }
    while (path_.size() > 1 && glm::distance(from, path_.front()) < 0.3f) path_.erase(path_.begin());
    // The last stretch aims at the target itself, not the path's end, which may be a nearby free
    // cell or an older position.
    const Vec2 next = path_.size() > 1 ? path_.front() : to;
    const Vec2 d = next - from;
    const float length = glm::length(d);
    if (length < 1e-4f) return true;
    // Slow down for the last stretch so the character stops on the spot.
    const float amount = path_.size() > 1 ? 1.f : std::clamp(length / 1.2f, 0.35f, 1.f);
    // With 0.6 units left the stick is at 0.6 / 1.2 = 0.5. Below 0.42 units it stays at 0.35, so
    // the approach does not fade to nothing.
    steer(d / length, amount);
    return false;
}

void PrototypeBot::steer(Vec2 direction, float amount) {
    // The stick's up is the world's +z, its right the world's +x (the camera looks along +z).
    input_.injectAxes(direction.x * amount, direction.y * amount);
}

void PrototypeBot::stand() { input_.clearAxes(); }

void PrototypeBot::rebuildGrid() {
    std::vector<GroundObstacle> obstacles;
    for (pilhas* p : present<pilhas>(world_)) {
        if (!p->returnTheLastTile()) continue;
        const Vec2 c = flat(p->transform().position());
        // PathGrid reads only the footprint; the heights 0 and 1 merely fill the struct.
        obstacles.push_back(GroundObstacle{c - Vec2(kTileHalf), c + Vec2(kTileHalf), 0.f, 1.f});
    }
    Vec2 lo(-30.f), hi(30.f);
    if (engine::GameObject* ground = world_.findObject("Ground")) {
        const Vec2 c = flat(ground->transform().position());
        // Treats the ground as one unit wide before scaling: a scale of 20 reaches 10 to either
        // side. Without such an object the box of 60 by 60 above is used.
        const Vec2 half = flat(ground->transform().localScale()) * 0.5f;
        lo = c - half;
        hi = c + half;
    }
    grid_.build(lo, hi, kCell, obstacles, kClearance);
    // The old path was planned around the old piles, so the next walkTo has to plan anew.
    path_.clear();
    pathTarget_ = Vec2(1e9f);
}
