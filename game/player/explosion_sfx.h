// ExplosionSFX: on an effect object, plays one of its clips, picked at random, before the effect's first frame.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/object/component.h"

namespace game {

class ExplosionSFX : public engine::Component {
public:
    static void describe(engine::ComponentType<ExplosionSFX>& type);

    /// The clips to pick from (an empty list plays nothing).
    std::vector<engine::Ref<engine::AudioClip>> _explosionsClip;
    /// Found on the same object before the first frame.
    engine::Ref<engine::AudioSource> _audioSource;

    void onStart() override;
};

}  // namespace game
