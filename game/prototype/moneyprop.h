// moneyprop: a prototype coin. The character collects it by touching it, adding its value to its money.
#pragma once

#include <cstdint>

#include "engine/object/component.h"

namespace game {

class moneyprop : public engine::Component {
public:
    static void describe(engine::ComponentType<moneyprop>& type);

    std::int32_t value = 0;

protected:
    void onContact(engine::Collider& other) override;
};

}  // namespace game
