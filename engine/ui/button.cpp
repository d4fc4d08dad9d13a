#include "engine/ui/button.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"

void engine::Button::describe(ComponentType<Button>& type) {
    STACKMINE_FIELD(type, interactable);
    STACKMINE_FIELD(type, onClick);
    STACKMINE_FIELD(type, pressedTint);
    STACKMINE_FIELD(type, disabledTint);
    type.method("SetInteractable", &Button::setInteractable);
}

namespace engine {

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    ++clicks_;
    // Copied: a bound method may change this button's bindings, hide it, or destroy it at the end of the frame.
    std::vector<MethodBinding> bindings = onClick;
    Ref<Button> self(this);
    for (const MethodBinding& b : bindings) b.invoke();
    if (self) clicked_.announce();
}

Color Button::currentTint() const {
    if (!interactable) return disabledTint;
    if (pressed()) return pressedTint;
    return Color{1.f};
}

// A hidden button drops its press: showing it again must not finish an old click.
void Button::onDisable() {
    pressedBy_ = -1;
    pointerOver_ = false;
}

}  // namespace engine
