// FadeInOut: the full-screen fade between levels. Tweens the opacity of a UI image covering the whole canvas:
// in (to _alphaMin) once before its first frame, out (to _alphaMax) when the player leaves the level.
#pragma once

#include <functional>
#include <string>

#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace engine {
class Image;
}

namespace game {

class FadeInOut : public engine::Component {
public:
    static void describe(engine::ComponentType<FadeInOut>& type);

    /// The overlay faded; when the scene sets none, the first UI image on this object or below it.
    engine::Ref<engine::Image> _fadeImage;
    float _alphaMax = 1.f;
    float _alphaMin = 0.f;
    /// Times the frame time gives the fade's duration: at a steady frame rate, the frames a fade lasts.
    float _fadeSpeed = 0.f;

    /// Fades to _alphaMin; `callback` (if any) runs when the fade has finished.
    void FadeIn(std::function<void()> callback = nullptr);
    /// Fades to _alphaMax; `callback` (if any) runs when the fade has finished.
    void FadeOut(std::function<void()> callback = nullptr);

protected:
    void onCreate() override;
    void onStart() override;

private:
    void Fade(float alpha, std::function<void()> callback);
};

}  // namespace game
