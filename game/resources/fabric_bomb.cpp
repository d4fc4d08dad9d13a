/*
 * Makes bombs for the bags inside the trigger, with one visit record per bag. Entering creates the
 * record with the bag's free places. Each stay call adds the frame time to it and, once the
 * interval has passed, spends one place and launches a bomb at that bag. Timer and spacesInBag
 * only mirror the visit handled last; the decisions use the visit itself.
 */
#include "game/resources/fabric_bomb.h"

#include <algorithm>

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/time/clock.h"
#include "game/core/spawn_template.h"
#include "game/guidance/tutorial.h"
#include "game/resources/bomb_bag.h"
#include "game/resources/bomb_from_fabric.h"

namespace game {

void FabricBomb::describe(engine::ComponentType<FabricBomb>& type) {
    STACKMINE_FIELD(type, KitBomb);
    STACKMINE_FIELD(type, _spawnBombPoint);
    STACKMINE_FIELD(type, TimeRate);
    STACKMINE_FIELD(type, Timer);
    STACKMINE_FIELD(type, spacesInBag);
    // Only the last template is spawned, so only that one is checked: missing from a list of
    // three, it is reported as KitBomb/2.
    type.validate([](const FabricBomb& f, engine::ValidationContext& v) {
        if (f.KitBomb.empty())
            v.error("KitBomb", "needs at least one bomb template (the last one is made)");
        else if (!f.KitBomb.back())
            v.error("KitBomb/" + std::to_string(f.KitBomb.size() - 1), "the bomb made must be a template");
    });
}

void FabricBomb::onTriggerEnter(engine::Collider& other) {
    BombBag* bag = other.gameObject().getComponent<BombBag>();
    if (!bag) return;
    // A second character coming in must not recount the first one's visit: a helper left with nothing to make
    // for it would stand at the factory for good.
    std::erase_if(visits_, [&](const Visit& v) { return !v.bag || v.bag.get() == bag; });
    // A bag with capacity 5 holding 2 is due 3 bombs; a result of zero or less makes none.
    visits_.push_back({bag, Timer = 0.f, spacesInBag = bag->SpaceInBag - bag->Count});
}

void FabricBomb::onTriggerStay(engine::Collider& other) {
    BombBag* bag = other.gameObject().getComponent<BombBag>();
    if (!bag) return;
    auto visit = std::find_if(visits_.begin(), visits_.end(), [&](const Visit& v) { return v.bag.get() == bag; });
    if (visit == visits_.end()) return;
    Timer = visit->timer += engine::Time::deltaTime();
    spacesInBag = visit->spaces;
    // With TimeRate 1 and frames of 0.4 s the timer reads 0.4, 0.8, 1.2, and the bomb comes at
    // 1.2.
    if (visit->timer <= TimeRate || visit->spaces < 1) return;
    // The excess is dropped, not carried over, so one call makes at most one bomb even after a
    // long frame.
    Timer = visit->timer = 0.f;
    spacesInBag = visit->spaces -= 1;
    if (!KitBomb.empty()) {
        engine::Vec3 at = _spawnBombPoint ? _spawnBombPoint->position() : transform().position();
        if (engine::GameObject* bomb = SpawnTemplate(KitBomb.back(), at, engine::identityQuat()))
            if (auto* flight = bomb->getComponent<BombFromFabric>()) flight->SetPlayer(bag->BagTransform, &bag->gameObject());
    }
    Tutorial::AnnounceTutorialStep(1);
}

}  // namespace game
