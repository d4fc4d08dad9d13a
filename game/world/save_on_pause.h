// SaveOnPause: saves the run's progress when the game is paused (the window loses focus, the app goes to the
// background), so a phone that closes a backgrounded app loses nothing. Sits beside the LevelSystem.
#pragma once

#include "engine/object/component.h"
#include "engine/object/event.h"

namespace engine {
template <class T>
class ComponentType;
}

namespace game {

class SaveOnPause : public engine::Component {
public:
    static void describe(engine::ComponentType<SaveOnPause>& type);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    engine::Event<bool>::Token token_ = 0;
};

}  // namespace game
