/*
 * Throws bombs from a sequence that StartAtack begins and StopAtack ends. Each pass checks the
 * stack, takes the tile the look-ahead holds at that moment, spawns a bomb aimed at it, takes one
 * bomb off the stack and waits.
 */
#include "game/prototype/atack.h"

#include "engine/data/registry.h"
#include "game/core/spawn_template.h"
#include "game/prototype/atack_bomb.h"
#include "game/prototype/bomb_local.h"
#include "game/prototype/char_raycast.h"

namespace game {

void atack::describe(engine::ComponentType<atack>& type) {
    STACKMINE_FIELD(type, bomatack);
    STACKMINE_FIELD(type, pointAtack);
    STACKMINE_FIELD(type, bombLocall);
    STACKMINE_FIELD(type, rayycast);
    type.validate([](const atack& a, engine::ValidationContext& v) {
        if (!a.bomatack) v.error("bomatack", "needs the thrown bomb's template");
        if (!a.bombLocall) v.error("bombLocall", "needs the character's stacks, where the bombs come from");
        if (!a.rayycast) v.error("rayycast", "needs the look-ahead that aims the bombs");
    });
}

void atack::StartAtack() { startSequence(Throwing()); }

void atack::StopAtack() { stopAllSequences(); }

engine::Sequence atack::Throwing() {
    for (;;) {
        // Fetched again on each pass, because the stack may have emptied or gone during the wait.
        bombLocal* stack = bombLocall.get();
        if (!stack || stack->countBomb <= 0) co_return;
        engine::GameObject* tile = rayycast ? rayycast->theTile.get() : nullptr;
        if (!tile) {
            // Aimed at nothing (a pile with no tile left): wait for a target rather than throw at none.
            co_await engine::NextFrame{};
            continue;
        }
        // Without a throw point, bombs start from this object's own transform.
        const engine::Transform& from = pointAtack ? *pointAtack : transform();
        if (engine::GameObject* bomb = SpawnTemplate(bomatack, from.position(), from.rotation()))
            if (auto* flight = bomb->getComponent<atackBomb>()) flight->SetPosition(tile->transform());
        // With 3 bombs and a tile always aimed at, throws come at about 0, 2 and 4 s, and the
        // check at 6 s ends the sequence.
        stack->RomveBomb();
        co_await engine::WaitSeconds{kThrowInterval};
    }
}

}  // namespace game
