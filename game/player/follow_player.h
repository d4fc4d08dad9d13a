// FollowPlayer: keeps its object at a fixed offset from a followed transform (typically the player character),
// without smoothing or rotation.
#pragma once

#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/object/transform.h"

namespace game {

class FollowPlayer : public engine::Component {
public:
    static void describe(engine::ComponentType<FollowPlayer>& type);

    /// The transform to follow; when empty the object stays where it is.
    engine::Ref<engine::Transform> _playerPosition;
    /// World-space offset from the followed position, world units.
    engine::Vec3 Offset{0.f};

    void onUpdate() override;
};

}  // namespace game
