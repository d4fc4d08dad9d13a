// Safari: the safari area's trigger volume. The player walking in opens the safari panel (and puts away the
// area's guiding arrow while the safari part of the tutorial is not done); walking out closes it.
#pragma once

#include "engine/object/component.h"
#include "engine/object/game_object.h"

namespace game {

class Safari : public engine::Component {
public:
    static void describe(engine::ComponentType<Safari>& type);

    /// A guiding arrow of the safari, hidden at start; may be empty.
    engine::Ref<engine::GameObject> Arrow;

protected:
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace game
