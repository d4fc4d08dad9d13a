#include "game/player/dynamite.h"

#include <algorithm>

#include "engine/audio/vibration.h"
#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/time/clock.h"
#include "game/core/spawn_template.h"
#include "game/world/tile_states.h"
#include "game/world/tower.h"  // TileStates keeps a Ref<Tower>

namespace game {

void Dynamite::describe(engine::ComponentType<Dynamite>& type) {
    STACKMINE_FIELD(type, TimeToExplode);
    STACKMINE_FIELD(type, _explosion);
    STACKMINE_FIELD(type, _tilesInRange);
    STACKMINE_FIELD(type, _timer);
    STACKMINE_FIELD(type, canExplode);
}

void Dynamite::onTriggerEnter(engine::Collider& other) {
    auto* tile = other.gameObject().getComponent<TileStates>();
    if (!tile) return;
    engine::Ref<TileStates> ref(tile);
    if (std::find(_tilesInRange.begin(), _tilesInRange.end(), ref) == _tilesInRange.end())
        _tilesInRange.push_back(ref);
}

void Dynamite::onUpdate() {
    _timer += engine::Time::deltaTime();
    if (_timer > TimeToExplode && canExplode) Explode();
}

void Dynamite::Explode() {
    canExplode = false;
    for (std::size_t i = _tilesInRange.size(); i-- > 0;)
        if (!_tilesInRange[i]) _tilesInRange.erase(_tilesInRange.begin() + static_cast<std::ptrdiff_t>(i));
    // Copy: a breaking tile may end the level and so change what is in range.
    std::vector<engine::Ref<TileStates>> tiles = _tilesInRange;
    for (auto& tile : tiles)
        if (tile) tile->LostDurability(kBlastForce);
    // The blast shows, sounds and shakes even with nothing in range, so the player sees the dynamite was used.
    world().service<engine::Vibration>().heavyClick();
    if (_explosion) SpawnTemplate(_explosion, transform().position(), engine::identityQuat());
    world().destroy(gameObject());
}

}  // namespace game
