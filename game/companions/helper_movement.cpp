#include "game/companions/helper_movement.h"

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/time/tween.h"
#include "game/companions/helper_check_tile.h"
#include "game/companions/helper_function.h"
#include "game/resources/bomb_bag.h"

namespace game {

void HelperMovement::describe(engine::ComponentType<HelperMovement>& type) {
    STACKMINE_FIELD(type, _positionOfFaricBomb);
    STACKMINE_FIELD(type, _durationToWalk);
    STACKMINE_FIELD(type, _durationToRotate);
    STACKMINE_FIELD(type, _animator);
    type.validate([](const HelperMovement& m, engine::ValidationContext& v) {
        if (!(m._durationToWalk > 0.f)) v.error("_durationToWalk", "is the walking speed: must be positive");
        if (!(m._durationToRotate >= 0.f)) v.error("_durationToRotate", "must not be negative");
    });
}

void HelperMovement::onStart() {
    _hCheckTile = gameObject().getComponent<HelperCheckTile>();
    _hFunction = gameObject().getComponent<HelperFunction>();
    _bombBag = gameObject().getComponent<BombBag>();
}

void HelperMovement::onUpdate() {
    if (!_hFunction || !_hFunction->tile || !_hCheckTile || !_hCheckTile->tileMinDistance) return;
    float reach = _hCheckTile->distanceToAtack + 1.f;
    float d = glm::length(_hCheckTile->tileMinDistance->transform().position() - transform().position());
    // With an empty bag it walks on past tiles to the factory.
    if (d < reach && _bombBag && _bombBag->Count >= 1) PauseAllTween();
}

float HelperMovement::WalkSeconds(engine::Vec3 from, engine::Vec3 to, float speed) {
    return glm::length(engine::Vec2(to.x - from.x, to.z - from.z)) / speed;
}

void HelperMovement::MoveToFabric() {
    if (_positionOfFaricBomb) WalkTo(_positionOfFaricBomb->position());
}

void HelperMovement::ToTile(const engine::Ref<engine::Transform>& target) {
    if (target) WalkTo(target->position());
}

void HelperMovement::WalkTo(engine::Vec3 target) {
    if (_animator) _animator->SetBool("move", true);
    engine::Vec3 here = transform().position();
    engine::Vec3 destination{target.x, here.y, target.z};
    engine::Tweens& tweens = world().tweens();
    // A walk still under way gives way to the new one; left running, it would pull the helper back onto its old
    // path once the newer walk ended. "move" stays true on arrival, until the next stop: no completion action.
    tweens.killAll(transform());
    tweens.moveTo(transform(), destination, WalkSeconds(here, destination, _durationToWalk));
    tweens.lookAt(transform(), destination, _durationToRotate);
}

void HelperMovement::PauseAllTween() {
    if (_animator) _animator->SetBool("move", false);
    // A stopped walk is never resumed (the next walk starts afresh), so its tweens are ended rather than left
    // paused, where they would pile up for as long as the scene lives.
    world().tweens().killAll(transform());
}

}  // namespace game
