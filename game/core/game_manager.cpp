#include "game/core/game_manager.h"

#include "engine/data/registry.h"

STACKMINE_ENUM(GameState) {
    type.value("Menu", GameState::Menu)
        .value("Setup", GameState::Setup)
        .value("Game", GameState::Game)
        .value("Drawing", GameState::Drawing)
        .value("GameOver", GameState::GameOver);
}

STACKMINE_COMPONENT(GameManager) { GameManager::registerFields(type); }

void GameManager::registerFields(engine::ComponentType<GameManager>& type) {
    type.field("CurrentGameState", &GameManager::CurrentGameState_);
}

void GameManager::onStart() {
    ChangeGameState(CurrentGameState_);
    world().clock().setTargetFrameRate(60);
}

void GameManager::ChangeGameState(GameState newState) {
    CurrentGameState_ = newState;
    if (OnGameStateChange.hasSubscribers()) OnGameStateChange.announce(newState);
}
