/*
 * Casts one ray per frame and turns the result into start and stop calls on atk. The tile is
 * looked up again on every frame with a hit, so theTile follows the pile as its top tiles break,
 * while canStart lets StartAtack through only on the first frame of an unbroken run of hits.
 */
#include "game/prototype/char_raycast.h"

#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/prototype/atack.h"
#include "game/prototype/pilhas.h"

namespace game {

void charRaycast::describe(engine::ComponentType<charRaycast>& type) {
    STACKMINE_FIELD(type, distanceToBomb);
    STACKMINE_FIELD(type, layer);
    STACKMINE_FIELD(type, raypointIndice);
    STACKMINE_FIELD(type, atk);
    type.validate([](const charRaycast& c, engine::ValidationContext& v) {
        // Written as a negated comparison so that NaN is rejected as well.
        if (!(c.distanceToBomb > 0.f)) v.error("distanceToBomb", "must be positive");
        if (c.layer == engine::LayerMask::none()) v.error("layer", "needs the tiles' layer");
    });
}

void charRaycast::onUpdate() {
    const engine::Transform& origin = raypointIndice ? *raypointIndice : transform();
    const auto hits = engine::Physics::raycastAll(origin.position(), origin.forward(), distanceToBomb, layer);
    if (hits.empty() || !hits.front().collider) {
        theTile = nullptr;
        canStart = true;
        // Runs on every frame without a hit, not just on the frame the pile is lost.
        if (atk) atk->StopAtack();
        return;
    }
    // The collider belongs to a tile; the pile is found through its parents, which works because
    // pilhas spawns its tiles under its own transform.
    const pilhas* pile = hits.front().collider->gameObject().getComponentInParent<pilhas>();
    theTile = pile ? pile->returnTheLastTile() : nullptr;
    if (canStart) {
        canStart = false;
        if (atk) atk->StartAtack();
    }
}

}  // namespace game
