/*
 * Takes a token's gem off the books at two moments: a sale lowers the live counter of its kind and
 * redraws the HUD, a level change writes zeros to the four saved counts. The second runs from an
 * event subscription held only while the component is enabled.
 */
#include "game/economy/type_gem.h"

#include "engine/data/registry.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/economy/economy_manager.h"
#include "game/economy/gem_counters.h"
#include "game/economy/ui_manager.h"
#include "game/world/level_manager.h"

namespace game {

using Orvel::Utilities::DataManager;

void describe(engine::EnumType<TypeGem::MyGemType>& type) {
    type.value("Topazio", TypeGem::MyGemType::Topazio);
    type.value("Esmeralda", TypeGem::MyGemType::Esmeralda);
    type.value("Rubi", TypeGem::MyGemType::Rubi);
    type.value("Diamante", TypeGem::MyGemType::Diamante);
}

void TypeGem::describe(engine::ComponentType<TypeGem>& type) {
    STACKMINE_FIELD(type, SelectmyGemType);
    type.method("SetTopazio", &TypeGem::SetTopazio);
    type.method("SetEsmeralda", &TypeGem::SetEsmeralda);
    type.method("SetRubi", &TypeGem::SetRubi);
    type.method("SetDiamante", &TypeGem::SetDiamante);
}

void TypeGem::onEnable() { levelChanged_ = LevelManager::OnLevelChanged.subscribe(*this, [this] { ResetGem(); }); }

void TypeGem::onDisable() {
    LevelManager::OnLevelChanged.unsubscribe(levelChanged_);
    levelChanged_ = 0;
}

void TypeGem::LostGemInEconomy() {
    // A kind outside 0..3 has no counter, so nothing is lowered, but the HUD is still refreshed.
    if (EconomyManager* economy = EconomyManager::Instance.get())
        if (std::int32_t* counter = GemCounter(*economy, static_cast<std::int32_t>(SelectmyGemType))) *counter -= 1;
    if (UIManager::Instance) UIManager::Instance->CheckGems();
}

// Ignores the token's own kind: each subscribed token writes the same four zeros, so repeats give
// the same result.
void TypeGem::ResetGem() {
    DataManager::SaveData(SaveKeys::Topazio, 0);
    DataManager::SaveData(SaveKeys::Esmeralda, 0);
    DataManager::SaveData(SaveKeys::Rubi, 0);
    DataManager::SaveData(SaveKeys::Diamante, 0);
}

}  // namespace game
