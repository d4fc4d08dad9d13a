// Input: the pointer, key and axis state of one world, fed by the window back end (plain events, no SDL types)
// or injected by tests and the bot through the same calls, so a click always goes through UI hit-testing.
// Pointer coordinates are window pixels, origin top-left, y down (the overlay draw list's space).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>

#include "engine/object/math.h"
#include "engine/object/service.h"

namespace engine {

class World;

/// Keys the game and the tools look at; the window back end maps its own key codes onto these.
enum class Key : std::uint8_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Left, Right, Up, Down,
    Space, Enter, Escape, Tab, Backspace, LeftShift, RightShift,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class InputEventType : std::uint8_t {
    PointerDown,  ///< a finger touched or a mouse button went down at (x, y)
    PointerMove,  ///< a pointer moved to (x, y) (mouse moves without a button are sent too)
    PointerUp,    ///< the pointer left the screen at (x, y)
    KeyDown,      ///< `key` went down (repeats are ignored)
    KeyUp,        ///< `key` went up
    WindowSize,   ///< the drawable area is now `width` × `height` pixels
    FocusLost,    ///< the window lost focus: every key and pointer is released, the game pauses
    FocusGained,  ///< the window has focus again: the game resumes
    Background,   ///< the app went to the background: the game pauses (and saves, see World::pauseChanged)
    Foreground,   ///< the app is in front again: the game resumes
};

/// One event from the window back end. Only the members of its type are read.
struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    /// Which pointer: kMousePointer for the mouse, kFirstTouchPointer + finger index for touches.
    int pointer = 0;
    float x = 0.f, y = 0.f;  ///< window pixels (same space as the overlay's window size)
    Key key = Key::Unknown;
    int width = 0, height = 0;  ///< WindowSize only
};

inline constexpr int kMousePointer = 0;
inline constexpr int kFirstTouchPointer = 1;

/// Whoever turns pointer events into UI actions (the UI system); Input calls it at once for every pointer event.
class PointerListener {
public:
    virtual ~PointerListener() = default;
    virtual void pointerDown(int pointer, Vec2 screen) = 0;
    virtual void pointerMove(int pointer, Vec2 screen) = 0;
    virtual void pointerUp(int pointer, Vec2 screen) = 0;
    /// The pointer was lost without a release (focus lost, a second down): no click may come of it.
    virtual void pointerCancel(int pointer) = 0;
};

/// The input state of a world (world.service<Input>()); lives as long as the world.
class Input : public Service {
public:
    explicit Input(World& world);

    /// Takes one event from the window back end; pointer events reach the UI before this returns.
    void handle(const InputEvent& event);

    // --- injection (tests, the bot); same path as real events ---
    void pointerDown(float x, float y, int pointer = kMousePointer);
    void pointerMove(float x, float y, int pointer = kMousePointer);
    void pointerUp(float x, float y, int pointer = kMousePointer);
    /// Down and up at the same point: a tap.
    void click(float x, float y, int pointer = kMousePointer);
    /// The same, with the point in canvas reference units of the first screen canvas (origin bottom-left, y up).
    void pointerDownCanvas(Vec2 canvasPoint, int pointer = kMousePointer);
    void pointerMoveCanvas(Vec2 canvasPoint, int pointer = kMousePointer);
    void pointerUpCanvas(Vec2 canvasPoint, int pointer = kMousePointer);
    void clickCanvas(Vec2 canvasPoint, int pointer = kMousePointer);
    void keyDown(Key key);
    void keyUp(Key key);
    /// Steering axes as if a stick were held: each in −1…1 (clamped); stays until changed or cleared.
    void injectAxes(float horizontal, float vertical);
    void clearAxes() { injectAxes(0.f, 0.f); }
    void setScreenSize(int width, int height);

    // --- state ---
    bool keyHeld(Key key) const { return keys_[index(key)]; }
    /// True in the frame the key went down (cleared at the end of each frame).
    bool keyPressed(Key key) const { return pressed_[index(key)]; }
    /// The steering vector from WASD / arrows and the injected axes, x right, y up, length at most 1.
    Vec2 steering() const;
    bool pointerActive(int pointer) const { return pointers_.count(pointer) != 0; }
    /// Where a held pointer is (window pixels); (0, 0) if it is not down.
    Vec2 pointerPosition(int pointer) const;
    /// Last position of any pointer event (mouse hover included).
    Vec2 lastPointerPosition() const { return lastPosition_; }
    std::size_t activePointerCount() const { return pointers_.size(); }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    /// Counts of every event handled, for tools and tests.
    std::uint64_t eventCount() const { return events_; }

    /// The UI system installs itself here (nullptr: pointer events only update the state).
    void setPointerListener(PointerListener* listener) { listener_ = listener; }

    void endOfFrame() override;

private:
    static std::size_t index(Key key) {
        auto i = static_cast<std::size_t>(key);
        return i < static_cast<std::size_t>(Key::Count) ? i : 0;
    }
    Vec2 canvasToScreen(Vec2 canvasPoint);

    World& world_;
    PointerListener* listener_ = nullptr;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> pressed_{};
    std::map<int, Vec2> pointers_;
    Vec2 lastPosition_{0.f};
    Vec2 injected_{0.f};
    int width_ = 1080, height_ = 1920;
    std::uint64_t events_ = 0;
};

}  // namespace engine
