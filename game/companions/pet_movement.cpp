/*
 * Turns a destination into two tweens on the animal's transform, one moving it and one turning it.
 * Callers run PauseAllTween before asking for another walk, because WalkTo starts its tweens
 * without ending earlier ones.
 */
#include "game/companions/pet_movement.h"

#include "engine/data/registry.h"
#include "engine/object/log.h"
#include "engine/object/world.h"
#include "game/resources/sale_upgrade.h"

namespace game {

void PetMovement::describe(engine::ComponentType<PetMovement>& type) {
    STACKMINE_FIELD(type, _positionOfSaleArea);
    STACKMINE_FIELD(type, _durationToWalk);
    STACKMINE_FIELD(type, _durationToRotate);
    STACKMINE_FIELD(type, _animator);
    type.validate([](const PetMovement& m, engine::ValidationContext& v) {
        if (!(m._durationToWalk > 0.f)) v.error("_durationToWalk", "must be positive");
        if (!(m._durationToRotate >= 0.f)) v.error("_durationToRotate", "must not be negative");
    });
}

// A point set in the scene takes precedence over the search; if neither gives one, MoveToSale does
// nothing.
void PetMovement::onStart() {
    if (_positionOfSaleArea) return;
    if (auto* sale = world().findFirst<SaleUpgrade>()) _positionOfSaleArea = &sale->transform();
}

void PetMovement::ToFrag(engine::Transform& frag) {
    engine::log::debug("frag");
    WalkTo(frag.position(), _durationToWalk);
}

void PetMovement::MoveToSale() {
    engine::log::debug("sale");
    if (!_positionOfSaleArea) return;
    WalkTo(_positionOfSaleArea->position(), _durationToWalk);
}

void PetMovement::ToPosition(engine::Transform& target, float duration) {
    engine::log::debug("frag");
    WalkTo(target.position(), duration);
}

void PetMovement::WalkTo(engine::Vec3 target, float duration) {
    if (_animator) _animator->SetBool("move", true);
    // Keeps the animal's own height: from (0, 1, 0), a target at (3, 5, 4) becomes (3, 1, 4), so 5
    // units are covered in the given duration.
    engine::Vec3 to{target.x, transform().position().y, target.z};
    world().tweens().moveTo(transform(), to, duration);
    world().tweens().lookAt(transform(), to, _durationToRotate);
}

void PetMovement::PauseAllTween() {
    if (_animator) _animator->SetBool("move", false);
    // Ended rather than frozen: a frozen tween is never resumed, and a pet walking all day would pile them up.
    world().tweens().killAll(transform());
}

}  // namespace game
