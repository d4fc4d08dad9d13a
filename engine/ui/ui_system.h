// UiSystem: lays out every canvas, hit-tests pointers, turns pointer events into button clicks and joystick drags,
// and builds the overlay draw list the renderer draws (world.service<Overlay>()). One per world, created with the
// first Canvas; everything but the drawing itself works headless. Screen points are window pixels, y down.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/draw_list.h"
#include "engine/object/math.h"
#include "engine/object/ref.h"
#include "engine/object/service.h"
#include "engine/ui/input.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class World;
class GameObject;
class Canvas;
class Button;
class Joystick;
class Image;
class Text;

/// Where a world point appears on screen (for world canvases); supplied by the renderer's camera.
struct ProjectedPoint {
    Vec2 pixel;                ///< window pixels, y down
    float pixelsPerWorldUnit;  ///< size of one world unit at that depth
};
using WorldProjector = std::function<std::optional<ProjectedPoint>(Vec3 worldPosition, Vec2 windowSize)>;

/// How one canvas maps to the window: screen = origin + (x, −y) × pixelsPerUnit.
struct CanvasView {
    Canvas* canvas = nullptr;
    Vec2 origin{0.f};  ///< window pixel of the canvas point (0, 0)
    float pixelsPerUnit = 1.f;
    UiRect rect;  ///< the canvas rectangle in canvas units
    float alpha = 1.f;  ///< opacity of everything on it (a world label over the focus is faded)
    Vec2 toScreen(Vec2 canvasPoint) const { return {origin.x + canvasPoint.x * pixelsPerUnit, origin.y - canvasPoint.y * pixelsPerUnit}; }
    Vec2 toCanvas(Vec2 screen) const { return {(screen.x - origin.x) / pixelsPerUnit, (origin.y - screen.y) / pixelsPerUnit}; }
    /// A canvas-unit rectangle in window pixels (min = top-left).
    UiRect toScreen(const UiRect& r) const;
};

/// Window pixels along each edge that a notch, rounded corners or the home bar keep from sight.
struct ScreenInsets {
    float top = 0.f, right = 0.f, bottom = 0.f, left = 0.f;
    bool operator==(const ScreenInsets&) const = default;
};

/// One drawn UI object as laid out for a window size.
struct UiNode {
    GameObject* object = nullptr;
    CanvasView view;
    RectTransform* rect = nullptr;  ///< nullptr: the canvas itself or an object without one (fills its parent)
    Image* image = nullptr;         ///< the UI components on the object (nullptr: none)
    Text* text = nullptr;
    Button* button = nullptr;
    Joystick* joystick = nullptr;
    UiRect local;                   ///< in its parent's local canvas units
    UiAffine toCanvas;              ///< local units -> canvas units (scales of the objects above included)
    UiRect screen;                  ///< window pixels, min = top-left
    Color tint{1.f};                ///< button tints of the object and its ancestors
};

/// An element placed directly on a screen canvas (a plate, a button, a panel), as it would lay out now.
struct PlacedRect {
    std::string name;  ///< its object's name
    bool shown = false;  ///< active now
    UiRect screen;     ///< window pixels, min = top-left
};

/// A button the bot (or a test) may press: interactable, shown, and not covered at its centre.
struct VisibleButton {
    Ref<Button> button;
    std::string name;  ///< its object's name
    UiRect screen;     ///< window pixels, min = top-left
    Vec2 center;       ///< window pixels
};

class UiSystem final : public Service, public PointerListener {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    /// Every drawn UI object, in draw order (canvases by sort order, then hierarchy order), for this window size.
    std::vector<UiNode> layout(Vec2 windowSize);
    /// The same for the current screen size (Input).
    std::vector<UiNode> layout();
    /// Window-pixel rectangle of a UI object now; nullopt when it is not drawn (inactive, not under a canvas).
    std::optional<UiRect> screenRect(const GameObject& object);

    /// Every element placed directly on an active screen canvas, shown or not, except those stretched over the
    /// whole canvas (touch zones, dimming backgrounds): to check a layout on a screen without playing to the
    /// moment each element shows. The element's own scale is left out.
    std::vector<PlacedRect> placedRects(Vec2 windowSize);

    /// The topmost drawn object taking pointer hits at `screen` (images, raycast texts, buttons, joystick zones).
    GameObject* hitObject(Vec2 screen);
    /// The button a tap at `screen` would press: the nearest Button at or above the topmost hit object, if
    /// that button is interactable; a non-interactable one (or a panel) on top blocks whatever lies beneath.
    Button* findButtonAt(Vec2 screen);
    std::vector<VisibleButton> visibleButtons();

    /// Canvas reference units of the first screen canvas (origin bottom-left, y up) <-> window pixels.
    Vec2 canvasToScreen(Vec2 canvasPoint);
    Vec2 screenToCanvas(Vec2 screen);

    /// The screen's safe area, for canvases that keep to it (Canvas::safeArea); none by default. Negative or
    /// non-finite values count as 0, and insets never take more than the whole window.
    void setSafeArea(const ScreenInsets& insets);
    const ScreenInsets& safeArea() const { return insets_; }

    /// Needed to draw world canvases; without one they are neither drawn nor hit.
    void setWorldProjector(WorldProjector projector) { projector_ = std::move(projector); }
    /// Where a world point shows in the window now (pixels, y down); nullopt when it is off screen or nothing
    /// projects (no projector installed).
    std::optional<Vec2> projectToScreen(Vec3 worldPoint) const;
    /// What world canvases must not hide (the player): one drawn over its position raised by `height` (the
    /// middle of its body) is faded to kFocusAlpha.
    void setFocus(Ref<Transform> focus, float height = 0.f) {
        focus_ = focus;
        focusHeight_ = height;
    }
    static constexpr float kFocusAlpha = 0.3f;

    /// Canvases register while enabled (Canvas does this itself).
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    /// Fills the overlay list (installed as the Overlay builder; tests call it through Overlay::build).
    void build(OverlayDrawList& list, int windowWidth, int windowHeight);

    // PointerListener (called by Input)
    void pointerDown(int pointer, Vec2 screen) override;
    void pointerMove(int pointer, Vec2 screen) override;
    void pointerUp(int pointer, Vec2 screen) override;
    void pointerCancel(int pointer) override;

private:
    struct Capture {
        Ref<Button> button;
        Ref<Joystick> joystick;
    };
    std::vector<CanvasView> views(Vec2 windowSize);
    std::optional<CanvasView> viewOf(Canvas& canvas, Vec2 windowSize);
    void visit(GameObject& object, const CanvasView& view, const UiRect& parentRect, const UiAffine& parentAffine,
               Color tint, bool isRoot, std::vector<UiNode>& out);
    const UiNode* hitNode(const std::vector<UiNode>& nodes, Vec2 screen) const;
    Button* buttonAbove(GameObject* object) const;
    Joystick* joystickAbove(GameObject* object) const;
    Vec2 screenSize() const;
    /// Ends the pointer's capture: lets go of its joystick and unpresses its button, which it returns (null when
    /// the pointer pressed none).
    Button* release(int pointer);

    World& world_;
    Input* input_;
    Overlay* overlay_;
    WorldProjector projector_;
    Ref<Transform> focus_;
    float focusHeight_ = 0.f;
    std::map<int, Capture> captures_;
    std::vector<Ref<Canvas>> canvases_;  // enabled ones, in no particular order
    ScreenInsets insets_;
};

namespace ui {
/// Shorthands over world.service<UiSystem>().
Button* findButtonAt(World& world, Vec2 screen);
std::vector<VisibleButton> visibleButtons(World& world);
}  // namespace ui

}  // namespace engine
