/*
 * Moves money and gem counts between the save store and the running scene, and tells listeners
 * when money moves. Level events drive loading, saving and the gem reset, and are followed only
 * while the component is enabled. Earn and Spend change the money first, then go through Announce,
 * which saves before it notifies. Loading must come before a full save, because WriteToSave does
 * nothing until loadedFromSave_ is set.
 */
#include "game/economy/economy_manager.h"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/data/registry.h"
#include "engine/object/game_object.h"

#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/economy/gem_counters.h"
#include "game/economy/price_rule.h"
#include "game/world/level_manager.h"
#include "game/world/level_system.h"

namespace game {

using Orvel::Utilities::DataManager;

namespace {

// a + b held to the int32 range.
std::int32_t Saturated(std::int64_t a, std::int64_t b) {
    // The sum is made in 64 bits, where two int32 values cannot overflow, and then clamped:
    // 2147483640 + 100 gives 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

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
    // 0 is the value the tokens have before any subscription; onEnable fills them again.
    levelChanged_ = loadData_ = saveData_ = 0;
}

void EconomyManager::LoadFromSave() {
    // Negative counts would let a purchase or a sale run below nothing.
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    // Kept so listeners get the movement as well as the total: 50 in the scene and 200 in the save
    // announce 150.
    const std::int32_t before = _money;
    _money = DataManager::LoadInRange(SaveKeys::Money, 0, kMax);
    topazio = DataManager::LoadInRange(SaveKeys::Topazio, 0, kMaxGemCount);
    emerald = DataManager::LoadInRange(SaveKeys::Esmeralda, 0, kMaxGemCount);
    ruby = DataManager::LoadInRange(SaveKeys::Rubi, 0, kMaxGemCount);
    diamond = DataManager::LoadInRange(SaveKeys::Diamante, 0, kMaxGemCount);
    loadedFromSave_ = true;
    // Widened before negating, because the lowest int32 has no positive counterpart in 32 bits.
    const std::int32_t moved = Saturated(_money, -static_cast<std::int64_t>(before));
    // Announced directly and not through Announce, which would write the value just read back to
    // the store.
    OnMoneyChanged.announce(MoneyChange{moved, _money, MoneySource::Load, std::nullopt});
}

void EconomyManager::Earn(std::int32_t amount, MoneySource source, std::optional<engine::Vec3> place) {
    if (amount <= 0) return;
    const std::int32_t before = _money;
    _money = Saturated(_money, amount);
    _allMoneyGet = Saturated(_allMoneyGet, amount);
    PlaySound();
    // Announces what was really added, not the amount asked for: at 2147483640, earning 100
    // announces 7. At the limit the sound still plays, but nothing is saved or announced.
    if (_money != before) Announce(_money - before, source, place);
}

bool EconomyManager::CanAfford(std::int32_t price) const { return CoversPrice(_money, price); }

bool EconomyManager::Spend(std::int32_t price, MoneySource source, std::optional<engine::Vec3> place) {
    // The check comes before the subtraction, so a refused purchase changes, saves and announces
    // nothing.
    if (!CanAfford(price)) return false;
    _money -= price;
    // Spending is announced as a negative amount: a price of 30 from 100 leaves 70 and announces
    // -30.
    Announce(-price, source, place);
    return true;
}

void EconomyManager::Announce(std::int32_t amount, MoneySource source, std::optional<engine::Vec3> place) {
    // Saved at once: money must survive the game being killed before the next full save. Inside a caller's
    // SaveTransaction it reaches the file with what the caller saves.
    DataManager::SaveData(SaveKeys::Money, _money);
    OnMoneyChanged.announce(MoneyChange{amount, _money, source, place});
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
    // The zeros are stored at once, so a load after the level change cannot bring the old level's
    // gems back.
    DataManager::SaveData(SaveKeys::Topazio, 0);
    DataManager::SaveData(SaveKeys::Esmeralda, 0);
    DataManager::SaveData(SaveKeys::Rubi, 0);
    DataManager::SaveData(SaveKeys::Diamante, 0);
}

}  // namespace game
