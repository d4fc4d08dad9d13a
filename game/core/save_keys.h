// The names of the saved keys, written once so a typo cannot split one value into two keys.
// Each level's tower key is not here: it is scene data (GetTowers._saveName).
#pragma once

#include <array>
#include <string_view>

namespace SaveKeys {

inline constexpr std::string_view LevelIndex = "LevelIndex";                    // int
inline constexpr std::string_view Money = "Money";                              // int
inline constexpr std::string_view Topazio = "Topazio";                          // int
inline constexpr std::string_view Esmeralda = "Esmeralda";                      // int
inline constexpr std::string_view Rubi = "Rubi";                                // int
inline constexpr std::string_view Diamante = "Diamante";                        // int
inline constexpr std::string_view SaleGemDesbloqueada = "SaleGemDesbloqueada";  // bool
inline constexpr std::string_view GemDeposit = "GemDeposit";                    // int
inline constexpr std::string_view DestroyedTiles = "DestroyedTiles";            // int
inline constexpr std::string_view UpgradeBomb = "UpgradeBomb";                  // int
inline constexpr std::string_view UpgradeBag = "UpgradeBag";                    // int
inline constexpr std::string_view UpgradeBelt = "UpgradeBelt";                  // int
inline constexpr std::string_view NpcIsHired = "NpcIsHired";                    // bool, true = helper still locked
inline constexpr std::string_view AnimalIsHired = "AnimalIsHired";              // bool, true = animal still caged
inline constexpr std::string_view AnimalsCollected = "AnimalsCollected";        // list of bool
inline constexpr std::string_view Tutorial = "Tutorial";                        // bool
inline constexpr std::string_view TutorialStep = "TutorialStep";                // int
inline constexpr std::string_view TutorialSafari = "TutorialSafari";            // bool
inline constexpr std::string_view TutorialGem = "TutorialGem";                  // bool

/// Every fixed key above, for tools and checks.
inline constexpr std::array<std::string_view, 19> All = {
    LevelIndex, Money,       Topazio,       Esmeralda,     Rubi,     Diamante,     SaleGemDesbloqueada,
    GemDeposit, DestroyedTiles, UpgradeBomb, UpgradeBag,   UpgradeBelt, NpcIsHired, AnimalIsHired,
    AnimalsCollected, Tutorial, TutorialStep, TutorialSafari, TutorialGem};

}  // namespace SaveKeys
