/*
 * Casts a ray from the tile along its up direction and picks the farthest collider hit on the
 * chosen layers.
 */
#include "game/world/check_up_tiles.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace game {

void CheckUpTiles::describe(engine::ComponentType<CheckUpTiles>& type) {
    STACKMINE_FIELD(type, raycastDistance);
    STACKMINE_FIELD(type, _layer);
    type.validate([](const CheckUpTiles& c, engine::ValidationContext& v) {
        if (c.raycastDistance < 0.f) v.error("raycastDistance", "must not be negative");
    });
}

engine::GameObject* CheckUpTiles::TopOfTiles() const {
    engine::GameObject* top = nullptr;
    float best = 0.f;
    for (const auto& hit : engine::Physics::raycastAll(transform().position(), transform().up(), raycastDistance,
                                                       _layer)) {
        // Hits may come in any order: distances 3, 1, 2 leave the one at 3. Starting from 0 with a
        // strict comparison skips hits at distance 0.
        if (hit.distance > best && hit.collider) {
            best = hit.distance;
            top = &hit.collider->gameObject();
        }
    }
    // Falling back to this object means the result is never null.
    return top ? top : &gameObject();
}

}  // namespace game
