#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/object/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::scaleFor(Vec2 windowSize) const {
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || windowSize.x <= 0.f || windowSize.y <= 0.f)
        return 1.f;
    float match = clamp01(matchWidthOrHeight);
    float byWidth = std::log2(windowSize.x / referenceResolution.x);
    float byHeight = std::log2(windowSize.y / referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

UiRect Canvas::rectFor(Vec2 windowSize) const {
    if (mode == CanvasMode::World) return {Vec2{0.f}, referenceResolution};
    float k = scaleFor(windowSize);
    return {Vec2{0.f}, windowSize / k};
}

// The UI system must exist as soon as a canvas does: it installs the overlay builder and takes pointer events.
void Canvas::onCreate() { world().service<UiSystem>(); }

}  // namespace engine
