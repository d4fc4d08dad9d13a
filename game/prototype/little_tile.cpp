/*
 * Turns a character's touch into a pickup by handing its look template and its own object to the
 * character's bombLocal, which reads the value from it and then destroys it.
 */
#include "game/prototype/little_tile.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "game/prototype/bomb_local.h"
#include "game/prototype/player_movement.h"

namespace game {

void littleTile::describe(engine::ComponentType<littleTile>& type) {
    STACKMINE_FIELD(type, value);
    STACKMINE_FIELD(type, littlelitego);
    type.validate([](const littleTile& t, engine::ValidationContext& v) {
        if (t.value < 0) v.error("value", "must not be negative");
        if (!t.littlelitego) v.error("littlelitego", "needs the rock's look on the stack");
    });
}

void littleTile::onStart() { rig = gameObject().getComponent<engine::Rigidbody>(); }

void littleTile::onContact(engine::Collider& other) {
    // Taken once, even when the character touches it twice in one step.
    if (gameObject().destroyRequested()) return;
    // When the stack is full, addTiles returns without destroying the rock, so the check above
    // still passes and a later contact can pick it up.
    playerMovement* character = other.bodyObject().getComponent<playerMovement>();
    if (character && character->bm) character->bm->addTiles(littlelitego, gameObject());
}

}  // namespace game
