// Vibration: the device-feedback service. heavyClick() is the short, strong tap the game gives on impacts and
// sales; a new one cancels any still running. play() gives a reward its own feel: a light tick for a coin, a
// double pulse for a purchase, a long buzz for a level's end. Every call is recorded (count, game time) so tests and headless
// runs can check them; a haptic device, when the application enabled haptics and one exists, also rumbles, and in a
// web page the browser's Vibration API vibrates.
#pragma once

#include <array>
#include <cstdint>

#include "engine/object/service.h"

namespace engine {

class World;

enum class VibrationOutput {
    Record,  ///< only record the calls (headless, tests, machines without a haptic device)
    Device,  ///< also rumble the first SDL haptic device, when there is one
};

/// The feel of a reward (see Vibration::play).
enum class HapticPattern : std::uint8_t { Tick, Double, Long };
inline constexpr int kHapticPatterns = 3;

class Vibration final : public Service {
public:
    static constexpr float kHeavyClickSeconds = 0.04f;
    static constexpr float kHeavyClickStrength = 1.f;  ///< 0..1

    /// Uses defaultOutput().
    explicit Vibration(World& world);
    Vibration(World& world, VibrationOutput requested);
    ~Vibration() override;

    /// Output the Vibration services created from now on use (Record by default; the application sets Device in
    /// window mode).
    static void setDefaultOutput(VibrationOutput output);
    static VibrationOutput defaultOutput();
    /// A haptic device is open and rumbles (in a web page: the browser can vibrate).
    bool hasDevice() const { return haptic_ != nullptr || pageVibrates_; }

    /// Switched off (the player's setting), heavy clicks do nothing and are not recorded.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    /// Cancels a running vibration, then starts the heavy-click effect (kHeavyClickSeconds long).
    void heavyClick();
    /// Heavy clicks so far.
    int count() const { return count_; }
    /// Game time (seconds) of the last heavy click; negative before the first.
    double lastTime() const { return lastTime_; }
    /// Heavy clicks that cut a running one short.
    int cancelled() const { return cancelled_; }
    /// An effect is running now (by game time).
    bool isVibrating() const;

    /// Cancels a running vibration and plays `pattern`: its pulses follow each other in game time.
    void play(HapticPattern pattern);
    /// Patterns of this kind played so far.
    int count(HapticPattern pattern) const { return patternCounts_[std::size_t(pattern)]; }
    /// Pulses started so far (a heavy click is one; a pattern's come one by one in game time).
    int pulses() const { return pulses_; }
    /// Seconds a pattern lasts, first pulse to the end of the last.
    static float seconds(HapticPattern pattern);

    void lateFrame(float dt) override;

private:
    void pulse(float seconds, float strength);

    World& world_;
    void* haptic_ = nullptr;  // SDL_Haptic*, kept out of the header
    bool pageVibrates_ = false;
    bool enabled_ = true;
    int count_ = 0;
    int cancelled_ = 0;
    double lastTime_ = -1.0;
    std::array<int, kHapticPatterns> patternCounts_{};
    int pulses_ = 0;
    // The pattern playing: when it started and which of its pulses is next.
    HapticPattern playing_ = HapticPattern::Tick;
    double patternStart_ = -1.0;
    std::size_t nextPulse_ = 0;
    double busyUntil_ = -1.0;
};

}  // namespace engine
