// Joystick: the on-screen stick. Its RectTransform is the touch zone (e.g. the lower part of the screen); a
// pointer going down there (on nothing drawn above it) brings the background child to that point and the handle
// child follows the drag. WASD / arrows and Input::injectAxes feed the same values when no finger holds it.
// Put it before the HUD in the hierarchy: whatever is drawn after it takes taps in its zone first.
//
// Values (Horizontal, Vertical, each −1…1), from the raw deflection d = drag offset ÷ background radius:
//   1. d is clamped to length 1;
//   2. `axes` drops the unused axis (Horizontal mode: y := 0; Vertical mode: x := 0);
//   3. dead zone: if |d| < deadZone the value is (0, 0); otherwise d is kept as is (not rescaled);
//   4. snapping: a snapped axis becomes −1, 0 or +1. With both axes in use it takes the sign of that axis when
//      the direction lies within 67.5° of it (eight-way: diagonals give ±1 on both), else 0; on its own axis
//      it takes the sign of any value left after the dead zone.
#pragma once

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/object/ref.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class JoystickAxes { Both, Horizontal, Vertical };
/// Its value names in scene data.
void describe(EnumType<JoystickAxes>& type);

class Joystick final : public Component {
public:
    static void describe(ComponentType<Joystick>& type);

    /// Deflection (0..1 of the radius) below which the stick reads zero.
    float deadZone = 0.1f;
    JoystickAxes axes = JoystickAxes::Both;
    bool snapX = false;
    bool snapY = false;
    /// How far the handle travels, as a share of the background's radius.
    float handleRange = 1.f;
    /// The ring that appears under the finger (a child of this object) and the knob (a child of the ring).
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    /// Hide the background and handle while nothing holds the stick.
    bool hideWhenIdle = true;
    /// Radius in canvas units used when there is no background.
    float radius = 150.f;

    float Horizontal() const { return value().x; }
    float Vertical() const { return value().y; }
    /// Both values, after dead zone and snapping.
    Vec2 value() const;
    /// Zeroes the input and recentres the handle. A finger still on the glass takes the stick again where it is
    /// when it next moves, so a camera move or a lock never makes the player lift it.
    void Reset();

    /// The documented shaping (steps 1-4 above) of a raw deflection.
    static Vec2 shape(Vec2 raw, float deadZone, JoystickAxes axes, bool snapX, bool snapY);

    /// Raw deflection before shaping (the finger's, else the keys' / injected axes).
    Vec2 rawInput() const;
    bool held() const { return pointer_ >= 0; }
    /// Whether the background and handle are drawn now.
    bool backgroundVisible() const { return !hideWhenIdle || held(); }

    // --- called by the UI system with points in this object's local canvas units ---
    void pointerPressed(int pointer, Vec2 local, const UiRect& zone);
    void pointerDragged(int pointer, Vec2 local);
    void pointerReleased(int pointer);

    void onDisable() override;

private:
    float currentRadius() const;
    UiRect backgroundRect() const;
    void placeHandle();

    int pointer_ = -1;
    Vec2 raw_{0.f};
    Vec2 center_{0.f};
    UiRect zone_;
    Vec2 restPosition_{0.f};
    bool restSaved_ = false;
};

}  // namespace engine
