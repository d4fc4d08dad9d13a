#include "game/economy/economy_manager.h"

#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/world/level_manager.h"

using Orvel::Utilities::DataManager;

void EconomyManager::onEnable() { levelChanged_ = LevelManager::OnLevelChanged.subscribe([this] { ResetGems(); }); }

void EconomyManager::onDisable() {
    LevelManager::OnLevelChanged.unsubscribe(levelChanged_);
    levelChanged_ = 0;
}

void EconomyManager::onStart() {}

void EconomyManager::PlaySound() {}

void EconomyManager::ResetGems() {
    ruby = 0;
    topazio = 0;
    diamond = 0;
    emerald = 0;
    DataManager::SaveData(SaveKeys::Topazio, 0);
    DataManager::SaveData(SaveKeys::Esmeralda, 0);
    DataManager::SaveData(SaveKeys::Rubi, 0);
    DataManager::SaveData(SaveKeys::Diamante, 0);
}
