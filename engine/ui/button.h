// Button: makes its UI object clickable. A press that starts and ends on the button (while it is interactable)
// is a click: the scene's bindings run, then the code-side subscribers. While held under the pointer the button
// and its children are tinted darker; when not interactable they are dimmed and take no clicks, though they
// still block the pointer from what lies beneath.
#pragma once

#include <vector>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/event.h"
#include "engine/object/math.h"

namespace engine {

class Button final : public Component {
public:
    static void describe(ComponentType<Button>& type);

    bool interactable = true;
    /// Colour multipliers for the button's subtree while pressed and while not interactable.
    Color pressedTint{0.75f, 0.75f, 0.75f, 1.f};
    Color disabledTint{0.55f, 0.55f, 0.55f, 0.6f};
    /// Scene bindings run on each click, in order (target component + registered method).
    std::vector<MethodBinding> onClick;

    void setInteractable(bool value) { interactable = value; }
    /// Code-side click subscribers, called after the scene bindings.
    Event<>& clicked() { return clicked_; }
    /// Performs a click as the pointer would: nothing unless interactable and active.
    void click();
    /// Held down by a pointer that is still over it (drawn with the pressed tint). A dimmed button is not pressed,
    /// even one dimmed while a finger holds it.
    bool pressed() const { return interactable && pressedBy_ >= 0 && pointerOver_; }
    /// The tint the UI applies to the subtree now.
    Color currentTint() const;
    /// Clicks performed so far (tests and tools).
    std::uint64_t clickCount() const { return clicks_; }

    void onDisable() override;

private:
    friend class UiSystem;
    Event<> clicked_;
    int pressedBy_ = -1;  // pointer holding it, -1 none
    bool pointerOver_ = false;
    std::uint64_t clicks_ = 0;
};

}  // namespace engine
