/*
 * Finds the animator to read and decides in each late update whether the animation has to run. A
 * frame is skipped when the animation was idle and the animator's version has not moved; otherwise
 * animate runs, and its result keeps the animation going or lets it idle. PoseAnimation implements
 * animate through evaluate and hands the offset to the world's AnimatedPoses, with applied_
 * telling whether one is still to be taken back.
 */
#include "engine/anim/procedural_animation.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/log.h"
#include "engine/object/world.h"

namespace engine {

Animator* ProceduralAnimation::findAnimator(bool report) {
    if (Animator* a = animator.get()) return a;
    Animator* a = gameObject().getComponentInParent<Animator>();
    if (!a) a = gameObject().getComponentInChildren<Animator>();
    if (a) {
        animator = a;
        listenFrom(*a);
    } else if (report && !warned_) {
        warned_ = true;
        log::warning(typeNameOf(*this) + " on " + gameObject().name() +
                     ": no Animator on the object, its parents or its children; it stays still");
    }
    return a;
}

void ProceduralAnimation::onEnable() {
    // Not reported here: objects built in code may get their animator right after this component.
    if (Animator* a = findAnimator(false)) listenFrom(*a);
    seenVersion_ = ~std::uint64_t(0);
    busy_ = true;
}

void ProceduralAnimation::onLateUpdate() {
    Animator* a = findAnimator(true);
    if (!a) {
        if (busy_) rest();
        busy_ = false;
        return;
    }
    if (!busy_ && a->version() == seenVersion_) return;
    // Noted before animate runs, so a change made to the animator meanwhile is picked up next
    // frame.
    seenVersion_ = a->version();
    busy_ = animate(*a, world().clock().frameDelta());
}

Transform& PoseAnimation::targetTransform() const {
    Transform* t = target.get();
    return t ? *t : transform();
}

bool PoseAnimation::animate(const Animator& a, float dt) {
    PoseOffset offset;
    const bool busy = evaluate(a, dt, offset);
    // The frame in which evaluate turns false still applies its untouched offset, which clears the
    // last one; after that an idle animation leaves the service alone.
    if (busy || applied_) world().service<AnimatedPoses>().apply(targetTransform(), offset);
    applied_ = busy;
    return busy;
}

void PoseAnimation::rest() {
    if (!applied_) return;
    if (auto* poses = world().findService<AnimatedPoses>()) poses->restore(targetTransform());
    applied_ = false;
}

void PoseAnimation::onDisable() { rest(); }

}  // namespace engine

