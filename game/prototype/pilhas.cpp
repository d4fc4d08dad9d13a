/*
 * Builds a column of tiles and tracks which still stand, so the last list entry is the one to aim
 * at. A breaking tile must call RemoveTile before it is destroyed, which makes the tile below it
 * the new top.
 */
#include "game/prototype/pilhas.h"

#include <algorithm>
#include <string>

#include "engine/data/registry.h"
#include "game/core/spawn_template.h"

namespace game {

void pilhas::describe(engine::ComponentType<pilhas>& type) {
    STACKMINE_FIELD(type, tiles);
    STACKMINE_FIELD(type, altura);
    type.validate([](const pilhas& p, engine::ValidationContext& v) {
        for (std::size_t i = 0; i < p.tiles.size(); ++i)
            if (!p.tiles[i]) v.error("tiles/" + std::to_string(i), "must be a tile template");
    });
}

void pilhas::onStart() {
    const engine::Vec3 base = transform().position();
    for (const engine::TemplateRef& tile : tiles) {
        if (engine::GameObject* made =
                SpawnTemplate(tile, engine::Vec3(base.x, altura, base.z), transform().rotation(), &transform()))
            instancesObject.emplace_back(made);
        // Three tiles from 0.5 stand at 0.5, 1.5 and 2.5, leaving altura at 3.5. A failed spawn
        // still uses up its height.
        altura += 1.f;
    }
}

engine::GameObject* pilhas::returnTheLastTile() const {
    return instancesObject.empty() ? nullptr : instancesObject.back().get();
}

void pilhas::RemoveTile(const engine::GameObject& tile) {
    // Also drops references that have gone empty, so back() does not land on one of them.
    std::erase_if(instancesObject, [&](const engine::Ref<engine::GameObject>& t) { return t.get() == &tile || !t; });
}

}  // namespace game
