#include "game/bot/prototype_bot.h"

#include <algorithm>
#include <cstdio>

#include "engine/object/world.h"
#include "engine/ui/input.h"

namespace game {

namespace {

using engine::Vec2;

// The character is a capsule of radius 0.4, its look-ahead reaches 2.5 from 0.3 in front of it, tiles are 1.2 wide.
constexpr float kCell = 0.25f;
constexpr float kClearance = 0.5f;
constexpr float kStandOff = 1.9f;        // from a pile's centre to where the character mines it (on its -z side,
                                         // where the rocks are pushed)
constexpr float kTileHalf = 0.6f;
constexpr float kFacing = 10.f;          // degrees off a pile's centre at which the look-ahead finds its tiles
constexpr double kNoThrow = 3.5;         // seconds at a pile with bombs and none thrown: step back and come again
constexpr double kBackOff = 0.5;         // seconds of stepping back
constexpr double kLoadSettled = 1.0;     // seconds without a new bomb that end a visit to the fabric area

template <class T>
const T* nearest(const std::vector<T>& list, Vec2 from, engine::Vec3 (*where)(const T&)) {
    const T* best = nullptr;
    float bestDistance = 1e9f;
    for (const T& item : list) {
        const float d = glm::distance(flat(where(item)), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = &item;
        }
    }
    return best;
}

engine::Vec3 itself(const engine::Vec3& p) { return p; }
engine::Vec3 ofCoin(const EconomyView::Coin& c) { return c.position; }
engine::Vec3 ofTower(const TowerView& t) { return t.position; }

}  // namespace

PrototypeBot::PrototypeBot(engine::World& world, double stallSeconds, std::ostream& out)
    : world_(world),
      input_(world.service<engine::Input>()),
      stallSeconds_(stallSeconds),
      report_(world, out),
      walker_(input_, kCell, kClearance) {
    report_.setSummary([this] {
        char line[256];
        std::snprintf(line, sizeof line,
                      "summary: money %d, %d tiles broken, %d bombs loaded, %d rocks sold, "
                      "%.1f s of game time in %lld frames",
                      money_, tilesBroken_, bombsLoaded_, rocksSold_, world_.clock().time() - report_.startTime(),
                      static_cast<long long>(world_.clock().frameCount()));
        return std::vector<std::string>{line};
    });
    report_.tell("playing the prototype until its restart button");
}

PrototypeBot::~PrototypeBot() { report_.close(); }

void PrototypeBot::finish(int exitCode, const std::string& why) {
    input_.clearAxes();
    report_.finish(exitCode, why);
}

void PrototypeBot::readInput() {
    if (report_.finished()) return;
    report_.setTime(world_.clock().time());
    SceneView view = observeScene(world_);
    if (!view.hasPlayer) {
        walker_.stand();
        if (report_.idle() > stallSeconds_) finish(3, "no prototype character in scene " + view.scene);
        return;
    }
    if (character_ != view.player) {
        if (pressedRestart_) {
            report_.say("the scene started over: money " + std::to_string(std::max(0, view.prototype.money)));
            finish(0);
            return;
        }
        character_ = view.player;
        previous_ = view;
    }
    walker_.look(report_.now(), view.playerPosition, previous_.playerPosition);
    notice(view);
    decide(view);
    previous_ = std::move(view);
    if (report_.idle() > stallSeconds_)
        finish(3, "stuck: nothing moved on for " + std::to_string(static_cast<int>(stallSeconds_)) + " s");
}

void PrototypeBot::setGoal(Goal goal, const std::string& line) {
    if (goal == goal_) return;
    goal_ = goal;
    goalSince_ = report_.now();
    if (!line.empty()) report_.say(line);
}

void PrototypeBot::notice(const SceneView& view) {
    // What a player sees: the piles still standing, the stacks, the money counter.
    const int tiles = view.standingTiles();
    if (lastTiles_ >= 0 && tiles < lastTiles_) tilesBroken_ += lastTiles_ - tiles;
    if (view.carriedBombs > previous_.carriedBombs) bombsLoaded_ += view.carriedBombs - previous_.carriedBombs;
    if (view.prototype.money >= 0) money_ = view.prototype.money;
    // Bombs loaded are no progress: a pile that takes no damage would keep a bot fetching them for ever.
    if (tiles != lastTiles_ || view.carriedFragments != previous_.carriedFragments ||
        view.prototype.money != previous_.prototype.money)
        report_.progress();
    int piles = 0;
    for (const TowerView& t : view.towers) piles += t.standing > 0;
    if (piles != pilesLeft_) {
        if (pilesLeft_ > 0) report_.say("a pile is mined: " + std::to_string(piles) + " left");
        pilesLeft_ = piles;
        mapPiles(view);
    }
    // Only a sale takes rocks off the stack.
    if (view.carriedFragments < previous_.carriedFragments)
        rocksSold_ += previous_.carriedFragments - view.carriedFragments;
    lastTiles_ = tiles;
}

void PrototypeBot::decide(const SceneView& view) {
    const PrototypeView& scene = view.prototype;
    const double now = report_.now();
    const Vec2 at = flat(view.playerPosition);

    if (scene.restartShown) {
        walker_.stand();
        setGoal(Goal::Restart, "money " + std::to_string(money_) + ": the restart button shows");
        if (pressedRestart_ || now - goalSince_ < 0.5) return;  // a moment, as a player would read it
        if (scene.restartPressable) {
            report_.say("pressing restart");
            input_.click(scene.restartCenter.x, scene.restartCenter.y);
            pressedRestart_ = true;
        }
        return;
    }

    const bool full = stackSize_ > 0 && view.carriedFragments >= stackSize_;
    const bool minedOut = pilesLeft_ == 0;
    const bool outOfWork = view.carriedBombs == 0 || minedOut;
    if (scene.hasMoneyArea && view.carriedFragments > 0 && (full || (outOfWork && scene.rocks.empty()))) {
        setGoal(Goal::Sell, "selling " + std::to_string(view.carriedFragments) + " rock(s)");
        walker_.walkTo(flat(scene.moneySpot), 0.25f);
        return;
    }
    if (const EconomyView::Coin* coin = nearest(view.economy.coins, at, ofCoin)) {
        setGoal(Goal::Coin);
        walker_.walkTo(flat(coin->position), 0.f);
        return;
    }
    if (!full && outOfWork)
        if (const engine::Vec3* rock = nearest(scene.rocks, at, itself)) {
            setGoal(Goal::Rock, "gathering " + std::to_string(scene.rocks.size()) + " rock(s)");
            walker_.walkTo(flat(*rock), 0.f);
            return;
        }
    if (minedOut) {
        walker_.stand();
        return;
    }
    if (view.carriedBombs == 0 || goal_ == Goal::Fabric) {
        if (!scene.hasFabric) return;
        setGoal(Goal::Fabric, "fetching bombs");
        if (!walker_.walkTo(flat(scene.fabric), 0.4f)) return;
        // The stack fills within a few steps: it is full once no bomb has come for a moment.
        if (view.carriedBombs != previous_.carriedBombs || view.carriedBombs == 0) goalSince_ = now;
        if (now - goalSince_ < kLoadSettled) return;
        stackSize_ = std::max(stackSize_, view.carriedBombs);
        report_.say("loaded " + std::to_string(view.carriedBombs) + " bombs");
    }

    std::vector<TowerView> piles;
    for (const TowerView& t : view.towers)
        if (t.standing > 0) piles.push_back(t);
    const TowerView* pile = nearest(piles, at, ofTower);
    setGoal(Goal::Pile);
    const Vec2 centre = flat(pile->position);
    const Vec2 spot = centre - Vec2(0.f, kStandOff);
    const double idle = now - std::max(goalSince_, now - report_.idle());
    if (idle > kNoThrow) {
        // Facing the pile and nothing thrown: the throwing starts only when a pile comes into view anew.
        if (idle < kNoThrow + kBackOff) {
            walker_.steer(Vec2(0.f, -1.f), 0.6f);
            return;
        }
        goalSince_ = now;
    }
    if (!walker_.walkTo(spot, 0.3f)) return;
    if (angleDegrees(flat(view.playerForward), centre - at) < kFacing) return;  // the look-ahead has it
    walker_.steer(glm::normalize(centre - at), 0.25f);  // turn to face it; the pile stops the step
}

void PrototypeBot::mapPiles(const SceneView& view) {
    std::vector<GroundObstacle> obstacles;
    for (const TowerView& t : view.towers) {
        if (t.standing == 0) continue;
        const Vec2 c = flat(t.position);
        obstacles.push_back(GroundObstacle{c - Vec2(kTileHalf), c + Vec2(kTileHalf), 0.f, 1.f});
    }
    const Vec2 lo = view.hasGround ? view.groundMin : Vec2(-30.f), hi = view.hasGround ? view.groundMax : Vec2(30.f);
    walker_.map(lo, hi, obstacles);
}

}  // namespace game
