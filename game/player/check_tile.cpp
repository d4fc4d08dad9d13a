/*
 * Casts a ray each frame and turns the result into one of two calls: StartAtack with the stack's
 * top tile, or ClearReference. theTile is shared with AutomaticAtack, which writes it when a cycle
 * starts and compares it with later targets.
 */
#include "game/player/check_tile.h"

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/player/automatic_atack.h"
#include "game/player/player.h"
#include "game/world/check_up_tiles.h"

namespace game {

void CheckTile::describe(engine::ComponentType<CheckTile>& type) {
    STACKMINE_FIELD(type, rayPointTransform);
    STACKMINE_FIELD(type, distanceToAtack);
    STACKMINE_FIELD(type, layerOfTile);
    STACKMINE_FIELD(type, theTile);
    type.validate([](const CheckTile& c, engine::ValidationContext& v) {
        if (!(c.distanceToAtack > 0.f)) v.error("distanceToAtack", "must be positive");
        if (c.layerOfTile == engine::LayerMask::none()) v.error("layerOfTile", "needs the tile layers");
    });
}

void CheckTile::onStart() {
    _automaticAtack = gameObject().getComponent<AutomaticAtack>();
    _player = gameObject().getComponent<Player>();
}

void CheckTile::onUpdate() {
    engine::GameObject* tile = NearestTile();
    CheckUpTiles* stack = tile ? tile->getComponent<CheckUpTiles>() : nullptr;
    // A hit object without CheckUpTiles counts the same as no hit.
    if (!stack) {
        ClearReference();
        return;
    }
    if (_automaticAtack) _automaticAtack->StartAtack(stack->TopOfTiles());
}

engine::GameObject* CheckTile::NearestTile() const {
    const engine::Transform* origin = rayPointTransform ? rayPointTransform.get() : &transform();
    auto hits = engine::Physics::raycastAll(origin->position(), origin->forward(), distanceToAtack, layerOfTile);
    float best = distanceToAtack;
    engine::GameObject* tile = nullptr;
    for (const auto& hit : hits)
        if (hit.distance < best && hit.collider) {
            best = hit.distance;
            tile = &hit.collider->gameObject();
        }
    return tile;
}

void CheckTile::ClearReference() {
    if (_player) _player->_canMove = true;
    // Without this, coming back to the same tile would look like an attack already under way and
    // StartAtack would do nothing.
    theTile = nullptr;
    if (AutomaticAtack* attack = _automaticAtack.get()) {
        attack->SetTrueCanStartAtack();
        // The cycle may be stopped between holding and releasing the character, which is why
        // _canMove is restored here.
        attack->stopAllSequences();
    }
}

}  // namespace game
