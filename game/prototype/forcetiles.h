// forcetiles: pushes a new rock off its broken tile, towards -z, once before its first frame.
#pragma once

#include "engine/object/component.h"
#include "engine/physics/rigidbody.h"

namespace game {

class forcetiles : public engine::Component {
public:
    static void describe(engine::ComponentType<forcetiles>& type);

    /// Impulse along -z.
    float force = 4.f;

protected:
    void onStart() override;

private:
    engine::Ref<engine::Rigidbody> rig;
};

}  // namespace game
