#include "game/prototype/moneyprop.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "game/prototype/player_movement.h"

namespace game {

void moneyprop::describe(engine::ComponentType<moneyprop>& type) { STACKMINE_FIELD(type, value); }

void moneyprop::onContact(engine::Collider& other) {
    // Paid once, even when the character touches it twice in one step.
    if (gameObject().destroyRequested()) return;
    playerMovement* character = other.bodyObject().getComponent<playerMovement>();
    if (!character) return;
    character->_money += value;
    world().destroy(gameObject());
}

}  // namespace game
