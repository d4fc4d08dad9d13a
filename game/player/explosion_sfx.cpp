#include "game/player/explosion_sfx.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "game/player/random_clip.h"

STACKMINE_COMPONENT(ExplosionSFX) {
    type.field("_explosionsClip", &ExplosionSFX::_explosionsClip);
    type.field("_audioSource", &ExplosionSFX::_audioSource);
}

void ExplosionSFX::onStart() {
    _audioSource = gameObject().getComponent<engine::AudioSource>();
    PlayRandomClip(_audioSource.get(), _explosionsClip);
}
