/*
 * Sells one rock per trigger-stay event: it pops the top rock from the character's bombLocal and
 * spawns a coin worth the same. The money itself is credited only when the character touches that
 * coin.
 */
#include "game/prototype/money.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "game/core/spawn_template.h"
#include "game/prototype/bomb_local.h"
#include "game/prototype/moneyprop.h"
#include "game/prototype/player_movement.h"

namespace game {

void money::describe(engine::ComponentType<money>& type) {
    STACKMINE_FIELD(type, _money);
    STACKMINE_FIELD(type, Moneyy);
    STACKMINE_FIELD(type, localspawn);
    type.validate([](const money& m, engine::ValidationContext& v) {
        if (!m.Moneyy) v.error("Moneyy", "needs the coin template: sold rocks would bring nothing");
    });
}

void money::onTriggerStay(engine::Collider& other) {
    playerMovement* character = other.gameObject().getComponent<playerMovement>();
    if (!character || !character->bm) return;
    const std::int32_t value = character->bm->returnValue();
    // Zero stands for an empty stack as well as for a rock without value, and neither makes a
    // coin.
    if (value == 0) return;
    const engine::Vec3 at = localspawn ? localspawn->position() : transform().position();
    // The template's own value is overwritten after spawning, so one coin template serves every
    // rock.
    if (engine::GameObject* coin = SpawnTemplate(Moneyy, at, transform().rotation()))
        if (auto* worth = coin->getComponent<moneyprop>()) worth->value = value;
}

void money1::describe(engine::ComponentType<money1>&) {}

}  // namespace game
