#include "engine/ui/rect_transform.h"

namespace engine {

Vec2 UiAffine::invert(Vec2 p) const {
    Vec2 s{scale.x != 0.f ? scale.x : 1.f, scale.y != 0.f ? scale.y : 1.f};
    return (p - offset) / s;
}

UiRect UiAffine::apply(const UiRect& r) const {
    Vec2 a = apply(r.min), b = apply(r.max);
    return {glm::min(a, b), glm::max(a, b)};
}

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
    anchoredPosition += point - now.center();
}

void RectTransform::setFixed(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

void RectTransform::setStretch(float inset) {
    anchorMin = Vec2{0.f};
    anchorMax = Vec2{1.f};
    sizeDelta = Vec2{-2.f * inset};
    anchoredPosition = inset * (Vec2{1.f} - 2.f * pivot);  // keeps the margin even when the pivot is off-centre
}

}  // namespace engine
