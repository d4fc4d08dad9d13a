// HelperMovement: the helper worker's walks. A walk goes straight to a target's x and z at the helper's own
// height, at a set speed, turning to face it on the way; it is stopped as soon as the helper, bag loaded, is
// within reach of the tile its look-ahead sees, so it halts in front of the tower instead of walking into it.
#pragma once

#include "engine/anim/animator.h"
#include "engine/object/component.h"
#include "engine/object/transform.h"

namespace game {

class BombBag;
class HelperCheckTile;
class HelperFunction;

class HelperMovement : public engine::Component {
public:
    static void describe(engine::ComponentType<HelperMovement>& type);

    /// The point the helper walks to at the bomb factory, inside its loading area (set by the level scene; without
    /// one the helper never goes for bombs).
    engine::Ref<engine::Transform> _positionOfFaricBomb;
    /// Walking speed in world units per second (a walk lasts its horizontal distance divided by this).
    float _durationToWalk = 4.f;
    /// Seconds taken to turn towards the target of a walk.
    float _durationToRotate = 0.3f;
    /// Gets the bool "move" while the helper walks.
    engine::Ref<engine::Animator> _animator;

    /// Walks to the factory point.
    void MoveToFabric();
    /// Walks to `target` (the tile chosen); nothing for none.
    void ToTile(const engine::Ref<engine::Transform>& target);
    /// Stops the walk where it stands: "move" false and the walk's tweens ended.
    void PauseAllTween();
    /// Seconds a walk from `from` to `to` lasts at `speed` units per second (horizontal distance only).
    static float WalkSeconds(engine::Vec3 from, engine::Vec3 to, float speed);

    void onStart() override;
    void onUpdate() override;

private:
    void WalkTo(engine::Vec3 target);

    engine::Ref<HelperCheckTile> _hCheckTile;
    engine::Ref<HelperFunction> _hFunction;
    engine::Ref<BombBag> _bombBag;
};

}  // namespace game
