#include "game/economy/economy_manager.h"

#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/data/registry.h"
#include "engine/object/game_object.h"

#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/economy/gem_counters.h"
#include "game/world/level_manager.h"
#include "game/world/level_system.h"

using Orvel::Utilities::DataManager;

void EconomyManager::describe(engine::ComponentType<EconomyManager>& type) {
    STACKMINE_FIELD(type, _allMoneyToGetInLevel);
    STACKMINE_FIELD(type, _money);
    STACKMINE_FIELD(type, _allMoneyGet);
    STACKMINE_FIELD(type, diamond);
    STACKMINE_FIELD(type, emerald);
    STACKMINE_FIELD(type, ruby);
    STACKMINE_FIELD(type, topazio);
    type.method("PlaySound", &EconomyManager::PlaySound);
}

void EconomyManager::onEnable() {
    levelChanged_ = LevelManager::OnLevelChanged.subscribe(*this, [this] { ResetGems(); });
    loadData_ = LevelSystem::OnLoadData.subscribe(*this, [this] { LoadFromSave(); });
    saveData_ = LevelSystem::OnSaveData.subscribe(*this, [this] { WriteToSave(); });
}

void EconomyManager::onDisable() {
    LevelManager::OnLevelChanged.unsubscribe(levelChanged_);
    LevelSystem::OnLoadData.unsubscribe(loadData_);
    LevelSystem::OnSaveData.unsubscribe(saveData_);
    levelChanged_ = loadData_ = saveData_ = 0;
}

void EconomyManager::LoadFromSave() {
    // Negative counts would let a purchase or a sale run below nothing.
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    _money = DataManager::LoadInRange(SaveKeys::Money, 0, kMax);
    topazio = DataManager::LoadInRange(SaveKeys::Topazio, 0, kMaxGemCount);
    emerald = DataManager::LoadInRange(SaveKeys::Esmeralda, 0, kMaxGemCount);
    ruby = DataManager::LoadInRange(SaveKeys::Rubi, 0, kMaxGemCount);
    diamond = DataManager::LoadInRange(SaveKeys::Diamante, 0, kMaxGemCount);
    loadedFromSave_ = true;
}

void EconomyManager::WriteToSave() const {
    if (!loadedFromSave_) return;
    DataManager::SaveData(SaveKeys::Money, _money);
    DataManager::SaveData(SaveKeys::Topazio, topazio);
    DataManager::SaveData(SaveKeys::Esmeralda, emerald);
    DataManager::SaveData(SaveKeys::Rubi, ruby);
    DataManager::SaveData(SaveKeys::Diamante, diamond);
}

void EconomyManager::onStart() { _audioSource = gameObject().getComponent<engine::AudioSource>(); }

void EconomyManager::PlaySound() {
    if (_audioSource && !_audioSource->isPlaying()) _audioSource->Play();
}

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
