#include "engine/ui/button.h"

#include "engine/object/game_object.h"

namespace engine {

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    ++clicks_;
    clicked_.announce();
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
