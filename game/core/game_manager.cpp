/*
 * Holds the game state and passes it to subscribers; the initial state takes the same path as
 * later changes.
 */
#include "game/core/game_manager.h"

#include "engine/data/registry.h"

namespace game {

void describe(engine::EnumType<GameState>& type) {
    type.value("Menu", GameState::Menu);
    type.value("Setup", GameState::Setup);
    type.value("Game", GameState::Game);
    type.value("Drawing", GameState::Drawing);
    type.value("GameOver", GameState::GameOver);
}

void GameManager::describe(engine::ComponentType<GameManager>& type) {
    STACKMINE_FIELD(type, CurrentGameState_);
}

void GameManager::onStart() {
    ChangeGameState(CurrentGameState_);
    world().clock().setTargetFrameRate(60);
}

void GameManager::ChangeGameState(GameState newState) {
    // Stored before the announcement, so a subscriber asking for CurrentGameState gets the new
    // state.
    CurrentGameState_ = newState;
    if (OnGameStateChange.hasSubscribers()) OnGameStateChange.announce(newState);
}

}  // namespace game
