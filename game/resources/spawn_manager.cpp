/*
 * Keeps one table that pairs each pool's field name with its member pointer, and uses it for
 * registration, validation and lookup alike. A row's position is the numeric value of its colour,
 * so moving a row would silently hand out another colour's pool.
 */
#include "game/resources/spawn_manager.h"

#include "engine/data/registry.h"
#include "game/resources/spawn_manager_base.h"

namespace game {

namespace {

// Field names in colour order (MyFragment values 0..12).
constexpr std::pair<const char*, engine::Ref<SpawnManagerBase> SpawnManager::*> kPools[] = {
    {"_spawnDarkBlue", &SpawnManager::_spawnDarkBlue},       {"_spawnDarkPink", &SpawnManager::_spawnDarkPink},
    {"_spawnGreen", &SpawnManager::_spawnGreen},             {"_spawnLemonGreen", &SpawnManager::_spawnLemonGreen},
    {"_spawnLightBlue", &SpawnManager::_spawnLightBlue},     {"_spawnLightGray", &SpawnManager::_spawnLightGray},
    {"_spawnLightPink", &SpawnManager::_spawnLightPink},     {"_spawnLightYellow", &SpawnManager::_spawnLightYellow},
    {"_spawnOceanGreen", &SpawnManager::_spawnOceanGreen},   {"_spawnOrange", &SpawnManager::_spawnOrange},
    {"_spawnPurple", &SpawnManager::_spawnPurple},           {"_spawnRed", &SpawnManager::_spawnRed},
    {"_spawnYellow", &SpawnManager::_spawnYellow},
};

}  // namespace

void SpawnManager::describe(engine::ComponentType<SpawnManager>& type) {
    for (auto [name, member] : kPools) type.field(name, member);
    type.validate([](const SpawnManager& m, engine::ValidationContext& v) {
        // Each unset pool is reported under its own field name, so one pass lists them all.
        for (auto [name, member] : kPools)
            if (!(m.*member)) v.error(name, "needs the fragment pool of this colour");
    });
}

SpawnManagerBase* SpawnManager::PoolFor(MyFragment colour) const {
    auto index = static_cast<std::int32_t>(colour);
    // Row 12 is the last, _spawnYellow; 13 or a negative value would read outside the table.
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(kPools))) return nullptr;
    // An unset pool comes back as nullptr too, so callers must check the result.
    return (this->*kPools[index].second).get();
}

}  // namespace game
