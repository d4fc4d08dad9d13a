// coins: the prototype's money label, and the restart button it shows once the money is exactly kRestartMoney.
#pragma once

#include <cstdint>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/ui/text.h"

namespace game {

class playerMovement;

class coins : public engine::Component {
public:
    static void describe(engine::ComponentType<coins>& type);

    engine::Ref<engine::Text> UICoin;
    /// The restart button, hidden until the money is exactly kRestartMoney; it stays shown after.
    engine::Ref<engine::GameObject> buttom;
    engine::Ref<playerMovement> _moneyy;

    /// Loads the open scene again (the button's action).
    void RestartScene();

    static constexpr std::int32_t kRestartMoney = 2240;

protected:
    void onUpdate() override;
};

}  // namespace game
