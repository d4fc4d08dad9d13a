// Mixer: the fixed set of voices the audio device sums into its output buffer.
// Not thread-safe by itself: the device runs mix() on the audio thread with its lock held, and every other call
// is made on the main thread under the same lock. mix() never allocates, locks or frees.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/data/field_types.h"

namespace engine {

/// What a sound is, for its volume setting: game sounds or music.
enum class AudioCategory : std::uint8_t { Sound, Music };
inline constexpr int kAudioCategories = 2;
void describe(EnumType<AudioCategory>& type);

class Mixer {
public:
    static constexpr int kVoices = 32;
    /// A stopped voice fades out over this many samples (about 4 ms) instead of clicking.
    static constexpr int kFadeSamples = 176;
    /// The output never goes above this (just under -1 dBFS): a limiter turns the sum down instead of clipping it.
    static constexpr float kCeiling = 0.88f;

    /// Identifies a started voice; a slot reused by a later start no longer answers to the old handle.
    struct Handle {
        int slot = -1;
        std::uint32_t serial = 0;
    };

    /// Starts `count` samples (they must stay valid until the slot is reused or the mixer is gone) at `gain`.
    /// Takes a free slot, else one fading out, else the oldest voice. While a voice with `duck` below 1 sounds,
    /// every voice that does not duck is turned down to that share (a reward heard over the explosions).
    Handle start(const float* samples, std::size_t count, float gain, bool loop,
                 AudioCategory category = AudioCategory::Sound, float duck = 1.f);
    /// Fades the voice out; no effect on a handle whose slot was reused.
    void stop(Handle h);
    void setGain(Handle h, float gain);
    /// True while the voice still sounds (fading out included).
    bool active(Handle h) const;
    void setMasterGain(float gain) { master_ = gain; }
    float masterGain() const { return master_; }
    /// Gain of every voice of a category (the settings' sound and music volumes), applied at once.
    void setCategoryGain(AudioCategory category, float gain) { category_[int(category)] = gain; }
    float categoryGain(AudioCategory category) const { return category_[int(category)]; }
    /// Paused, the mixer writes silence and every voice waits where it is.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    /// Slot `slot` is sounding (any handle).
    bool slotActive(int slot) const { return voices_[slot].active; }
    int activeCount() const;

    /// Audio thread: writes `frames` mono samples, the limited sum of every voice.
    void mix(float* out, int frames);
    /// The share the voices that do not duck are turned down to now (1: not ducked).
    float duckGain() const { return duck_; }

private:
    struct Voice {
        const float* samples = nullptr;
        std::size_t count = 0;
        std::size_t position = 0;
        float gain = 1.f;
        float duck = 1.f;
        int fade = 0;  // samples of fade-out left while stopping
        std::uint32_t serial = 0;
        bool loop = false;
        AudioCategory category = AudioCategory::Sound;
        bool active = false;
        bool stopping = false;
    };
    bool owns(Handle h) const {
        return h.slot >= 0 && h.slot < kVoices && voices_[h.slot].serial == h.serial && voices_[h.slot].active;
    }

    void mixVoices(float* out, std::size_t frames, float duck);
    float duckTarget() const;

    std::array<Voice, kVoices> voices_{};
    float duck_ = 1.f;     // smoothed towards duckTarget(), so ducking swells instead of clicking
    float limiter_ = 1.f;  // the limiter's gain: drops at once on a peak, recovers slowly
    std::uint32_t nextSerial_ = 1;
    float master_ = 1.f;
    std::array<float, kAudioCategories> category_{1.f, 1.f};
    bool paused_ = false;
};

}  // namespace engine
