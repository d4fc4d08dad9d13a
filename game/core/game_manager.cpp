#include "game/core/game_manager.h"

void GameManager::onStart() {
    ChangeGameState(CurrentGameState_);
    world().clock().setTargetFrameRate(60);
}

void GameManager::ChangeGameState(GameState newState) {
    CurrentGameState_ = newState;
    if (OnGameStateChange.hasSubscribers()) OnGameStateChange.announce(newState);
}
