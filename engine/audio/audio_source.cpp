/*
 * Turns a component's play and stop calls into voices of the world's Audio service. Each voice is
 * started with this source as its owner, so Stop() and isPlaying() cover the main clip and the
 * one-shots alike, while main_ remembers just the voice that the next Play() replaces.
 */
#include "engine/audio/audio_source.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"

namespace engine {

void AudioSource::Play() {
    const AudioClip* c = clip.get();
    if (!c || !isActiveAndEnabled()) return;
    Audio& audio = world().service<Audio>();
    audio.stop(main_);
    main_ = audio.play(*c, 1.f, loop, this);
}

void AudioSource::Stop() {
    // Looked up with findService, so in a world without Audio this merely clears main_.
    if (Audio* audio = world().findService<Audio>()) audio->stopAll(*this);
    main_ = 0;
}

bool AudioSource::isPlaying() const {
    const Audio* audio = world().findService<Audio>();
    return audio && audio->isPlaying(*this);
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale) {
    const AudioClip* c = oneShot.get();
    if (!c || !isActiveAndEnabled()) return;
    // The voice id is not kept, so a later Play() leaves the one-shot sounding.
    world().service<Audio>().play(*c, volumeScale, false, this);
}

void AudioSource::onStart() {
    if (playOnStart) Play();
}

void AudioSource::onDisable() { Stop(); }

}  // namespace engine

void engine::describe(EnumType<AudioCategory>& type) {
    type.value("Sound", AudioCategory::Sound).value("Music", AudioCategory::Music);
}

void engine::AudioSource::describe(ComponentType<AudioSource>& type) {
    STACKMINE_FIELD(type, clip);
    STACKMINE_FIELD(type, volume);
    STACKMINE_FIELD(type, loop);
    STACKMINE_FIELD(type, playOnStart);
    STACKMINE_FIELD(type, category);
    STACKMINE_FIELD(type, duck);
    // The ranges are tested negated so that NaN, which fails both comparisons, is refused too.
    type.validate([](const AudioSource& s, engine::ValidationContext& v) {
        if (!(s.volume >= 0.f && s.volume <= 1.f)) v.error("volume", "must be between 0 and 1");
        if (!(s.duck >= 0.f && s.duck <= 24.f)) v.error("duck", "must be between 0 and 24 (decibels)");
    });
}
