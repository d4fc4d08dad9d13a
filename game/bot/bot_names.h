// The names the autoplay bot finds a level's things by, as a player knows them by sight. Level scenes keep them
// (content/README.md lists them for content authors); `stackmine --check` reports a level scene without one.
#pragma once

namespace engine {
class ValidationContext;
}

namespace game {

namespace bot_names {
inline constexpr const char* kPlayerTag = "Player";            // the miner: a root object with this tag
inline constexpr const char* kBombStack = "BombStack";         // the miner's child its bombs are stacked under
inline constexpr const char* kTileTag = "Tile";                // tiles, each under its tower
inline constexpr const char* kFinalTower = "FinalTower";       // the final tower
inline constexpr const char* kFactory = "BombFactory";         // the bomb factory ...
inline constexpr const char* kFactoryPad = "Pad";              // ... and its pad (a BoxCollider) to stand on
inline constexpr const char* kGate = "Gate";                   // the gate: a root object
inline constexpr const char* kFade = "Fade";                   // the screen fade (an Image below it)
inline constexpr const char* kGround = "Ground";               // the ground, on the Ground layer
inline constexpr const char* kDynamiteButton = "DynamiteButton";
inline constexpr const char* kRockStack = "RockStack";         // the miner's child its fragments are stacked under
inline constexpr const char* kBagFull = "BagFull";             // the bag-full sign
inline constexpr const char* kMoneyText = "MoneyText";         // the money on the HUD (a Text)
inline constexpr const char* kUpgradeArea = "UpgradeArea";     // the upgrade pad: a root object
inline constexpr const char* kUpgradePanel = "UpgradePanel";   // the panel; each column's "Level" Text
inline constexpr const char* kUpgradeLevel = "Level";
inline constexpr const char* kUpgradePrice = "Price";
inline constexpr const char* kGemRowPrefix = "GemRow";         // the HUD's gem rows (a Text below each)
inline constexpr const char* kSaleArea = "SaleArea";           // the sale pad: a root object
inline constexpr const char* kBelt = "Belt";                   // the belt to it: a root object, running along +z
inline constexpr const char* kGemTrade = "GemTrade";           // the gem trade pad: a root object ...
inline constexpr const char* kGemShop = "CanvasGemShop";       // ... its locked-shop sign, shown while locked ...
inline constexpr const char* kGemShopMissing = "Missing";      // ... and the sign's Text of the amount missing
// Roots that templates make during play, counted by the bot (not checked: no scene holds them).
inline constexpr const char* kFactoryBomb = "FactoryBomb";
inline constexpr const char* kExplosion = "Explosion";
inline constexpr const char* kBombPuff = "BombPuff";
inline constexpr const char* kCoinTag = "Coin";                // coins from sold fragments
inline constexpr const char* kBagCountSign = "BagCount";       // the count sign over the bombs, not a bomb
inline constexpr const char* kBagFullSign = "FULL";           // ... and what it says over a full bag
// The helper worker: a root with this tag, the price sign over it while locked (a Text), its panel and button.
inline constexpr const char* kHelperTag = "Helper";
inline constexpr const char* kHelperPrice = "HelperPrice";
inline constexpr const char* kHelperPanel = "HelperPanel";
inline constexpr const char* kHelperButton = "HelperButton";
// The animals: roots with this tag, their cage while caged, the fragments on their back under the bag point.
inline constexpr const char* kPetTag = "Pet";
inline constexpr const char* kCage = "Cage";
inline constexpr const char* kBagPoint = "BagPoint";
// The safari: the meadow (a root), its panel and the panel's entries.
inline constexpr const char* kSafari = "Safari";
inline constexpr const char* kSafariPanel = "SafariPanel";
inline constexpr const char* kSafariEntryPrefix = "Entry";
// The tutorial: the hint, the guiding arrow, the joystick (hidden while the camera is away), the markers (roots).
inline constexpr const char* kTutorialHint = "TutorialIcon";
inline constexpr const char* kGuideArrow = "GuideArrow";
inline constexpr const char* kJoystickZone = "JoystickZone";
inline constexpr const char* kMarkerSuffix = "Marker";
// The prototype scene: the fabric area, the money area's coin spawn, the rocks, the money counter and the restart.
inline constexpr const char* kFabric = "Fabric";
inline constexpr const char* kMoneyArea = "Money";
inline constexpr const char* kCoinSpawn = "CoinSpawn";
inline constexpr const char* kRockTag = "Fragment";
inline constexpr const char* kCoinText = "CoinText";
inline constexpr const char* kRestartButton = "RestartButton";
}  // namespace bot_names

/// The content check's rule (engine::addContentCheckRule): in a level scene (one holding a LevelManager), an error
/// at the file for every name above that no object carries.
void checkBotNames(engine::ValidationContext& v);

}  // namespace game
