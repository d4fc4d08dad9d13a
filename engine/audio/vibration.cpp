#include "engine/audio/vibration.h"

#include <array>
#include <string>

#include <SDL.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "engine/object/log.h"
#include "engine/object/world.h"

namespace engine {
namespace {

VibrationOutput gDefaultVibration = VibrationOutput::Record;

struct Pulse {
    float at;        // seconds after the pattern starts
    float seconds;
    float strength;  // 0..1
};
struct Pattern {
    std::array<Pulse, 2> pulses;
    std::size_t count;
};
// A tick is felt without being noticed; a purchase knocks twice; a level's end hums.
constexpr std::array<Pattern, kHapticPatterns> kPatterns{{
    {{{{0.f, 0.012f, 0.35f}, {}}}, 1},
    {{{{0.f, 0.03f, 0.8f}, {0.09f, 0.03f, 0.8f}}}, 2},
    {{{{0.f, 0.22f, 0.7f}, {}}}, 1},
}};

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

void Vibration::setDefaultOutput(VibrationOutput output) { gDefaultVibration = output; }
VibrationOutput Vibration::defaultOutput() { return gDefaultVibration; }

Vibration::Vibration(World& world) : Vibration(world, gDefaultVibration) {}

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

bool Vibration::isVibrating() const { return world_.clock().time() < busyUntil_; }

void Vibration::pulse(float seconds, float strength) {
    ++pulses_;
    if (auto* h = static_cast<SDL_Haptic*>(haptic_)) {
        SDL_HapticRumbleStop(h);
        SDL_HapticRumblePlay(h, strength, Uint32(seconds * 1000.f));
    }
#if defined(__EMSCRIPTEN__)
    if (pageVibrates_) pageVibrate(int(seconds * 1000.f));
#endif
}

void Vibration::heavyClick() {
    if (!enabled_) return;
    if (isVibrating()) ++cancelled_;
    ++count_;
    lastTime_ = world_.clock().time();
    busyUntil_ = lastTime_ + kHeavyClickSeconds;
    patternStart_ = -1.0;  // a click cuts a pattern short too
    pulse(kHeavyClickSeconds, kHeavyClickStrength);
}

float Vibration::seconds(HapticPattern pattern) {
    const Pattern& p = kPatterns[std::size_t(pattern)];
    const Pulse& last = p.pulses[p.count - 1];
    return last.at + last.seconds;
}

void Vibration::play(HapticPattern pattern) {
    if (!enabled_) return;
    if (isVibrating()) ++cancelled_;
    ++patternCounts_[std::size_t(pattern)];
    playing_ = pattern;
    patternStart_ = world_.clock().time();
    busyUntil_ = patternStart_ + seconds(pattern);
    nextPulse_ = 0;
    lateFrame(0.f);  // the first pulse at once
}

void Vibration::lateFrame(float) {
    if (patternStart_ < 0.0) return;
    const Pattern& p = kPatterns[std::size_t(playing_)];
    const double elapsed = world_.clock().time() - patternStart_;
    while (nextPulse_ < p.count && p.pulses[nextPulse_].at <= elapsed + 1e-6) {
        pulse(p.pulses[nextPulse_].seconds, p.pulses[nextPulse_].strength);
        ++nextPulse_;
    }
    if (nextPulse_ >= p.count) patternStart_ = -1.0;
}

}  // namespace engine
