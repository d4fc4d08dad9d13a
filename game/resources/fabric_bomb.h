// FabricBomb: the bomb factory's trigger volume. While a character with a bomb bag stands in it, it makes one bomb
// every TimeRate seconds, as many as the bag had free places when the character came in, and sends each to the bag.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/transform.h"

class BombBag;

class FabricBomb : public engine::Component {
public:
    static void describe(engine::ComponentType<FabricBomb>& type);

    /// Bomb templates; the last one is made. Each should carry a BombFromFabric.
    std::vector<engine::TemplateRef> KitBomb;
    engine::Ref<engine::Transform> _spawnBombPoint;
    /// Seconds between two bombs.
    float TimeRate = 1.f;
    /// Seconds since the last bomb or the last entry.
    float Timer = 0.f;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;


private:
    /// Bombs still to make for this visit.
    std::int32_t spacesInBag = 0;
};
