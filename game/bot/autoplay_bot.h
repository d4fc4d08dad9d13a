// AutoplayBot: plays the game as a person would, behind `stackmine --autoplay`. Each frame it looks at the scene
// (SceneView: positions, what is shown, the stacks) and answers only through the input a player has: the
// joystick's axes and taps on buttons that are on screen. It fetches bombs at the factory when the bag is empty,
// walks to a tower and faces it so the look-ahead finds it, waits while the bombs fly, moves on to the next
// tower, takes pick-ups it passes, places a dynamite at a short tower, and walks into the gate once it shows.
// It sells what it mined, picks up the coins, buys upgrades and trades at the gem shop (bot_economy.cpp).
//
// It prints one line per thing a player would notice (bombs loaded, a tile broken, a tower mined, the final tower
// open, the gate shown, the level changed) and a summary at the end. With `levels` > 0 it ends the run (exit 0)
// after that many level changes; when nothing moves on for `stallSeconds` of game time it ends it with exit 3.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "engine/object/service.h"
#include "game/bot/bot_helper.h"
#include "game/bot/bot_pets.h"
#include "game/bot/path_grid.h"
#include "game/bot/scene_view.h"

namespace engine {
class World;
class Input;
}  // namespace engine

class AutoplayBot final : public engine::Service {
public:
    struct Settings {
        /// Level changes after which the run ends with exit 0; <= 0: play on.
        int levels = -1;
        /// Seconds of game time without progress after which the run ends with exit 3.
        double stallSeconds = 120.0;
    };
    /// Exit code of a run the bot ended because it could not make progress.
    static constexpr int kStuckExitCode = 3;

    /// Progress lines go to `out` (stdout for the game); the stream must outlive the bot.
    AutoplayBot(engine::World& world, Settings settings, std::ostream& out);
    ~AutoplayBot() override;

    void readInput() override;

    // What it has done so far (for the summary and for tests).
    int levelsChanged() const { return levelsChanged_; }
    int tilesBroken() const { return tilesBroken_; }
    int bombsThrown() const { return total_.bombsThrown + level_.bombsThrown; }
    int loads() const { return loads_; }

    /// What the bombs did, over one level or the whole run.
    struct Tally {
        int bombsThrown = 0;  // that left the miner's bag
        int bombsFlown = 0;   // ball bombs seen in the air: a power-up bomb's sub-bombs count one each
        int tileHits = 0;     // bursts where a bomb touched a tile
        int groundPops = 0;   // bombs that came down on the ground
        int bombsLost = 0;    // gone without touching a tile or coming down: left in the air or on a tower
        double longestQuiet = 0.0;  // longest stretch of game time without a tile broken, seconds
        void add(const Tally& other);
        std::string text() const;
    };
    /// The whole run so far, the level being played included.
    Tally total() const;

private:
    enum class Goal { None, Factory, Tower, Pickup, Gate, Collect, Upgrade, Economy };
    enum class TowerPhase { Approach, Face, Mine };

    void newLevel(const SceneView& view);
    void noticeEvents(const SceneView& view);
    void noticeBombs(const SceneView& view);
    void tileBroken();
    void endLevelTally();
    void decide(const SceneView& view);
    void checkStall(const std::string& scene);
    void finish(int exitCode, const std::string& why = {});
    void printSummary();
    void say(const std::string& line);
    void progress() { lastProgress_ = now_; }

    // goals
    void goToFactory(const SceneView& view);
    void mineTower(const SceneView& view);
    void fetchPickup(const SceneView& view);
    void enterGate(const SceneView& view);
    /// A fragment (while the bag has room) or a gem lying within reach, not given up on; nullptr if none.
    const SeenObject* dropNearby(const SceneView& view) const;
    bool startCollecting(const SceneView& view);
    void collectDrop(const SceneView& view);
    /// The money shown has grown since the last visit to the upgrade area.
    bool wantsUpgrade(const SceneView& view) const;
    void visitUpgradeArea(const SceneView& view);
    void noticeCollecting(const SceneView& view);
    const TowerView* chooseTower(const SceneView& view);
    const PickupView* pickupNearby(const SceneView& view) const;
    const TowerView* findTower(const SceneView& view, const std::string& name) const;
    bool pickStandSpot(const SceneView& view, const TowerView& tower);
    // the safari (bot_safari.cpp)
    /// A pet works in the level and the panel has not been used this run.
    bool wantsSafari(const SceneView& view) const;
    void startSafariVisit(const SceneView& view);
    void visitSafari(const SceneView& view);
    /// Early in a level: which animals live in the safari, and whether they walk.
    void noticeSafari();

    // the helper worker (bot_helper.cpp)
    void lookAtHelper();
    void helperNewLevel();
    /// Hires the helper when it is locked and the money covers its price; true while that takes the turn.
    bool buyHelper(const SceneView& view);
    /// The helper is locked and its price not yet covered: upgrades wait, so the money can grow to it.
    bool savingForHelper(const SceneView& view) const;
    /// A tile of `tower` broke: the helper's when it works there, nearer than the miner.
    void countHelperBreak(const TowerView& tower, engine::Vec3 playerPosition);
    std::string helperSummary() const;
    // the economy (bot_economy.cpp): selling, coins, the gem trade, and what the money did
    enum class EconomyPhase { Sell, Coins, GemTrade };
    /// Money earned and spent, over one level or the whole run.
    struct MoneyTally {
        int fromCoins = 0;                // what the coins picked up were worth
        int gemsSold = 0, fromGems = 0;   // gem tokens sold and what they brought
        int upgrades = 0, helper = 0, deposits = 0, otherSpent = 0;
        int fragmentsSold = 0;
        void add(const MoneyTally& other);
        std::string text() const;
    };
    /// Starts a round at the sale area or the gem trade when one is due; false when none is.
    bool startEconomy(const SceneView& view);
    void playEconomy(const SceneView& view);
    void noticeMoney(const SceneView& view);
    void noticeMoneyChange(const SceneView& view, int before, int change);
    void endLevelMoney();
    MoneyTally totalMoney() const;

