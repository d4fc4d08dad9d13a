/*
 * Moves a label up along an eased curve and fades its texts and images, then destroys the object.
 * onStart records the starting height and alphas, and onUpdate computes each frame from those and
 * the age, so no error builds up from frame to frame.
 */
#include "game/feel/rising_text.h"

#include <algorithm>

#include "engine/data/registry.h"
#include "engine/object/transform.h"
#include "engine/object/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

void RisingText::describe(engine::ComponentType<RisingText>& type) {
    STACKMINE_FIELD(type, _text);
    STACKMINE_FIELD(type, seconds);
    STACKMINE_FIELD(type, rise);
    type.validate([](const RisingText& r, engine::ValidationContext& v) {
        if (!(r.seconds > 0.f)) v.error("seconds", "must be positive, or the label never goes");
    });
}

void RisingText::setText(std::string text) {
    if (_text) _text->setText(std::move(text));
}

void RisingText::onStart() {
    startY_ = transform().localPosition().y;
    // Each part keeps its own starting alpha, so a half-transparent plate fades from its own level
    // instead of jumping to opaque.
    for (engine::Text* t : gameObject().getComponentsInChildren<engine::Text>()) texts_.emplace_back(t, t->color.a);
    for (engine::Image* i : gameObject().getComponentsInChildren<engine::Image>()) images_.emplace_back(i, i->color.a);
}

void RisingText::onUpdate() {
    age_ += world().clock().deltaTime();
    const float u = std::min(age_ / seconds, 1.f);
    engine::Vec3 p = transform().localPosition();
    // Quick at first, easing off: it reads as thrown up, not as drifting.
    p.y = startY_ + rise * (1.f - (1.f - u) * (1.f - u));
    transform().setLocalPosition(p);
    // Stays at 1 until u reaches 0.5, then falls in a straight line: u = 0.75 gives 0.5.
    const float shown = std::clamp(2.f * (1.f - u), 0.f, 1.f);
    for (auto& [text, alpha] : texts_)
        if (text) text->color.a = alpha * shown;
    for (auto& [image, alpha] : images_)
        if (image) image->color.a = alpha * shown;
    if (u >= 1.f) world().destroy(gameObject());
}

}  // namespace game
