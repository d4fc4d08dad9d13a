#include "game/world/change_level.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "game/player/player.h"
#include "game/world/fade_in_out.h"
#include "game/world/level_manager.h"

namespace game {

void ChangeLevel::describe(engine::ComponentType<ChangeLevel>& type) {
    STACKMINE_FIELD(type, _fadeInOut);
    type.validate([](const ChangeLevel& c, engine::ValidationContext& v) {
        if (!c._fadeInOut) v.error("_fadeInOut", "needs the screen fade to use");
    });
}

void ChangeLevel::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().getComponent<Player>()) return;
    if (changing_) return;
    changing_ = true;
    engine::Ref<ChangeLevel> self(this);
    engine::Ref<LevelManager> level = LevelManager::Instance;
    auto leave = [self, level] {
        if (level) level->NextLevel();
        // Once the next scene is requested this gate goes with its scene; if the same scene stays (a one-level
        // list), the gate works again.
        if (self) self->changing_ = false;
    };
    if (_fadeInOut)
        _fadeInOut->FadeOut(leave);
    else
        leave();
}

}  // namespace game
