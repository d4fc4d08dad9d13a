/*
 * Computes a UI rectangle from its parent's rectangle, and offers setters that work backwards from
 * a wanted placement to the stored fields. Nothing is cached: layout() derives the result from the
 * current fields on each call.
 */
#include "engine/ui/rect_transform.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"

void engine::RectTransform::describe(ComponentType<RectTransform>& type) {
    STACKMINE_FIELD(type, anchorMin);
    STACKMINE_FIELD(type, anchorMax);
    STACKMINE_FIELD(type, pivot);
    STACKMINE_FIELD(type, anchoredPosition);
    STACKMINE_FIELD(type, sizeDelta);
    type.validate([](const RectTransform& r, engine::ValidationContext& v) {
        for (float a : {r.anchorMin.x, r.anchorMin.y, r.anchorMax.x, r.anchorMax.y})
            if (!(a >= 0.f && a <= 1.f)) {
                v.error("anchorMin", "anchors are fractions of the parent: each must be within 0..1");
                break;
            }
        if (r.anchorMin.x > r.anchorMax.x || r.anchorMin.y > r.anchorMax.y)
            v.error("anchorMax", "must not be below anchorMin");
        // A template is checked on its own; it is put under a canvas when copied.
        if (!v.isTemplate() && !r.gameObject().getComponentInParent<engine::Canvas>(true))
            v.error("", "is not under a Canvas, so it is never drawn nor hit");
    });
}

namespace engine {

// An axis with zero scale is divided by 1 instead, which keeps the result finite.
Vec2 UiAffine::invert(Vec2 p) const {
    Vec2 s{scale.x != 0.f ? scale.x : 1.f, scale.y != 0.f ? scale.y : 1.f};
    return (p - offset) / s;
}

UiRect UiAffine::apply(const UiRect& r) const {
    Vec2 a = apply(r.min), b = apply(r.max);
    // A negative scale swaps the corners, so they are sorted again.
    return {glm::min(a, b), glm::max(a, b)};
}

// In a parent from 0 to 1000, anchors and pivot of 0.5 with sizeDelta 200 put the pivot at 500 and
// the rectangle at 400 to 600.
UiRect RectTransform::layout(const UiRect& parent) const {
    Vec2 span = parent.size();
    Vec2 a0 = parent.min + anchorMin * span;
    Vec2 a1 = parent.min + anchorMax * span;
    Vec2 size = (a1 - a0) + sizeDelta;
    Vec2 pivotAt = a0 + (a1 - a0) * pivot + anchoredPosition;
    Vec2 min = pivotAt - size * pivot;
    return {min, min + size};
}

void RectTransform::placeCenterAt(Vec2 point, const UiRect& parent) {
    UiRect now = layout(parent);
    // Moving anchoredPosition shifts the rectangle by the same amount without resizing it, so one
    // correction is exact.
    anchoredPosition += point - now.center();
}

void RectTransform::setFixed(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

// The pivot is read here, so set it first. Inset 10 with pivot 0.25 in a parent 100 wide gives
// size 80 and position 5, so the rectangle runs from 10 to 90.
void RectTransform::setStretch(float inset) {
    anchorMin = Vec2{0.f};
    anchorMax = Vec2{1.f};
    sizeDelta = Vec2{-2.f * inset};
    anchoredPosition = inset * (Vec2{1.f} - 2.f * pivot);  // keeps the margin even when the pivot is off-centre
}

}  // namespace engine
