// AudioSource: a component that plays clips through the world's Audio service.
// Its main clip plays with Play() (restarting it) and stops with Stop(); PlayOneShot() layers extra sounds
// that run to their end. Everything it plays stops when it is disabled or destroyed.
#pragma once

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/object/component.h"

namespace engine {

class AudioSource final : public Component {
public:
    static void describe(ComponentType<AudioSource>& type);

    // --- scene data ---
    Ref<AudioClip> clip;       ///< the clip Play() plays
    float volume = 1.f;        ///< 0..1, applied to everything this source plays, followed while it plays
    bool loop = false;         ///< Play() repeats the clip until Stop()
    bool playOnStart = false;  ///< Play() once, before the first frame
    AudioCategory category = AudioCategory::Sound;  ///< which volume setting it follows
    /// Decibels every other sound (music included) drops by while this source sounds, 0..24: a reward or a
    /// level's end is heard over the explosions. 0: it ducks nothing.
    float duck = 0.f;

    /// Plays `clip` from its start, replacing the main clip if it still sounds (one-shots go on).
    /// Does nothing while the source is disabled or inactive, or without a clip.
    void Play();
    /// Stops the main clip and every one-shot.
    void Stop();
    /// True while the main clip or a one-shot sounds: a clip's length in game time after it started.
    bool isPlaying() const;
    /// Plays `oneShot` once over whatever already sounds, at volume × `volumeScale`.
    void PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale = 1.f);

    void onStart() override;
    void onDisable() override;

private:
    Audio::VoiceId main_ = 0;
};

}  // namespace engine
