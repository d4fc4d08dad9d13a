// Bases of the procedural animations: components that read an Animator's parameters once a frame (after the
// game's updates, so a parameter set this frame shows this frame) and move something in response.
// PoseAnimation moves a target transform through AnimatedPoses; put it on a visual child, never on an object
// whose position physics drives.
#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/animated_poses.h"
#include "engine/anim/animator.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace engine {

class ProceduralAnimation : public Component {
public:
    // --- scene data ---
    /// The animator to read; empty: the first one on this object, then its parents, then its children.
    Ref<Animator> animator;

    void onEnable() override;
    void onLateUpdate() final;

protected:
    /// Runs every frame the animator or the animation itself has something going on, with the frame's length
    /// in seconds; returns whether it is still busy (false: idle until the animator changes).
    virtual bool animate(const Animator& a, float dt) = 0;
    /// Starts listening afresh: takes note of the animator's trigger and play counts (so what fired while this
    /// was off does not replay) and forgets anything half-played.
    virtual void listenFrom(const Animator& a) {}
    /// Called when no animator is found or it went away: stop moving.
    virtual void rest() {}

    /// The animator to read, looked for again while there is none; `report` logs its absence (once).
    Animator* findAnimator(bool report);

private:
    std::uint64_t seenVersion_ = ~std::uint64_t(0);
    bool busy_ = true;
    bool warned_ = false;
};

class PoseAnimation : public ProceduralAnimation {
public:
    /// The transform moved (scene data); empty: this object's own.
    Ref<Transform> target;

    void onDisable() override;

protected:
    /// This frame's offset of the target; false when idle (no offset).
    virtual bool evaluate(const Animator& a, float dt, PoseOffset& offset) = 0;
    bool animate(const Animator& a, float dt) final;
    void rest() override;
    Transform& targetTransform() const;

private:
    bool applied_ = false;  // the target carries an offset of ours that idling must take back
};

}  // namespace engine
