#include "game/prototype/tile_life.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "game/core/spawn_template.h"
#include "game/prototype/pilhas.h"

namespace game {

void tileLife::describe(engine::ComponentType<tileLife>& type) {
    STACKMINE_FIELD(type, life);
    STACKMINE_FIELD(type, littleTile);
    type.validate([](const tileLife& t, engine::ValidationContext& v) {
        if (t.life < 1) v.error("life", "must be at least 1");
        if (!t.littleTile) v.error("littleTile", "needs the rock template the tile breaks into");
    });
}

void tileLife::onUpdate() {
    // At or below zero: two bombs landing in one frame on a tile with one life left must still break it.
    if (life > 0 || gameObject().destroyRequested()) return;
    if (pilhas* pile = gameObject().getComponentInParent<pilhas>()) pile->RemoveTile(gameObject());
    for (int i = 0; i < 2; ++i) SpawnTemplate(littleTile, transform().position(), transform().rotation());
    world().destroy(gameObject());
}

}  // namespace game
