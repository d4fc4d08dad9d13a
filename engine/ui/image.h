// Image: a coloured rounded rectangle filling its RectTransform, optionally cut by a fill amount (progress bars,
// radial timers). Switching the component off hides it and takes it out of hit-testing.
#pragma once

#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/time/tween.h"
#include "engine/ui/shapes.h"

namespace engine {

class Image final : public Component {
public:
    static void describe(ComponentType<Image>& type);

    Color color{1.f};
    /// Share of the shape drawn (0..1) when fillMethod is not None; for radial fills a share of the full turn.
    float fillAmount = 1.f;
    FillMethod fillMethod = FillMethod::None;
    /// Horizontal: fill from the right; vertical: from the top; radial: counter-clockwise.
    bool fillReverse = false;
    /// Corner radius in canvas units (half the shorter side makes a pill or a circle).
    float cornerRadius = 0.f;
    /// Takes pointer hits (and so blocks what is below it); off for decoration.
    bool raycastTarget = true;
};

/// Tweens the image's colour to `target` over `duration` seconds (a fade when only alpha changes).
TweenHandle fadeColor(Tweens& tweens, Image& image, Color target, float duration);

}  // namespace engine
