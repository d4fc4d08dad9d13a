#include "engine/ui/image.h"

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
