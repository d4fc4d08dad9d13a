/*
 * Turns a sale into a coin copied from a template, stepping through the spawn points so that
 * successive coins do not pile up in one place.
 */
#include "game/resources/money_area.h"

#include "engine/data/registry.h"
#include "engine/object/math.h"
#include "game/core/spawn_template.h"
#include "game/resources/money_properties.h"

namespace game {

void MoneyArea::describe(engine::ComponentType<MoneyArea>& type) {
    STACKMINE_FIELD(type, _money);
    STACKMINE_FIELD(type, _moneySpawnPoint);
    type.validate([](const MoneyArea& m, engine::ValidationContext& v) {
        if (!m._money) v.error("_money", "has no coin template: sold fragments would bring nothing");
        if (m._moneySpawnPoint.empty()) v.error("_moneySpawnPoint", "needs at least one spawn point");
    });
}

void MoneyArea::SpawnMoney(std::int32_t _value, MoneySource source) {
    const auto count = static_cast<std::int32_t>(_moneySpawnPoint.size());
    // An index left out of range (fewer points than before) starts over rather than reading past the list.
    if (_indexSpawn < 0 || _indexSpawn >= count) _indexSpawn = 0;
    // An unset entry in the list gives null as well, and the coin then appears at the area's own
    // position.
    engine::Transform* point = count > 0 ? _moneySpawnPoint[static_cast<std::size_t>(_indexSpawn)].get() : nullptr;
    engine::Vec3 at = point ? point->position() : transform().position();
    if (engine::GameObject* coin = SpawnTemplate(_money, at, engine::identityQuat()))
        if (auto* props = coin->getComponent<MoneyProperties>()) props->SetMyValue(_value, source);
    // Moves on even when no coin could be made. With three points the index runs 0, 1, 2, 0; with
    // none it stays 0, since 0 < -1 is false.
    _indexSpawn = _indexSpawn < count - 1 ? _indexSpawn + 1 : 0;
}

}  // namespace game
