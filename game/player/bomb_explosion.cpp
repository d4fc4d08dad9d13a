#include "game/player/bomb_explosion.h"

#include "engine/audio/vibration.h"
#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/time/random.h"
#include "game/core/random_clip.h"
#include "game/core/spawn_template.h"
#include "game/world/check_up_tiles.h"
#include "game/world/tile_states.h"
#include "game/world/tower.h"  // TileStates keeps a Ref<Tower>

namespace game {

void BombExplosion::describe(engine::ComponentType<BombExplosion>& type) {
    STACKMINE_FIELD(type, bombForce);
    STACKMINE_FIELD(type, _explosionVfx);
    STACKMINE_FIELD(type, _groundPuff);
    STACKMINE_FIELD(type, _airClip);
}

void BombExplosion::onStart() {
    _audioSource = gameObject().getComponent<engine::AudioSource>();
    PlayRandomClip(_audioSource.get(), _airClip);
}

void BombExplosion::onTriggerEnter(engine::Collider& other) {
    // A bomb whose force is spent is gone at the end of the frame; other tiles it touches in the same step
    // must not be hit by it again.
    if (gameObject().destroyRequested()) return;
    auto* stack = other.gameObject().getComponent<CheckUpTiles>();
    if (!stack) {
        // Down on the ground with nothing hit on the way (its tile broke while it flew): it pops and is gone.
        if (other.gameObject().compareTag("Ground")) {
            SpawnEffect(_groundPuff);
            world().destroy(gameObject());
        }
        return;
    }
    engine::GameObject* top = stack->TopOfTiles();
    TileStates* target = top ? top->getComponent<TileStates>() : nullptr;
    // A tile broken earlier this frame is still in the scene until its end; it counts as gone.
    if (!target || target->broken()) return;

    world().service<engine::Vibration>().heavyClick();
    std::int32_t durability = target->ReturnAtualDurability();
    if (target->IsFinalBlock && target->CanBeDestroyed) {
        target->LostDurability(bombForce);
        SpawnEffect(_explosionVfx);
        world().destroy(gameObject());
        return;
    }
    target->LostDurability(bombForce);
    SpawnEffect(_explosionVfx);
    std::int32_t remaining = bombForce - durability;
    if (remaining >= 1)
        bombForce = remaining;
    else
        world().destroy(gameObject());
}

void BombExplosion::SpawnEffect(const engine::TemplateRef& effect) {
    if (effect) SpawnTemplate(effect, transform().position(), engine::identityQuat());
}

}  // namespace game
