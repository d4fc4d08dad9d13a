// money: the prototype's money area. Each physics step the character stands in it, the last rock of its stack
// becomes a coin of the rock's value at the spawn point. money1 is an empty component kept for the scenes that
// carry it.
#pragma once

#include <cstdint>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/transform.h"

namespace game {

class money : public engine::Component {
public:
    static void describe(engine::ComponentType<money>& type);

    /// Nothing reads it.
    std::int32_t _money = 0;
    /// The coin; it carries a moneyprop.
    engine::TemplateRef Moneyy;
    /// Where coins appear; the area's own place when empty.
    engine::Ref<engine::Transform> localspawn;

protected:
    void onTriggerStay(engine::Collider& other) override;
};

class money1 : public engine::Component {
public:
    static void describe(engine::ComponentType<money1>& type);
};

}  // namespace game
