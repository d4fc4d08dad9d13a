// Audio: the world's sound service. It keeps the voices that sound now (which clip, since when, how loud) and
// judges them by game time, so "is it still playing" has the same answer with a real device and without one.
// With a device (window mode) it also feeds those voices to an SDL mixer; otherwise it stays silent (null output).
// Main thread only: the audio thread sees nothing but the mixer, under the device lock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/object/ref.h"
#include "engine/object/service.h"

namespace engine {

class World;
class AudioSource;

enum class AudioOutput {
    Null,    ///< no sound; voices still start, run and end by game time
    Device,  ///< the default SDL output; falls back to Null (one log line) when none opens
    Capture, ///< a mixer with no device: render() pulls its output (tests, tools)
};

class Audio final : public Service {
public:
    static constexpr int kMaxVoices = Mixer::kVoices;
    using VoiceId = std::uint64_t;  ///< 0: none

    /// Uses defaultOutput().
    explicit Audio(World& world);
    Audio(World& world, AudioOutput requested);
    ~Audio() override;

    /// Output the Audio services created from now on use. Null by default, so tests and headless runs never open a
    /// device; the application sets Device in window mode.
    static void setDefaultOutput(AudioOutput output);
    static AudioOutput defaultOutput();
    /// The output really in use (Null when a device was asked for but none opened).
    AudioOutput output() const { return output_; }

    /// Starts `clip` now at `volume` (0..1). `owner` (may be null) is the source whose volume the voice follows,
    /// multiplied by `volumeScale`, and whose stop ends it. With every voice busy the oldest one makes room.
    VoiceId play(const AudioClip& clip, float volumeScale = 1.f, bool loop = false, AudioSource* owner = nullptr);
    void stop(VoiceId voice);
    /// Stops every voice of `owner`.
    void stopAll(const AudioSource& owner);
    /// True from the frame a voice starts until its clip's length in game time has passed (for ever when looping)
    /// or it is stopped.
    bool isPlaying(VoiceId voice) const;
    bool isPlaying(const AudioSource& owner) const;
    /// Voices sounding now.
    int voiceCount() const;
    /// Called as each voice starts, with its clip and the variant chosen (a recording's cue list). One listener;
    /// an empty one ends it.
    using StartListener = std::function<void(const AudioClip& clip, std::size_t variant)>;
    void setStartListener(StartListener listener) { started_ = std::move(listener); }

    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }
    /// Volume (0..1) of every sound of a category, playing ones included (AudioSource::category says which).
    void setCategoryVolume(AudioCategory category, float volume);
    float categoryVolume(AudioCategory category) const { return category_[int(category)]; }
    /// Paused, nothing is heard and every voice waits where it is (the game's clock is paused with it).
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    /// Capture output: mixes the next `frames` samples into `out`, as the device would. Silence otherwise.
    void render(float* out, int frames);

    void lateFrame(float dt) override;
    void pauseChanged(bool paused) override { setPaused(paused); }

private:
    struct Voice {
        VoiceId id = 0;
        Ref<AudioSource> owner;
        bool owned = false;
        AudioClip::Samples samples;
        double start = 0.0;   // game time (seconds)
        double length = 0.0;  // seconds
        float scale = 1.f;
        bool loop = false;
        Mixer::Handle mixer;
    };
    /// Makes the samples of every sound effect in the content now, where they are heard: the first play of one
    /// would otherwise make them inside a frame (several milliseconds for the longest). Music, many times longer,
    /// is still made when it first plays.
    void prepareEffects();
    bool ended(const Voice& v, double now) const;
    float gainOf(const Voice& v) const;
    void release(std::size_t index);
    double now() const;

    World& world_;
    AudioOutput output_ = AudioOutput::Null;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float master_ = 1.f;
    std::array<float, kAudioCategories> category_{1.f, 1.f};
    bool paused_ = false;
    StartListener started_;
    std::uint32_t pitchPick_ = 0x2545f491u;  // own sequence: playing sounds must not move the game's random numbers
    // Device side: the mixer reads these samples on the audio thread, so each slot keeps its clip's samples alive
    // until the slot is reused or the device is closed.
    std::unique_ptr<Mixer> mixer_;
    AudioDevice device_;
    std::array<AudioClip::Samples, Mixer::kVoices> keep_{};
};

}  // namespace engine
