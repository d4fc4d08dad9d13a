// PetMovement: an animal's walks. Every walk, long or short, takes the same time, so a pet crosses the level as
// quickly as it steps to a fragment beside it; the animator's "move" stays on until the walk is paused.
#pragma once

#include "engine/anim/animator.h"
#include "engine/object/component.h"
#include "engine/object/transform.h"

namespace game {

class PetMovement : public engine::Component {
public:
    static void describe(engine::ComponentType<PetMovement>& type);

    /// The point in the sale area the pet walks to with a loaded bag; when unset (an animal copied into the
    /// safari from its template), the scene's sale area itself.
    engine::Ref<engine::Transform> _positionOfSaleArea;
    /// Seconds every walk to a fragment or to the sale point lasts, whatever its length.
    float _durationToWalk = 1.f;
    /// Seconds taken to turn towards the target of a walk.
    float _durationToRotate = 0.2f;
    /// Gets the bool "move" while the animal walks.
    engine::Ref<engine::Animator> _animator;

    /// Walks to the fragment `frag` (logs "frag").
    void ToFrag(engine::Transform& frag);
    /// Walks to the sale point (logs "sale"); stays put without one.
    void MoveToSale();
    /// Walks to `target` in `duration` seconds (logs "frag").
    void ToPosition(engine::Transform& target, float duration);
    /// Stops walking and turning where the animal is.
    void PauseAllTween();

protected:
    void onStart() override;

private:
    void WalkTo(engine::Vec3 target, float duration);
};

}  // namespace game
