// FabricBomb: the bomb factory's trigger volume. While a character with a bomb bag stands in it, it makes one bomb
// every TimeRate seconds, as many as the bag had free places when the character came in, and sends each to the bag.
// Each bag in it has its own count and interval, so the miner and the helper can load side by side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/transform.h"

namespace game {

class BombBag;

class FabricBomb : public engine::Component {
public:
    static void describe(engine::ComponentType<FabricBomb>& type);

    /// Bomb templates; the last one is made. Each should carry a BombFromFabric.
    std::vector<engine::TemplateRef> KitBomb;
    engine::Ref<engine::Transform> _spawnBombPoint;
    /// Seconds between two bombs.
    float TimeRate = 1.f;
    /// Seconds since the last bomb or the last entry (of the bag served last).
    float Timer = 0.f;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;


private:
    /// Bombs still to make for this visit (of the bag served last).
    std::int32_t spacesInBag = 0;
    /// One per bag that came in: its interval so far and the bombs still to make for it.
    struct Visit {
        engine::Ref<BombBag> bag;
        float timer = 0.f;
        std::int32_t spaces = 0;
    };
    std::vector<Visit> visits_;
};

}  // namespace game
