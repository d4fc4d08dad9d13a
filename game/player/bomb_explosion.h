// BombExplosion: a thrown bomb (or one sub-bomb of a power-up bomb). It hits the top tile of whatever stack its
// trigger touches with the force it carries, and flies on through with what is left when that breaks the tile.
// One that comes down on the ground (an object tagged "Ground") without a tile to hit pops there with a puff.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/field_types.h"
#include "engine/object/component.h"

namespace game {

class BombExplosion : public engine::Component {
public:
    static void describe(engine::ComponentType<BombExplosion>& type);

    /// Effect spawned at each hit.
    engine::TemplateRef _explosionVfx;
    /// Effect spawned where the bomb pops on the ground (none: it just goes).
    engine::TemplateRef _groundPuff;
    /// Flight sounds; one is picked at random before the first frame (an empty list plays nothing).
    std::vector<engine::Ref<engine::AudioClip>> _airClip;
    /// Found on the same object before the first frame.
    engine::Ref<engine::AudioSource> _audioSource;

    void SetBombForce(std::int32_t _bombForce) { bombForce = _bombForce; }
    /// Force left in the bomb.
    std::int32_t BombForce() const { return bombForce; }

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;


private:
    void SpawnEffect(const engine::TemplateRef& effect);
    std::int32_t bombForce = 1;
};

}  // namespace game
