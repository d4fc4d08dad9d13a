// atackBomb: a thrown prototype bomb. It closes in on its tile a fraction of the remaining way each frame and
// takes one life off the first tile it touches.
#pragma once

#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/object/transform.h"

namespace game {

class atackBomb : public engine::Component {
public:
    static void describe(engine::ComponentType<atackBomb>& type);

    /// Where the bomb flies: just above the tile's centre.
    engine::Vec3 tilePosition{0.f};

    void SetPosition(const engine::Transform& tile);

    /// Fraction of the remaining way covered per second.
    static constexpr float kApproachRate = 2.f;

protected:
    void onCreate() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
