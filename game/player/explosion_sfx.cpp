/*
 * Looks up the audio source on its own object at start, keeps it, and passes it with the clip list
 * to PlayRandomClip.
 */
#include "game/player/explosion_sfx.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "game/core/random_clip.h"

namespace game {

void ExplosionSFX::describe(engine::ComponentType<ExplosionSFX>& type) {
    STACKMINE_FIELD(type, _explosionsClip);
}

void ExplosionSFX::onStart() {
    _audioSource = gameObject().getComponent<engine::AudioSource>();
    PlayRandomClip(_audioSource.get(), _explosionsClip);
}

}  // namespace game
