// Plays one clip picked uniformly at random from a list on an audio source: the flight sound of a bomb and the
// sound of an effect. An empty list, or no source, plays nothing.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/time/random.h"

namespace game {

inline void PlayRandomClip(engine::AudioSource* source, const std::vector<engine::Ref<engine::AudioClip>>& clips) {
    if (!source || clips.empty()) return;
    source->clip = clips[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(clips.size())))];
    source->Play();
}

}  // namespace game
