/*
 * Passes each trigger-stay event on to the character's bombLocal, whose own capacity check ends
 * the filling; other objects, and characters without a stack, are ignored.
 */
#include "game/prototype/fabric.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "game/prototype/bomb_local.h"
#include "game/prototype/player_movement.h"

namespace game {

void fabric::describe(engine::ComponentType<fabric>& type) { STACKMINE_FIELD(type, bomb); }

void fabric::onTriggerStay(engine::Collider& other) {
    playerMovement* character = other.gameObject().getComponent<playerMovement>();
    if (character && character->bm) character->bm->addBomb();
}

}  // namespace game
