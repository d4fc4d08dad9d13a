/*
 * Polls the character's money every frame and writes it to the label, so nothing has to notify it
 * of a change. Reloading the scene is exposed as a named method.
 */
#include "game/prototype/coins.h"

#include <string>

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "game/prototype/player_movement.h"

namespace game {

void coins::describe(engine::ComponentType<coins>& type) {
    STACKMINE_FIELD(type, UICoin);
    STACKMINE_FIELD(type, buttom);
    STACKMINE_FIELD(type, _moneyy);
    // The string is the name the method is registered under, separate from the C++ identifier.
    type.method("RestartScene", &coins::RestartScene);
    type.validate([](const coins& c, engine::ValidationContext& v) {
        if (!c._moneyy) v.error("_moneyy", "needs the character whose money it shows");
    });
}

void coins::onUpdate() {
    if (!_moneyy) return;
    if (UICoin) UICoin->setText(std::to_string(_moneyy->_money));
    // Nothing here hides the button again, so one matching frame is enough.
    if (_moneyy->_money == kRestartMoney && buttom) buttom->setActive(true);
}

void coins::RestartScene() { world().loadScene(world().sceneName()); }

}  // namespace game