    // the tutorial (bot_tutorial.cpp)
    /// Follows the tutorial as a new player would: walks when the hint asks, waits while the camera is away and
    /// goes to the place the guiding arrow points at. True when it steered (or stood) this frame.
    bool followTutorial(const SceneView& view);

    // the animals (bot_pets.cpp)
    void petsNewLevel();
    /// Walks into the level's caged animal to free it; true while that takes the turn.
    bool freeAnimal(const SceneView& view);
    /// A free animal stands nearer the fragment at `at` than the miner: it is left to the pet.
    bool leftForPet(engine::Vec3 at, engine::Vec3 playerPosition) const;
    /// Follows the fragments the animals carry and counts those sold.
    void watchPetSales();
    std::string petsSummary() const;

    // walking
    /// Steers toward `target` along the grid path; true once within `radius` of it.
    bool walkTo(const SceneView& view, engine::Vec2 target, float radius);
    void steer(engine::Vec2 direction, float amount);
    void stand();
    void rebuildGrid(const SceneView& view);

    engine::World& world_;
    engine::Input& input_;
    Settings settings_;
    std::ostream& out_;

    double now_ = 0.0;
    double startTime_ = 0.0;
    double lastProgress_ = 0.0;
    bool finished_ = false;
    std::string scene_;
    bool seenLevel_ = false;
    SceneView previous_;

    // counters
    int levelsChanged_ = 0;
    int tilesBroken_ = 0;
    Tally level_, total_;
    double levelStart_ = 0.0;
    double lastBreak_ = 0.0;
    /// Bombs in the air as last seen, with what they have done so far.
    struct Flight {
        SeenObject bomb;
        bool touched = false;
    };
    std::vector<Flight> flights_;
    int loads_ = 0;
    int pickups_ = 0;
    int fragmentsCollected_ = 0;
    int gemsCollected_ = 0;
    int upgradesBought_ = 0;

    // collecting what the tiles dropped, and the upgrade area
    engine::Ref<engine::GameObject> dropTarget_;
    double collectSince_ = 0.0;
    std::map<const void*, double> skippedDrops_;
    int burstFragments_ = 0;
    int burstGems_ = 0;
    double lastCollect_ = 0.0;
    int moneyAtVisit_ = 0;
    double upgradeSince_ = 0.0;
    double lastClick_ = -1e9;
    std::string buying_;
    std::string buyingPrice_;
    int moneyBeforeBuy_ = -1;
    std::vector<std::string> refusedUpgrades_;  // clicked this visit and nothing was taken (at its cap)

    // the economy
    EconomyPhase economyPhase_ = EconomyPhase::Sell;
    double economySince_ = 0.0;
    double lastEconomyChange_ = 0.0;
    double economyPauseUntil_ = 0.0;
    bool economyArrived_ = false;
    bool viaBelt_ = false;
    int moneyAtTrade_ = -1;  // money when the last gem trade visit ended: no new visit until it changes
    std::string moneyScene_;
    int moneyFrames_ = 0;
    int lastMoney_ = -1;
    bool shopLocked_ = false;
    MoneyTally levelMoney_, totalMoney_;

    // what the level has shown so far
    bool finalOpenSaid_ = false;
    bool gateSaid_ = false;
    bool fadeSaid_ = false;
    bool enteredGate_ = false;
    double enteredAt_ = 0.0;
    double retreatUntil_ = 0.0;

    // the current goal
    Goal goal_ = Goal::None;
    std::string towerName_;
    TowerPhase phase_ = TowerPhase::Approach;
    engine::Vec2 standSpot_{0.f};
    int spotTurn_ = 0;
    int spotFailures_ = 0;
    double phaseSince_ = 0.0;
    double lastThrowOrBreak_ = 0.0;
    std::map<std::string, double> skippedTowers_;
    std::string pickupName_;
    std::map<std::string, bool> skippedPickups_;
    double loadSince_ = 0.0;
    double lastLoadChange_ = 0.0;
    bool offPad_ = false;
    bool dynamiteUsed_ = false;

    // the tutorial as seen so far in this scene
    std::string tutorialScene_;
    bool tutorialHint_ = false, tutorialCameraAway_ = false, tutorialArrow_ = false;
    std::vector<std::string> tutorialMarkers_;
    std::string tutorialPointedAt_, tutorialVisited_;
    double tutorialSince_ = 0.0;
    // the safari: one swap of the pet at work per run
    bool visitingSafari_ = false;
    bool safariSwapped_ = false;
    double safariSince_ = 0.0;
    double safariPanelAt_ = -1.0;
    double safariRetryAt_ = 0.0;
    struct SafariAnimalSeen {
        std::string name;
        engine::Vec2 first{0.f};  // where it stood at the first look
        bool walked = false;
    };
    std::vector<SafariAnimalSeen> safariFirst_;  // the animals in the meadow
    double safariSeenAt_ = -1.0;
    bool safariNoticed_ = false;

    // the walk
    PathGrid grid_;
    std::size_t obstacleSignature_ = 0;
    std::vector<engine::Vec2> path_;
    engine::Vec2 pathTarget_{1e9f};
    engine::Vec2 lastPosition_{0.f};
    double lastMoved_ = 0.0;
    double sidestepUntil_ = 0.0;
    engine::Vec2 sidestep_{0.f};
    bool steering_ = false;

    HelperPlay helper_;
    PetPlay pets_;
};
