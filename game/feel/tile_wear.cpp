/*
 * Watches a tile by polling its state each frame and turns a drop in durability into wear, debris
 * and a crack sound. onStart takes the durability at that moment as the full amount. onUpdate
 * compares against the lowest value seen so far, and once the tile has broken it does nothing
 * more.
 */
#include "game/feel/tile_wear.h"

#include <algorithm>

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "game/core/spawn_template.h"
#include "game/world/tile_states.h"
#include "game/world/tower.h"  // TileStates keeps a Ref<Tower>

namespace game {

void TileWear::describe(engine::ComponentType<TileWear>& type) {
    STACKMINE_FIELD(type, _tile);
    STACKMINE_FIELD(type, _model);
    STACKMINE_FIELD(type, _debrisVfx);
    STACKMINE_FIELD(type, _audioSource);
    STACKMINE_FIELD(type, _crackClip);
    STACKMINE_FIELD(type, minimumWear);
    type.validate([](const TileWear& w, engine::ValidationContext& v) {
        if (!(w.minimumWear >= 0.f && w.minimumWear <= 1.f)) v.error("minimumWear", "runs from 0 to 1");
    });
}

void TileWear::onStart() {
    if (!_tile) _tile = gameObject().getComponent<TileStates>();
    if (!_model) _model = gameObject().getComponentInChildren<engine::MeshRenderer>(true);
    full_ = last_ = _tile ? _tile->ReturnAtualDurability() : 0;
}

void TileWear::onUpdate() {
    TileStates* tile = _tile.get();
    if (!tile || broke_) return;
    // The break is tested before durability, so the final blow gives one full puff and neither the
    // half puff nor the crack sound of a hit.
    if (tile->broken()) {
        broke_ = true;
        spawnDebris(1.f);
        return;
    }
    const std::int32_t now = tile->ReturnAtualDurability();
    // A rise in durability is ignored and does not move last_. Several hits within one frame show
    // as a single one.
    if (now >= last_) return;
    last_ = now;
    // With 10 at the start and 9 left, lost is 0.1 and the default minimum lifts the wear to 0.35;
    // with 5 left it is 0.5. A full value of 0 counts as wholly worn, which avoids dividing by
    // zero.
    const float lost = full_ > 0 ? float(full_ - now) / float(full_) : 1.f;
    if (_model) _model->wear = std::clamp(std::max(lost, minimumWear), 0.f, 1.f);
    spawnDebris(0.5f);
    if (_audioSource && _crackClip) _audioSource->PlayOneShot(_crackClip);
}

void TileWear::spawnDebris(float amount) {
    engine::GameObject* fx = SpawnTemplate(_debrisVfx, transform().position(), engine::identityQuat());
    if (!fx) return;
    engine::Material* m = _model ? _model->material(0) : nullptr;
    const engine::Color colour = m ? m->color() : engine::Color(0.6f, 0.55f, 0.5f, 1.f);
    for (engine::ParticleBurst* burst : fx->getComponentsInChildren<engine::ParticleBurst>(true)) {
        // Only the hue comes from the tile; each burst keeps its own alpha.
        burst->startColor = engine::Color(colour.r, colour.g, colour.b, burst->startColor.a);
        burst->endColor = engine::Color(colour.r * 0.6f, colour.g * 0.6f, colour.b * 0.6f, burst->endColor.a);
        // At least one particle remains: half of 1 truncates to 0 and is raised to 1.
        burst->count = std::max(1, int(float(burst->count) * amount));
    }
}

}  // namespace game
