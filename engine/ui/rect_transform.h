// RectTransform: the 2D rectangle of a UI object inside its parent's rectangle (anchors, pivot, anchored position,
// size). Canvas units throughout (reference-resolution pixels), origin bottom-left, y up. The object's 3D Transform
// still exists; of it the UI reads only the local scale (x, y), applied about the pivot, so scale tweens work on UI.
#pragma once

#include "engine/object/component.h"
#include "engine/object/math.h"

namespace engine {

/// An axis-aligned rectangle, min corner inclusive.
struct UiRect {
    Vec2 min{0.f}, max{0.f};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const UiRect&) const = default;
};

/// A 2D scale-and-offset map (UI has no rotation): p' = offset + scale * p.
struct UiAffine {
    Vec2 offset{0.f};
    Vec2 scale{1.f};
    Vec2 apply(Vec2 p) const { return offset + scale * p; }
    Vec2 invert(Vec2 p) const;
    UiRect apply(const UiRect& r) const;
    /// This map after `inner` (inner applied first).
    UiAffine then(const UiAffine& inner) const { return {offset + scale * inner.offset, scale * inner.scale}; }
};

class RectTransform final : public Component {
public:
    static void describe(ComponentType<RectTransform>& type);

    /// Fractions (0..1) of the parent rectangle where the rectangle's corners are anchored.
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    /// The point of the rectangle (fraction of its size) that sits at the anchored position and that scaling
    /// keeps fixed.
    Vec2 pivot{0.5f};
    /// Offset of the pivot from the anchor reference point (canvas units).
    Vec2 anchoredPosition{0.f};
    /// Size added to the anchors' span (canvas units): the plain size when both anchors coincide.
    Vec2 sizeDelta{100.f, 100.f};

    /// The rectangle inside `parent` (both in the parent's local units).
    UiRect layout(const UiRect& parent) const;
    /// Sets anchoredPosition so the rectangle's centre lands on `point` (parent's local units).
    void placeCenterAt(Vec2 point, const UiRect& parent);
    /// Anchors at one point with this size (the common fixed-size element).
    void setFixed(Vec2 anchor, Vec2 size, Vec2 position = Vec2{0.f});
    /// Anchors stretched over the whole parent, with `inset` canvas units of margin on every side.
    void setStretch(float inset = 0.f);
};

}  // namespace engine
