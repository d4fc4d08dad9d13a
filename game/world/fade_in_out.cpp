/*
 * Fades a UI image by tweening its alpha. FadeIn and FadeOut differ only in the target alpha and
 * share Fade, which also takes care of the callback.
 */
#include "game/world/fade_in_out.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/ui/image.h"

namespace game {

void FadeInOut::describe(engine::ComponentType<FadeInOut>& type) {
    STACKMINE_FIELD(type, _fadeImage);
    STACKMINE_FIELD(type, _alphaMax);
    STACKMINE_FIELD(type, _alphaMin);
    STACKMINE_FIELD(type, _fadeSpeed);
    type.validate([](const FadeInOut& f, engine::ValidationContext& v) {
        // Accepts the same fallback that onCreate uses, so a scene may leave the field empty.
        if (!f._fadeImage && !f.gameObject().getComponentInChildren<engine::Image>(true))
            v.error("_fadeImage", "needs a UI Image on its object or below it (the full-screen overlay)");
        if (f._fadeSpeed < 0.f) v.error("_fadeSpeed", "must not be negative");
    });
}

void FadeInOut::onCreate() {
    // Must happen before onStart, whose FadeIn would otherwise find no image and skip the fade.
    if (!_fadeImage) _fadeImage = gameObject().getComponentInChildren<engine::Image>(true);
}

void FadeInOut::onStart() { FadeIn(); }

void FadeInOut::FadeIn(std::function<void()> callback) { Fade(_alphaMin, std::move(callback)); }

void FadeInOut::FadeOut(std::function<void()> callback) { Fade(_alphaMax, std::move(callback)); }

void FadeInOut::Fade(float alpha, std::function<void()> callback) {
    engine::Image* image = _fadeImage.get();
    // On this path the callback runs before Fade returns, not in a later frame.
    if (!image) {
        // Nothing to fade: what waits for the fade still happens.
        if (callback) callback();
        return;
    }
    // Starts from the current colour so that only the alpha changes.
    engine::Color target = image->color;
    target.a = alpha;
    // The frame's time, also when a physics event (the gate) starts the fade: it lasts _fadeSpeed frames.
    float duration = _fadeSpeed * world().clock().frameDelta();
    // The duration is fixed here from one frame's time: _fadeSpeed 30 at 0.02 s per frame gives
    // 0.6 s, even if the frame rate changes during the fade.
    auto tween = engine::fadeColor(world().tweens(), *image, target, duration);
    tween.setEase(engine::Ease::InOutSine);
    if (callback) tween.onComplete(std::move(callback));
}

}  // namespace game
