/*
 * Describes the canvas component to the registry, works out its scale and layout size, and enters
 * it with the UI system while it is enabled. Layout happens in canvas units: scaleFor() gives the
 * window pixels per unit, and rectFor() divides the window by that to get the area to fill. The
 * validation reports bad field values, yet scaleFor() guards against them again with fallbacks of
 * its own.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/ui/ui_system.h"

void engine::describe(EnumType<CanvasMode>& type) {
    type.value("Screen", engine::CanvasMode::Screen);
    type.value("World", engine::CanvasMode::World);
}

void engine::describe(EnumType<CanvasScaleMode>& type) {
    type.value("MatchWidthOrHeight", engine::CanvasScaleMode::MatchWidthOrHeight);
    type.value("Expand", engine::CanvasScaleMode::Expand);
}

void engine::Canvas::describe(ComponentType<Canvas>& type) {
    STACKMINE_FIELD(type, mode);
    STACKMINE_FIELD(type, referenceResolution);
    STACKMINE_FIELD(type, scaleMode);
    STACKMINE_FIELD(type, matchWidthOrHeight);
    STACKMINE_FIELD(type, safeArea);
    STACKMINE_FIELD(type, sortOrder);
    STACKMINE_FIELD(type, worldScale);
    STACKMINE_FIELD(type, maxScreenWidth);
    STACKMINE_FIELD(type, pivot);
    // Each test negates the accepted range, so NaN, which fails every comparison, is reported as
    // an error too.
    type.validate([](const Canvas& c, engine::ValidationContext& v) {
        if (!(c.maxScreenWidth >= 0.f && c.maxScreenWidth <= 1.f))
            v.error("maxScreenWidth", "must be a share of the window's width, 0 (no cap) .. 1");
        if (!(c.referenceResolution.x > 0.f && c.referenceResolution.y > 0.f))
            v.error("referenceResolution", "must be positive in both directions");
        if (!(c.matchWidthOrHeight >= 0.f && c.matchWidthOrHeight <= 1.f))
            v.error("matchWidthOrHeight", "must be within 0 (width) .. 1 (height)");
        if (!(c.worldScale > 0.f)) v.error("worldScale", "must be positive");
        if (!(std::abs(c.pivot.x) <= 10.f && std::abs(c.pivot.y) <= 10.f))
            v.error("pivot", "must be a share of the canvas's size within -10 .. 10");
    });
}

namespace engine {

float Canvas::scaleFor(Vec2 windowSize) const {
    // Negated tests so that NaN falls back too.
    if (!(referenceResolution.x > 0.f && referenceResolution.y > 0.f && windowSize.x > 0.f && windowSize.y > 0.f) ||
        !std::isfinite(referenceResolution.x * referenceResolution.y))
        return 1.f;
    // The smaller ratio keeps the whole reference area visible. A 1000 x 500 reference in a 2000 x
    // 500 window gives min(2, 1) = 1, and the canvas becomes 2000 x 500 units.
    if (scaleMode == CanvasScaleMode::Expand)
        return std::min(windowSize.x / referenceResolution.x, windowSize.y / referenceResolution.y);
    // Blending logarithms treats doubling and halving evenly. In the same window the logs are 1
    // and 0, so a match of 0.5 gives 2^0.5, about 1.41, while 0 gives the width ratio 2 and 1 the
    // height ratio 1.
    float match = std::isfinite(matchWidthOrHeight) ? clamp01(matchWidthOrHeight) : 0.5f;
    float byWidth = std::log2(windowSize.x / referenceResolution.x);
    float byHeight = std::log2(windowSize.y / referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

UiRect Canvas::rectFor(Vec2 windowSize) const {
    // A world canvas keeps its reference size whatever the window; worldScale is not applied here.
    if (mode == CanvasMode::World) return {Vec2{0.f}, referenceResolution};
    float k = scaleFor(windowSize);
    return {Vec2{0.f}, windowSize / k};
}

// The UI system must exist as soon as a canvas does: it installs the overlay builder and takes pointer events.
void Canvas::onEnable() { world().service<UiSystem>().addCanvas(*this); }

void Canvas::onDisable() {
    // Unlike onEnable, this accepts that there may be no UI system, in which case there is no list
    // to leave.
    if (auto* ui = world().findService<UiSystem>()) ui->removeCanvas(*this);
}

}  // namespace engine
