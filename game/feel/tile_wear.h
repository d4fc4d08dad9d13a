// TileWear: how a tile shows its hits. The model cracks by the share of durability lost, and each hit (and the
// break) throws out a puff of debris in the tile's own colour. Reads the tile's state; changes nothing of it.
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/template.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace engine {
class MeshRenderer;
}  // namespace engine

namespace game {

class TileStates;

class TileWear : public engine::Component {
public:
    static void describe(engine::ComponentType<TileWear>& type);

    /// The tile watched (found on the same object when not set) and the model that cracks (found below it).
    engine::Ref<TileStates> _tile;
    engine::Ref<engine::MeshRenderer> _model;
    /// Spawned at each hit and at the break; its particle bursts take the tile's colour.
    engine::TemplateRef _debrisVfx;
    /// Sounds `_crackClip` at each hit (either may be empty).
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<engine::AudioClip> _crackClip;
    /// Wear shown after the first hit even on a tough tile, so a hit never goes unseen (0..1).
    float minimumWear = 0.35f;


protected:
    void onStart() override;
    void onUpdate() override;

private:
    void spawnDebris(float amount);
    std::int32_t full_ = 0, last_ = 0;
    bool broke_ = false;
};

}  // namespace game
