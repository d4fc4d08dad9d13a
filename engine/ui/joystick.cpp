/*
 * Turns a finger's drag, or the keys and injected axes, into a shaped stick value. A press records
 * the pointer, the zone and the centre; drags update the raw deflection; a release or disabling
 * goes through Reset(). The raw deflection is what gets stored, and shaping happens each time
 * value() is read, so changes to the dead zone or snapping apply at once.
 */
#include "engine/ui/joystick.h"

#include <cmath>

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/ui/input.h"

void engine::describe(EnumType<JoystickAxes>& type) {
    type.value("Both", JoystickAxes::Both);
    type.value("Horizontal", JoystickAxes::Horizontal);
    type.value("Vertical", JoystickAxes::Vertical);
}

void engine::Joystick::describe(ComponentType<Joystick>& type) {
    STACKMINE_FIELD(type, deadZone);
    STACKMINE_FIELD(type, axes);
    STACKMINE_FIELD(type, snapX);
    STACKMINE_FIELD(type, snapY);
    STACKMINE_FIELD(type, handleRange);
    STACKMINE_FIELD(type, background);
    STACKMINE_FIELD(type, handle);
    STACKMINE_FIELD(type, hideWhenIdle);
    STACKMINE_FIELD(type, radius);
    type.method("Reset", &Joystick::Reset);
    type.validate([](const Joystick& j, engine::ValidationContext& v) {
        if (!(j.deadZone >= 0.f && j.deadZone < 1.f)) v.error("deadZone", "must be within 0..1 (1 would never move)");
        if (!(j.handleRange >= 0.f)) v.error("handleRange", "must not be negative");
        if (!(j.radius > 0.f)) v.error("radius", "must be positive");
        // The ring is moved inside the joystick's own rectangle and the knob inside the ring.
        if (j.background && j.background->transform().parent() != &j.transform())
            v.error("background", "must be a child of the joystick's object");
        if (j.handle && j.background && j.handle->transform().parent() != &j.background->transform())
            v.error("handle", "must be a child of the background");
        if (j.handle && !j.background) v.error("background", "is needed to place the handle");
    });
}

namespace engine {

namespace {
// cos(67.5°): a snapped axis reads ±1 while the direction is within 67.5° of it.
constexpr float kSnapCos = 0.38268343f;

float sign(float v) { return v > 0.f ? 1.f : (v < 0.f ? -1.f : 0.f); }
}  // namespace

// With both axes snapped and a dead zone of 0.1, (0.9, 0.3) has length 0.95 and a threshold of
// 0.36, so it reads (1, 0); (0.5, 0.5) reads (1, 1).
Vec2 Joystick::shape(Vec2 raw, float deadZone, JoystickAxes axes, bool snapX, bool snapY) {
    if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) return Vec2{0.f};
    float len = glm::length(raw);
    if (len > 1.f) raw /= len;
    if (axes == JoystickAxes::Horizontal) raw.y = 0.f;
    if (axes == JoystickAxes::Vertical) raw.x = 0.f;
    // Measured again because an axis may have been dropped: in Horizontal mode (0.05, 0.9) has
    // only 0.05 left and falls in a dead zone of 0.1.
    len = glm::length(raw);
    if (len <= 0.f || len < deadZone) return Vec2{0.f};
    Vec2 out = raw;
    bool both = axes == JoystickAxes::Both;
    if (snapX) out.x = both ? (std::abs(raw.x) >= kSnapCos * len ? sign(raw.x) : 0.f) : sign(raw.x);
    if (snapY) out.y = both ? (std::abs(raw.y) >= kSnapCos * len ? sign(raw.y) : 0.f) : sign(raw.y);
    return out;
}

Vec2 Joystick::rawInput() const {
    // A finger resting at the centre still overrides the keys.
    if (held()) return raw_;
    if (auto* input = world().findService<Input>()) return input->steering();
    return Vec2{0.f};
}

Vec2 Joystick::value() const {
    if (!isActiveAndEnabled()) return Vec2{0.f};
    return shape(rawInput(), deadZone, axes, snapX, snapY);
}

// The result is above zero in every case, which pointerDragged() relies on when dividing by it. A
// background laid out with no size falls back to `radius`.
float Joystick::currentRadius() const {
    if (background) {
        UiRect r = backgroundRect();
        float half = std::min(r.width(), r.height()) * 0.5f;
        if (half > 0.f) return half;
    }
    return radius > 0.f ? radius : 1.f;
}

// Uses the zone stored at the last press, so the result is meaningful only after one.
UiRect Joystick::backgroundRect() const { return background ? background->layout(zone_) : UiRect{}; }

void Joystick::placeHandle() {
    if (!handle) return;
    UiRect bg = backgroundRect();
    // Follows the raw deflection, so the knob moves even inside the dead zone. With radius 150 and
    // range 1, a deflection of 0.5 puts it 75 units off centre.
    handle->placeCenterAt(bg.center() + raw_ * currentRadius() * handleRange, bg);
}

void Joystick::pointerPressed(int pointer, Vec2 local, const UiRect& zone) {
    // The first finger keeps the stick; further ones are ignored until it lets go.
    if (held() || !isActiveAndEnabled()) return;
    pointer_ = pointer;
    zone_ = zone;
    center_ = local;
    raw_ = Vec2{0.f};
    if (background) {
        // Saved once, before the first move. Every Reset() returns to this spot, whatever position
        // the background is given later.
        if (!restSaved_) restPosition_ = background->anchoredPosition;
        background->placeCenterAt(local, zone_);
    }
    restSaved_ = true;
    placeHandle();
}

void Joystick::pointerDragged(int pointer, Vec2 local) {
    if (pointer != pointer_) return;
    Vec2 d = (local - center_) / currentRadius();
    float len = glm::length(d);
    // Dragging 300 units on a radius of 150 gives 2, cut to 1 with the direction kept.
    raw_ = len > 1.f ? d / len : d;
    placeHandle();
}

void Joystick::pointerReleased(int pointer) {
    if (pointer != pointer_) return;
    Reset();
}

void Joystick::Reset() {
    pointer_ = -1;
    raw_ = Vec2{0.f};
    if (!restSaved_) return;  // never pressed: background and handle are still where the scene put them
    // The background goes back first, because the handle is placed relative to its rectangle.
    if (background) background->anchoredPosition = restPosition_;
    placeHandle();
}

// Without this a stick switched off mid-drag would still count as held when it comes back.
void Joystick::onDisable() { Reset(); }

}  // namespace engine
