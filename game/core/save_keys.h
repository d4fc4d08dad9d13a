// The names of the saved keys, written once so a typo cannot split one value into two keys.
// Each level's tower key is not here: it is scene data (GetTowers._saveName).
#pragma once

#include <array>
#include <string_view>

#include "engine/save/save_command.h"

namespace game {

namespace SaveKeys {

inline constexpr std::string_view LevelIndex = "LevelIndex";
inline constexpr std::string_view Money = "Money";
inline constexpr std::string_view Topazio = "Topazio";
inline constexpr std::string_view Esmeralda = "Esmeralda";
inline constexpr std::string_view Rubi = "Rubi";
inline constexpr std::string_view Diamante = "Diamante";
inline constexpr std::string_view SaleGemDesbloqueada = "SaleGemDesbloqueada";
inline constexpr std::string_view GemDeposit = "GemDeposit";
inline constexpr std::string_view DestroyedTiles = "DestroyedTiles";
inline constexpr std::string_view UpgradeBomb = "UpgradeBomb";
inline constexpr std::string_view UpgradeBag = "UpgradeBag";
inline constexpr std::string_view UpgradeBelt = "UpgradeBelt";
inline constexpr std::string_view NpcIsHired = "NpcIsHired";        // true = helper still locked
inline constexpr std::string_view AnimalIsHired = "AnimalIsHired";  // true = animal still caged
inline constexpr std::string_view AnimalsCollected = "AnimalsCollected";
inline constexpr std::string_view Tutorial = "Tutorial";
inline constexpr std::string_view TutorialStep = "TutorialStep";
inline constexpr std::string_view TutorialSafari = "TutorialSafari";
inline constexpr std::string_view TutorialGem = "TutorialGem";
// The player's settings, saved switched off so a save without them (an older one) has everything on.
inline constexpr std::string_view SoundOff = "SoundOff";
inline constexpr std::string_view MusicOff = "MusicOff";
inline constexpr std::string_view VibrationOff = "VibrationOff";
inline constexpr std::string_view ShakeOff = "ShakeOff";

/// Every fixed key above with the one type it is saved with, for the save tool and checks.
inline constexpr std::array<engine::KnownSaveKey, 23> All = {{
    {LevelIndex, engine::SaveType::Int},
    {Money, engine::SaveType::Int},
    {Topazio, engine::SaveType::Int},
    {Esmeralda, engine::SaveType::Int},
    {Rubi, engine::SaveType::Int},
    {Diamante, engine::SaveType::Int},
    {SaleGemDesbloqueada, engine::SaveType::Bool},
    {GemDeposit, engine::SaveType::Int},
    {DestroyedTiles, engine::SaveType::Int},
    {UpgradeBomb, engine::SaveType::Int},
    {UpgradeBag, engine::SaveType::Int},
    {UpgradeBelt, engine::SaveType::Int},
    {NpcIsHired, engine::SaveType::Bool},
    {AnimalIsHired, engine::SaveType::Bool},
    {AnimalsCollected, engine::SaveType::BoolList},
    {Tutorial, engine::SaveType::Bool},
    {TutorialStep, engine::SaveType::Int},
    {TutorialSafari, engine::SaveType::Bool},
    {TutorialGem, engine::SaveType::Bool},
    {SoundOff, engine::SaveType::Bool},
    {MusicOff, engine::SaveType::Bool},
    {VibrationOff, engine::SaveType::Bool},
    {ShakeOff, engine::SaveType::Bool},
}};

}  // namespace SaveKeys

}  // namespace game
