/*
 * Plays a short haptic pulse and keeps a record of it in game time. The constructor picks the
 * outputs once, from the requested mode or the process-wide default, so changing that default
 * later leaves existing services alone. A click updates the record first and then drives whichever
 * output was found, so the counts come out the same with or without a device.
 */
#include "engine/audio/vibration.h"

#include <string>

#include <SDL.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "engine/object/log.h"
#include "engine/object/world.h"

namespace engine {
namespace {

VibrationOutput gDefaultOutput = VibrationOutput::Record;

#if defined(__EMSCRIPTEN__)
// A web page vibrates through the browser's Vibration API (phones' browsers; desktop ones and iOS have none).
EM_JS(int, pageCanVibrate, (), { return typeof navigator.vibrate === 'function' ? 1 : 0; });
// A new pattern replaces one still running.
EM_JS(void, pageVibrate, (int milliseconds), { navigator.vibrate(milliseconds); });
#endif

// Returns the first device that supports and initialises rumble. On success the haptic subsystem
// stays initialised and the caller must close the device and then quit the subsystem, as the
// destructor does; on failure nothing is left open.
SDL_Haptic* openRumble() {
#if defined(__EMSCRIPTEN__)
    return nullptr;  // the page's Vibration API instead
#endif
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        log::info(std::string("vibration: haptics unavailable (") + SDL_GetError() + "); recording only");
        return nullptr;
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) return h;
        SDL_HapticClose(h);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;  // the usual desktop: nothing to shake, nothing worth a log line
}

}  // namespace

void Vibration::setDefaultOutput(VibrationOutput output) { gDefaultOutput = output; }
VibrationOutput Vibration::defaultOutput() { return gDefaultOutput; }

Vibration::Vibration(World& world) : Vibration(world, gDefaultOutput) {}

Vibration::Vibration(World& world, VibrationOutput requested) : world_(world) {
    if (requested != VibrationOutput::Device) return;
#if defined(__EMSCRIPTEN__)
    pageVibrates_ = pageCanVibrate() != 0;
#endif
    haptic_ = openRumble();
}

Vibration::~Vibration() {
    if (haptic_) {
        SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

bool Vibration::isVibrating() const {
    // A click at 2.00 s still counts as running at 2.03 s but not at 2.05 s. If the game clock
    // stands still, so does this answer, whatever the device is doing.
    return lastTime_ >= 0.0 && world_.clock().time() - lastTime_ < kHeavyClickSeconds;
}

void Vibration::heavyClick() {
    if (!enabled_) return;
    // Must be tested before lastTime_ is overwritten; afterwards each click would see itself as
    // running and count as a cancellation.
    if (isVibrating()) ++cancelled_;
    ++count_;
    lastTime_ = world_.clock().time();
    if (auto* h = static_cast<SDL_Haptic*>(haptic_)) {
        SDL_HapticRumbleStop(h);
        // The length is passed in milliseconds: 0.04 s becomes 40.
        SDL_HapticRumblePlay(h, kHeavyClickStrength, Uint32(kHeavyClickSeconds * 1000.f));
    }
#if defined(__EMSCRIPTEN__)
    if (pageVibrates_) pageVibrate(int(kHeavyClickSeconds * 1000.f));
#endif
}

}  // namespace engine
