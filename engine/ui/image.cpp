/*
 * Registers an image's fields with their range checks, and provides a colour tween that runs
 * through the world's tweens.
 */
#include "engine/ui/image.h"

#include "engine/data/registry.h"

void engine::Image::describe(ComponentType<Image>& type) {
    STACKMINE_FIELD(type, color);
    STACKMINE_FIELD(type, fillAmount);
    STACKMINE_FIELD(type, fillMethod);
    STACKMINE_FIELD(type, fillReverse);
    STACKMINE_FIELD(type, cornerRadius);
    STACKMINE_FIELD(type, raycastTarget);
    type.validate([](const Image& i, engine::ValidationContext& v) {
        // Written as a negated range so that NaN, which fails both comparisons, is reported too.
        if (!(i.fillAmount >= 0.f && i.fillAmount <= 1.f)) v.error("fillAmount", "must be within 0..1");
        if (!(i.cornerRadius >= 0.f)) v.error("cornerRadius", "must not be negative");
    });
}

namespace engine {

TweenHandle fadeColor(Tweens& tweens, Image& image, Color target, float duration) {
    Ref<Image> ref(&image);
    // The start colour is taken on the first step, as the other tweens take their start values.
    return tweens.custom(image, duration, [ref, target, from = Color{0.f}, started = false](float k) mutable {
        // The tween may outlive the image, so it holds a Ref and skips the step once that is
        // empty.
        if (!ref) return;
        if (!started) {
            from = ref->color;
            started = true;
        }
        // Fading alpha from 1 to 0 gives 0.75 at k = 0.25.
        ref->color = from + (target - from) * k;
    });
}

}  // namespace engine
