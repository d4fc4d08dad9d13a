/*
 * Scales an object from its button's state: a fixed shrink while held, then a timed spring back
 * after release. Each scale set is a multiple of the size read in onStart, so repeated presses
 * don't drift.
 */
#include "engine/ui/press_pop.h"

#include <algorithm>
#include <cmath>

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/ui/button.h"

namespace engine {

void PressPop::onStart() {
    button_ = gameObject().getComponent<Button>();
    rest_ = transform().localScale();
}

void PressPop::onUpdate() {
    // A Button that has gone reads as released, so a held object still springs back.
    const bool held = button_ && button_->pressed();
    if (held) {
        const bool wentDown = !held_;
        held_ = true;
        sinceRelease_ = -1.f;
        transform().setLocalScale(rest_ * pressedScale);
        if (wentDown) pressed_.announce();
        return;
    }
    if (held_) {
        held_ = false;
        sinceRelease_ = 0.f;
    }
    if (sinceRelease_ < 0.f) return;
    sinceRelease_ += world().clock().deltaTime();
    // With pressedScale 0.88, s starts at 0.88, passes 1 near u = 0.35, is about 1.04 at 0.6 and
    // ends at exactly 1.
    const float u = std::min(sinceRelease_ / std::max(springSeconds, 1e-3f), 1.f);
    // From the pressed size up past rest and back: a damped half swing.
    const float s = 1.f + (pressedScale - 1.f) * (1.f - u) * std::cos(u * 4.5f);
    transform().setLocalScale(rest_ * s);
    if (u >= 1.f) sinceRelease_ = -1.f;
}

void PressPop::onDisable() {
    // Only a size this changed is put back: before its start rest_ is not known yet.
    if (held_ || sinceRelease_ >= 0.f) transform().setLocalScale(rest_);
    // If the button is still held when updates resume, this counts as a new press and is announced
    // again.
    held_ = false;
    sinceRelease_ = -1.f;
}

}  // namespace engine

void engine::PressPop::describe(ComponentType<PressPop>& type) {
    STACKMINE_FIELD(type, pressedScale);
    STACKMINE_FIELD(type, springSeconds);
    type.validate([](const PressPop& p, engine::ValidationContext& v) {
        if (!(p.pressedScale > 0.f && p.pressedScale <= 1.5f)) v.error("pressedScale", "runs from above 0 to 1.5");
        if (!(p.springSeconds > 0.f)) v.error("springSeconds", "must be positive");
    });
}
