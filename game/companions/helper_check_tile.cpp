/*
 * Casts the ray each frame and picks the nearest hit, then either feeds the attack with the top of
 * that tile's stack or calls it off. The attack stores its target back here through
 * SetLocalAtack(), which is how it knows on the next frame that the tile is the same.
 */
#include "game/companions/helper_check_tile.h"

#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/companions/helper_automatic_atack.h"
#include "game/world/check_up_tiles.h"

namespace game {

void HelperCheckTile::describe(engine::ComponentType<HelperCheckTile>& type) {
    STACKMINE_FIELD(type, rayPointTransform);
    STACKMINE_FIELD(type, distanceToAtack);
    STACKMINE_FIELD(type, layerOfTile);
    type.validate([](const HelperCheckTile& c, engine::ValidationContext& v) {
        if (!(c.distanceToAtack > 0.f)) v.error("distanceToAtack", "must be positive");
        if (c.layerOfTile == engine::LayerMask::none()) v.error("layerOfTile", "needs the tile layers");
    });
}

void HelperCheckTile::onStart() { _automaticAtack = gameObject().getComponent<HelperAutomaticAtack>(); }

void HelperCheckTile::onUpdate() {
    // Without a ray point the helper's own position and forward are used.
    const engine::Transform* origin = rayPointTransform ? rayPointTransform.get() : &transform();
    auto hits = engine::Physics::raycastAll(origin->position(), origin->forward(), distanceToAtack, layerOfTile);
    tileMinDistance = nullptr;
    // Starting at the full reach with a strict comparison leaves out a hit at exactly that
    // distance.
    float best = distanceToAtack;
    for (const auto& hit : hits)
        if (hit.distance < best && hit.collider) {  // ties keep the earlier hit
            best = hit.distance;
            tileMinDistance = &hit.collider->gameObject();
        }
    CheckUpTiles* stack = tileMinDistance ? tileMinDistance->getComponent<CheckUpTiles>() : nullptr;
    if (stack && _automaticAtack)
        _automaticAtack->StartAtack(stack->TopOfTiles());
    else
        ClearReference();
}

// Reopening the gate matters because the stopped cycle can no longer do it: cut off during a wait,
// it would leave canStartAtack false and block later attacks. With theTile empty, the same tile
// can be attacked anew.
void HelperCheckTile::ClearReference() {
    theTile = nullptr;
    if (HelperAutomaticAtack* attack = _automaticAtack.get()) {
        attack->SetTrueCanStartAtack();
        attack->stopAllSequences();
    }
}

}  // namespace game
