// Canvas: the root of a UI tree. Every object below it with a RectTransform is laid out in canvas units and drawn
// over the 3D scene in hierarchy order. A screen canvas covers the window and scales its reference resolution to
// it; a world canvas is drawn as a billboard at its object's position (needs the renderer's projector), no wider
// than its cap, its pivot on that position, moved inside the window's edges, hidden when its position is off
// screen, and faded while it covers the UI system's focus (the player).
#pragma once

#include <optional>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class CanvasMode { Screen, World };
/// Its value names in scene data.
void describe(EnumType<CanvasMode>& type);

/// How a screen canvas scales its reference resolution to the screen: by a blend of width and height
/// (matchWidthOrHeight), or by the tighter side, so the whole reference rectangle is always on screen and
/// things anchored to opposite edges never run into each other, on a tall phone or a wide tablet alike.
enum class CanvasScaleMode { MatchWidthOrHeight, Expand };
void describe(EnumType<CanvasScaleMode>& type);

class Canvas final : public Component {
public:
    static void describe(ComponentType<Canvas>& type);

    CanvasMode mode = CanvasMode::Screen;
    /// The design size in canvas units (portrait phone by default).
    Vec2 referenceResolution{1080.f, 1920.f};
    CanvasScaleMode scaleMode = CanvasScaleMode::MatchWidthOrHeight;
    /// 0: scale by width only, 1: by height only; in between a blend in log space, so a window twice as wide and
    /// half as tall as the reference keeps scale 1 at 0.5.
    float matchWidthOrHeight = 0.5f;
    /// A screen canvas laid out inside the screen's safe area (clear of a notch, rounded corners and the home
    /// bar; UiSystem::setSafeArea) rather than over the whole screen.
    bool safeArea = false;
    /// Canvases draw in increasing order (ties: world canvases first, then hierarchy order); higher ones are hit
    /// first.
    int sortOrder = 0;
    /// World canvases: world units per canvas unit (size of the canvas in the scene).
    float worldScale = 0.01f;
    /// World canvases: the widest one may be drawn, as a share of the window's width, however near the camera it
    /// comes (0: no cap). A label stays a label instead of filling the screen.
    float maxScreenWidth = 0.34f;
    /// World canvases: the point of the canvas that sits on its object's position on screen, as a share of its
    /// size from the bottom-left corner: (0.5, 0.5) its centre, (0.5, 0) its bottom edge. Below 0 the canvas keeps
    /// that many of its heights above the point. A sign anchored by its bottom stays clear of what lies under it
    /// however steeply the camera looks down, which no height in world units does.
    Vec2 pivot{0.5f, 0.5f};

    /// Window pixels per canvas unit for a screen canvas on an area of this size (the window, or its safe area).
    float scaleFor(Vec2 windowSize) const;
    /// The canvas rectangle in canvas units (origin bottom-left) for a screen canvas on an area of this size.
    UiRect rectFor(Vec2 windowSize) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
