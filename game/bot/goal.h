// Goal: one thing the autoplay bot does (fetch bombs, mine a tower, sell, ...), in a file of its own under goals/.
// Each frame every goal says how much it wants to act now (its score, from what the bot sees); the chooser
// (goal_chooser.h) gives the frame to the highest and lets it step: steer, stand or tap, through the walker and the
// input a player has. The scores share one scale (Urgency below), so the order of things is read in one place.
#pragma once

#include <string>

#include "game/bot/scene_view.h"

namespace engine {
class Input;
}

namespace game {

class Reporter;
class Walker;
struct RunTally;

/// How firmly the goal at work holds the bot: what may step in before it is done.
enum class Engagement {
    Idle,      // nothing under way
    Walking,   // on the way to a tower: anything may step in
    Mining,    // at a tower, facing it, bombs on the way
    Fetching,  // walking to a pick-up
    Loading,   // at the bomb factory
    Errand,    // a visit that ends before the next thing starts
};

/// The scores, highest first. A goal at work that holds on to an errand scores kErrand.
namespace urgency {
inline constexpr int kTutorial = 100;     // the tutorial asks for something
inline constexpr int kInTheGate = 90;     // walked into the gate: waiting for the fade
inline constexpr int kHire = 80;          // the money covers the helper
inline constexpr int kFree = 70;          // an animal waits in its cage
inline constexpr int kErrand = 60;
inline constexpr int kSafari = 55;        // the pet at work could be swapped
inline constexpr int kCollectAtGate = 50; // the level is done: what lies about first
inline constexpr int kSell = 46;
inline constexpr int kGemShop = 45;
inline constexpr int kGate = 40;          // the level is done
inline constexpr int kLoading = 38;       // at the factory until the load settles
inline constexpr int kCollectBeforeLoad = 36;  // out of bombs: what lies about first, then the walk back
inline constexpr int kUpgrade = 35;       // more money than at the last visit
inline constexpr int kLanding = 29;       // the last bombs are still in the air
inline constexpr int kFetchBombs = 28;    // the bag is empty
inline constexpr int kPickup = 25;        // on the way to a pick-up
inline constexpr int kCollect = 20;       // a drop lies within reach
inline constexpr int kPickupNearby = 19;  // a pick-up lies within reach
inline constexpr int kMine = 10;          // bombs on the back
}  // namespace urgency

/// What goals tell each other through the bot: what a fall of the money pays for, and the moments that matter.
struct BotFacts {
    /// Bombs thrown, a tile broken, a dynamite placed: what keeps the miner at its tower.
    double lastThrowOrBreak = 0.0;
    /// The tower the last dynamite was placed at, and when: the tiles it breaks are the dynamite's.
    std::string dynamiteTower;
    double dynamiteAt = -1e9;
    /// After a walk to a pad given up, neither the sale nor the gem trade starts before this.
    double economyPausedUntil = 0.0;
    /// The upgrade clicked and not yet paid ("UpgradeBomb"; empty: none), its price as shown and the money before.
    std::string upgradeBuying, upgradePrice;
    int moneyBeforeUpgrade = -1;
    /// On the way to hire the helper, or given up on it in this level.
    bool hiring = false;
    bool helperGaveUp = false;
    /// At the gem trade: a fall of the money is paid into the gem shop.
    bool atGemTrade = false;
    /// A sale ended with the gem trade due: the visit goes on there.
    bool gemTradeNext = false;
    /// The money when the last gem trade visit ended: no new visit to pay in until it changes.
    int moneyAtGemTrade = -1;
};

/// What a goal works with during a frame.
struct BotContext {
    const SceneView& view;
    /// The frame before (the same view on a level's first frame).
    const SceneView& previous;
    double now;
    Walker& walker;
    Reporter& report;
    engine::Input& input;
    RunTally& tally;
    BotFacts& facts;
    /// How firmly the goal at work holds the bot (Idle when none does).
    Engagement engagement;
};

enum class Step {
    Continue,  // acted and keeps the bot
    Done,      // acted (or left the stick as it was) and is finished
    Pass,      // finished without acting: the frame goes to the next goal
};

class Goal {
public:
    virtual ~Goal() = default;
    /// What the bot is doing while it has this goal, for the line of a stuck run ("fetching bombs").
    virtual std::string doing() const = 0;
    /// How much it wants the frame (0: not at all), on the urgency scale; `atWork`: it had the last frame.
    virtual int score(const BotContext& c, bool atWork) = 0;
    /// It takes over from another goal (or none).
    virtual void begin(BotContext&) {}
    virtual Step step(BotContext& c) = 0;
    virtual Engagement engagement() const { return Engagement::Errand; }
    /// Whether it steps in for a frame and leaves the goal at work as it was (the tutorial's asks).
    virtual bool passing() const { return false; }
    /// Every frame with a miner, before the choice, whether or not it acts: to see what changed.
    virtual void watch(BotContext&) {}
    /// A new level opened: what the goal knew of the last one is gone.
    virtual void newLevel(BotContext&) {}
};

}  // namespace game
