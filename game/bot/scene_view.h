// SceneView: what the autoplay bot sees of a level, read from the scene the way a player reads the screen: where
// things are (transforms), what is shown (active flags, the fade's opacity, the buttons on screen) and how big the
// stacks are (objects stacked on the miner's back, tiles standing). It uses engine types only and never calls
// the game or reads its components, so the bot can only do what a person holding the phone could.
//
// It relies on the names the level scenes give their objects (game/bot/bot_names.h): the miner is tagged "Player"
// and carries its bombs under "BombStack"; tiles are tagged "Tile" and stand under their tower ("FinalTower" for
// the final one); the factory is "BombFactory" with its "Pad", the gate "Gate", the fade "Fade", pick-ups are on
// the "Pickup" layer and the dynamite button is "DynamiteButton". The economy, the helper, the animals, the tutorial
// and the prototype scene have views of their own, held here, so everything the bot sees is in one place.
#pragma once

#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/math.h"
#include "engine/object/ref.h"
#include "game/bot/animals_view.h"
#include "game/bot/economy_view.h"
#include "game/bot/helper_view.h"
#include "game/bot/prototype_view.h"
#include "game/bot/tutorial_view.h"

namespace engine {
class World;
}

namespace game {

/// A box on the ground that the miner cannot walk through (world x/z extents and height range).
struct GroundObstacle {
    engine::Vec2 min{0.f}, max{0.f};
    float bottom = 0.f, top = 0.f;
};

struct TowerView {
    engine::Ref<engine::GameObject> object;
    std::string name;
    engine::Vec3 position{0.f};
    bool final = false;
    /// Tiles built into the tower (shown or not) and those standing now (shown, not yet broken).
    int built = 0;
    int standing = 0;
    /// Positions of the standing tiles, bottom first.
    std::vector<engine::Vec3> tiles;
};

struct PickupView {
    engine::Ref<engine::GameObject> object;
    std::string name;
    engine::Vec3 position{0.f};
};

/// Something seen at a place: a bomb in the air, or the effect a bomb left.
struct SeenObject {
    engine::Ref<engine::GameObject> object;
    engine::Vec3 position{0.f};
};

/// A purchase button of the upgrade panel that can be pressed now (it is shown and its price is covered).
struct UpgradeButtonView {
    std::string upgrade;  ///< the panel column's name, e.g. "UpgradeBomb"
    std::string price;    ///< as shown on the button
    engine::Vec2 center{0.f};
};

struct SceneView {
    std::string scene;
    bool hasPlayer = false;
    /// The miner (a new one after the scene started over).
    engine::Ref<engine::GameObject> player;
    engine::Vec3 playerPosition{0.f};
    engine::Vec3 playerForward{0.f, 0.f, 1.f};
    /// Bombs stacked on the miner's back (the count sign over them is none).
    int carriedBombs = 0;
    /// The count sign over them says the bag is full.
    bool bombBagFull = false;
    /// Bombs in the air (thrown ones on the way to a tower) and factory bombs gliding to the bag.
    int flyingBombs = 0;
    int factoryBombs = 0;
    /// Thrown bombs and sub-bombs (the ball-shaped ones; a placed dynamite is not among them).
    std::vector<SeenObject> bombs;
    /// The bursts a bomb makes when it touches a tile ("Explosion"), and the puffs of bombs that came down on the
    /// ground ("BombPuff").
    std::vector<SeenObject> tileHits;
    std::vector<SeenObject> groundPops;
    std::vector<TowerView> towers;
    bool hasFactory = false;
    engine::Vec3 factoryPad{0.f};
    engine::Vec2 factoryPadHalf{0.f};
    bool gateShown = false;
    engine::Vec3 gatePosition{0.f};
    /// Opacity of the full-screen fade (1 black, 0 clear); 0 when there is none.
    float fadeAlpha = 0.f;
    std::vector<PickupView> pickups;
    /// Screen centre of the dynamite button while it is shown and can be pressed.
    bool dynamiteButton = false;
    engine::Vec2 dynamiteButtonCenter{0.f};
    /// Fragments and gems lying in the level (not yet flying into a bag).
    std::vector<SeenObject> fragments;
    std::vector<SeenObject> gems;
    /// Fragments stacked on the miner's back, and whether the bag-full sign shows.
    int carriedFragments = 0;
    bool bagFull = false;
    /// The money and the gem counts the HUD shows (-1: no money counter on screen).
    int money = -1;
    int gemsShown = 0;
    /// The floor area that opens the upgrade panel, and the panel's buttons that can be pressed.
    bool hasUpgradeArea = false;
    engine::Vec3 upgradeArea{0.f};
    bool upgradePanelShown = false;
    std::vector<UpgradeButtonView> upgradeButtons;
    std::vector<std::string> upgradeLevels;  ///< the level label of each column, in panel order
    int cheapestUpgrade = -1;                ///< the lowest price the open panel shows (-1: none shown)
    /// The walkable ground (x/z) and what stands on it.
    bool hasGround = false;
    engine::Vec2 groundMin{0.f}, groundMax{0.f};
    std::vector<GroundObstacle> obstacles;
    /// The sale pad, the belt, the coins and the gem trade (economy_view.h).
    EconomyView economy;
    HelperView helper;
    AnimalsView animals;
    TutorialView tutorial;
    PrototypeView prototype;

    /// Towers that are not the final one.
    int standingOrdinaryTiles() const;
    int standingTiles() const;
    const TowerView* finalTower() const;
    /// Every ordinary tower is down to its bottom tile or less (what opens the final tower).
    bool ordinaryTowersDown() const;
};

/// Looks at the world's open scene now.
SceneView observeScene(engine::World& world);

}  // namespace game
