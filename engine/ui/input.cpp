/*
 * Keeps the pointer, key and axis state of a world and passes pointer changes on to the listener.
 * Injected pointer and key calls build an InputEvent and go through handle(), so they follow the
 * same path as window events; injected axes are stored directly. State is updated before the
 * listener is called, which lets the listener query it. Key presses last until endOfFrame(), so
 * whatever reads keyPressed() has to run before that.
 */
#include "engine/ui/input.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/object/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
bool finite(float x, float y) { return std::isfinite(x) && std::isfinite(y); }
// NaN and infinity become 0, since clamping would let NaN through into the steering.
float clampAxis(float v) { return std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f; }
}  // namespace

Input::Input(World& world) : world_(world) {}

void Input::handle(const InputEvent& e) {
    // Counted first, so events that are dropped below still show up in eventCount().
    ++events_;
    switch (e.type) {
        case InputEventType::PointerDown: {
            // A point that is not finite would spoil hit-testing, so the press is dropped and the
            // pointer never counts as held.
            if (!finite(e.x, e.y)) return;
            Vec2 p{e.x, e.y};
            pointers_[e.pointer] = p;
            lastPosition_ = p;
            if (listener_) listener_->pointerDown(e.pointer, p);
            break;
        }
        case InputEventType::PointerMove: {
            if (!finite(e.x, e.y)) return;
            Vec2 p{e.x, e.y};
            // Recorded before the held check so that hovering moves lastPointerPosition() too.
            lastPosition_ = p;
            auto it = pointers_.find(e.pointer);
            if (it == pointers_.end()) return;  // hover: nothing is held
            it->second = p;
            if (listener_) listener_->pointerMove(e.pointer, p);
            break;
        }
        case InputEventType::PointerUp: {
            auto it = pointers_.find(e.pointer);
            if (it == pointers_.end()) return;  // an up without a down (focus came back mid-press)
            // A release must not be lost over a bad coordinate, or the pointer would stay held;
            // the last held position stands in for it.
            Vec2 p = finite(e.x, e.y) ? Vec2{e.x, e.y} : it->second;
            // Erased before the listener runs, so pointerActive() is already false inside
            // pointerUp().
            pointers_.erase(it);
            lastPosition_ = p;
            if (listener_) listener_->pointerUp(e.pointer, p);
            break;
        }
        case InputEventType::KeyDown:
            // Set only on the change from up to down: a repeated KeyDown for a held key does not
            // count as a new press.
            if (!keys_[index(e.key)]) pressed_[index(e.key)] = true;
            keys_[index(e.key)] = true;
            break;
        // The pressed flag stays, so a key that goes down and up within one frame is still seen by
        // keyPressed().
        case InputEventType::KeyUp: keys_[index(e.key)] = false; break;
        case InputEventType::WindowSize: setScreenSize(e.width, e.height); break;
        case InputEventType::FocusGained:
        case InputEventType::Foreground: world_.setPaused(false); break;
        case InputEventType::Background:
        case InputEventType::FocusLost: {
            world_.setPaused(true);
            keys_.fill(false);
            // The ids are copied because the map is emptied before the listener hears of the
            // cancels. An up that arrives later finds no pointer and is ignored.
            std::vector<int> held;
            for (auto& [id, p] : pointers_) held.push_back(id);
            pointers_.clear();
            if (listener_)
                for (int id : held) listener_->pointerCancel(id);
            break;
        }
    }
}

void Input::pointerDown(float x, float y, int pointer) {
    handle({.type = InputEventType::PointerDown, .pointer = pointer, .x = x, .y = y});
}
void Input::pointerMove(float x, float y, int pointer) {
    handle({.type = InputEventType::PointerMove, .pointer = pointer, .x = x, .y = y});
}
void Input::pointerUp(float x, float y, int pointer) {
    handle({.type = InputEventType::PointerUp, .pointer = pointer, .x = x, .y = y});
}
void Input::click(float x, float y, int pointer) {
    pointerDown(x, y, pointer);
    pointerUp(x, y, pointer);
}

// The conversion is done by the UI system, so the canvas variants need that service in the world.
Vec2 Input::canvasToScreen(Vec2 canvasPoint) { return world_.service<UiSystem>().canvasToScreen(canvasPoint); }

void Input::pointerDownCanvas(Vec2 c, int pointer) {
    Vec2 s = canvasToScreen(c);
    pointerDown(s.x, s.y, pointer);
}
void Input::pointerMoveCanvas(Vec2 c, int pointer) {
    Vec2 s = canvasToScreen(c);
    pointerMove(s.x, s.y, pointer);
}
void Input::pointerUpCanvas(Vec2 c, int pointer) {
    Vec2 s = canvasToScreen(c);
    pointerUp(s.x, s.y, pointer);
}
void Input::clickCanvas(Vec2 c, int pointer) {
    Vec2 s = canvasToScreen(c);
    click(s.x, s.y, pointer);
}

void Input::keyDown(Key key) { handle({.type = InputEventType::KeyDown, .key = key}); }
void Input::keyUp(Key key) { handle({.type = InputEventType::KeyUp, .key = key}); }

void Input::injectAxes(float horizontal, float vertical) { injected_ = {clampAxis(horizontal), clampAxis(vertical)}; }

void Input::setScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;  // minimised windows report 0: keep the last real size
    width_ = width;
    height_ = height;
}

// Opposite keys cancel out, and keys and injected axes add up before clamping. W with D gives (1,
// 1), of length 1.41, which is scaled to about (0.71, 0.71) so that diagonals are not faster.
Vec2 Input::steering() const {
    auto held = [&](Key a, Key b) { return keyHeld(a) || keyHeld(b); };
    Vec2 v{static_cast<float>(held(Key::D, Key::Right)) - static_cast<float>(held(Key::A, Key::Left)),
           static_cast<float>(held(Key::W, Key::Up)) - static_cast<float>(held(Key::S, Key::Down))};
    v += injected_;
    v = glm::clamp(v, Vec2{-1.f}, Vec2{1.f});
    float len = glm::length(v);
    return len > 1.f ? v / len : v;
}

Vec2 Input::pointerPosition(int pointer) const {
    auto it = pointers_.find(pointer);
    return it == pointers_.end() ? Vec2{0.f} : it->second;
}

// Clears only the press edges; keys that are still down stay held.
void Input::endOfFrame() { pressed_.fill(false); }

}  // namespace engine
