/*
 * Ties a subscription on the world's pause event to the time the component is enabled, and saves
 * through the LevelSystem when the game pauses, not when it resumes.
 */
#include "game/world/save_on_pause.h"

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "game/world/level_system.h"

namespace game {

void SaveOnPause::describe(engine::ComponentType<SaveOnPause>&) {}

void SaveOnPause::onEnable() {
    token_ = world().pauseChanged().subscribe([](bool paused) {
        if (paused && LevelSystem::Instance) LevelSystem::Instance->SaveData();
    });
}

void SaveOnPause::onDisable() {
    world().pauseChanged().unsubscribe(token_);
    token_ = 0;
}

}  // namespace game
