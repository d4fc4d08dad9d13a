#include "engine/ui/image.h"

#include "engine/data/registry.h"

STACKMINE_ENUM(engine::FillMethod) {
    using engine::FillMethod;
    type.value("None", FillMethod::None)
        .value("Horizontal", FillMethod::Horizontal)
        .value("Vertical", FillMethod::Vertical)
        .value("Radial", FillMethod::Radial);
}

STACKMINE_COMPONENT(engine::Image) {
    using engine::Image;
    type.field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("fillMethod", &Image::fillMethod)
        .field("fillReverse", &Image::fillReverse)
        .field("cornerRadius", &Image::cornerRadius)
        .field("raycastTarget", &Image::raycastTarget);
    type.validate([](const Image& i, engine::ValidationContext& v) {
        if (!(i.fillAmount >= 0.f && i.fillAmount <= 1.f)) v.error("fillAmount", "must be within 0..1");
        if (!(i.cornerRadius >= 0.f)) v.error("cornerRadius", "must not be negative");
    });
}

namespace engine {

TweenHandle fadeColor(Tweens& tweens, Image& image, Color target, float duration) {
    Ref<Image> ref(&image);
    // The start colour is taken on the first step, as the other tweens take their start values.
    return tweens.custom(image, duration, [ref, target, from = Color{0.f}, started = false](float k) mutable {
        if (!ref) return;
        if (!started) {
            from = ref->color;
            started = true;
        }
        ref->color = from + (target - from) * k;
    });
}

}  // namespace engine
