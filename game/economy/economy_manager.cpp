#include "game/economy/economy_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/data/registry.h"
#include "engine/object/game_object.h"

#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/world/level_manager.h"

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
}

void EconomyManager::onDisable() {
    LevelManager::OnLevelChanged.unsubscribe(levelChanged_);
    levelChanged_ = 0;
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
