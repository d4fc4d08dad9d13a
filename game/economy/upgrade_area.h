// UpgradeArea: the floor area where the upgrade panel opens: shown while the player character stands in its
// trigger volume, hidden when it leaves.
#pragma once

#include "engine/object/component.h"

namespace game {

class UpgradeArea : public engine::Component {
public:
    static void describe(engine::ComponentType<UpgradeArea>& type);

protected:
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace game
