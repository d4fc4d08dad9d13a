// GameManager: the persistent manager of the global game state. It announces the initial state once before
// its first frame, asks the engine for 60 frames per second, and announces every later change.
#pragma once

#include <string>

#include "engine/object/event.h"
#include "game/core/game_state.h"
#include "game/core/singleton.h"

namespace game {

class GameManager : public PersistentSingleton<GameManager> {
public:
    static void describe(engine::ComponentType<GameManager>& type);

    /// Called with the new state on every ChangeGameState, in subscription order. Lives for the whole run.
    static inline engine::Event<GameState> OnGameStateChange;

    /// Stores the state and announces it, even when it equals the previous one.
    void ChangeGameState(GameState newState);

    GameState CurrentGameState() const { return CurrentGameState_; }


protected:
    void onStart() override;

private:
    // Scene data gives the initial state; it is kept in memory only, never saved.
    GameState CurrentGameState_ = GameState::Menu;
};

}  // namespace game
