// The names the autoplay bot finds a level's things by, as a player knows them by sight. Level scenes keep them
// (content/README.md lists them for content authors); `stackmine --check` reports a level scene without one.
#pragma once

namespace engine {
class ValidationContext;
}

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
}  // namespace bot_names

/// The content check's rule (engine::addContentCheckRule): in a level scene (one holding a LevelManager), an error
/// at the file for every name above that no object carries.
void checkBotNames(engine::ValidationContext& v);
