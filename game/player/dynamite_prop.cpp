/*
 * Turns a touch by a body carrying a BombBag into one stored dynamite, then removes the prop.
 */
#include "game/player/dynamite_prop.h"

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "game/resources/bomb_bag.h"

namespace game {

void DynamiteProp::describe(engine::ComponentType<DynamiteProp>& type) {
    STACKMINE_FIELD(type, _myPowerUp);
}

void DynamiteProp::onContact(engine::Collider& other) {
    // A second contact after destruction was requested must not add another dynamite.
    if (gameObject().destroyRequested()) return;
    auto* bag = other.bodyObject().getComponent<BombBag>();
    if (!bag) return;
    bag->AddDynamite(_myPowerUp);
    world().destroy(gameObject());
}

}  // namespace game
