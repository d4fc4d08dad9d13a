// MoneyProperties: a coin from a sold fragment. It waits at its spawn point until the player comes into its
// trigger volume, then flies to the player; its value is credited, and saved, when its body touches the player.
#pragma once

#include <cstdint>

#include "engine/object/component.h"
#include "engine/object/transform.h"
#include "game/economy/money_change.h"

namespace game {

class MoneyProperties : public engine::Component {
public:
    static void describe(engine::ComponentType<MoneyProperties>& type);

    /// Approach rate toward the player, fraction of the way per second (spherical glide about the origin).
    float _velocity = 10.f;

    /// What the coin brings and whose sale it came from.
    void SetMyValue(std::int32_t value, MoneySource source = MoneySource::FragmentSale) {
        _value = value;
        source_ = source;
    }
    std::int32_t Value() const { return _value; }
    /// True once the coin has noticed the player and is flying.
    bool Flying() const { return static_cast<bool>(_playerPosition); }

protected:
    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onContact(engine::Collider& other) override;

private:
    engine::Ref<engine::Transform> _playerPosition;
    std::int32_t _value = 0;
    MoneySource source_ = MoneySource::FragmentSale;
};

}  // namespace game
