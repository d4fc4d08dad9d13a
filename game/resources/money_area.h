// MoneyArea: where sold fragments turn into coins. Each coin appears at the next spawn point in turn.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/transform.h"
#include "game/economy/money_change.h"

namespace game {

class MoneyArea : public engine::Component {
public:
    static void describe(engine::ComponentType<MoneyArea>& type);

    /// The coin template; it carries a MoneyProperties.
    engine::TemplateRef _money;
    std::vector<engine::Ref<engine::Transform>> _moneySpawnPoint;
    /// The spawn point for the next coin.
    std::int32_t _indexSpawn = 0;

    /// Places one coin worth `_value` at the next spawn point (the area's own place when it has none); `source`
    /// says whose sale it came from.
    void SpawnMoney(std::int32_t _value, MoneySource source = MoneySource::FragmentSale);
};

}  // namespace game
