#include "game/player/dynamite_prop.h"

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/resources/bomb_bag.h"

namespace {

/// The object of the body the collider moves with (the character's root), else the collider's own.
engine::GameObject& bodyObject(engine::Collider& collider) {
    engine::Rigidbody* body = collider.attachedRigidbody();
    return body ? body->gameObject() : collider.gameObject();
}

}  // namespace

void DynamiteProp::describe(engine::ComponentType<DynamiteProp>& type) {
    STACKMINE_FIELD(type, _myPowerUp);
}

void DynamiteProp::onContact(engine::Collider& other) {
    if (gameObject().destroyRequested()) return;
    auto* bag = bodyObject(other).getComponent<BombBag>();
    if (!bag) return;
    bag->AddDynamite(_myPowerUp);
    world().destroy(gameObject());
}
