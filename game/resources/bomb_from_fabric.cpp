/*
 * Glides a bomb toward a stacking point frame by frame and gives it up on arrival. SetPlayer
 * supplies both references it needs: the transform is the target and also marks the flight as
 * active, while the object is where the BombBag is looked up. After the hand-over the bag decides
 * whether the bomb is stacked or destroyed.
 */
#include "game/resources/bomb_from_fabric.h"

#include <glm/geometric.hpp>

#include "engine/data/registry.h"
#include "engine/object/math.h"
#include "engine/object/world.h"
#include "engine/time/clock.h"
#include "game/resources/bomb_bag.h"

namespace game {

void BombFromFabric::describe(engine::ComponentType<BombFromFabric>& type) {
    STACKMINE_FIELD(type, _velocity);
    STACKMINE_FIELD(type, _playertransform);
    STACKMINE_FIELD(type, _player);
    type.validate([](const BombFromFabric& b, engine::ValidationContext& v) {
        if (!(b._velocity > 0.f)) v.error("_velocity", "must be positive, or the bomb never reaches the bag");
    });
}

void BombFromFabric::SetPlayer(engine::Ref<engine::Transform> _Tplayer, engine::Ref<engine::GameObject> player) {
    _playertransform = std::move(_Tplayer);
    _player = std::move(player);
}

void BombFromFabric::onUpdate() {
    engine::Transform* target = _playertransform.get();
    if (!target) return;
    engine::Vec3 goal = target->position();
    // At velocity 2 a frame of 0.016 s covers 0.032 of the way; a stall of 1 s would give 2, which
    // the clamp cuts to 1 so the bomb lands on the goal.
    engine::Vec3 at = engine::slerpVectors(transform().position(), goal,
                                           engine::clamp01(_velocity * engine::Time::deltaTime()));
    transform().setPosition(at);
    if (glm::distance(at, goal) >= kDeliveryDistance) return;
    // Cleared before the hand-over, or the next update would deliver the same bomb again into a
    // second slot.
    _playertransform = nullptr;
    if (engine::GameObject* player = _player.get())
        if (auto* bag = player->getComponent<BombBag>()) {
            bag->AddTile(&gameObject());
            return;
        }
    // Nobody left to take it: the bomb would hang in the air for the rest of the level.
    world().destroy(gameObject());
}

}  // namespace game
