// charRaycast: the prototype character's look-ahead. Every frame a ray straight ahead finds a pile of tiles;
// finding one starts the throwing, losing it stops it. The throwing starts again only once a pile is found anew.
#pragma once

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace game {

class atack;

class charRaycast : public engine::Component {
public:
    static void describe(engine::ComponentType<charRaycast>& type);

    /// Reach of the ray, world units.
    float distanceToBomb = 3.f;
    /// What the ray sees (the tiles' layer).
    engine::LayerMask layer = engine::LayerMask::none();
    /// Origin and facing of the ray; the object's own transform when empty.
    engine::Ref<engine::Transform> raypointIndice;
    engine::Ref<atack> atk;

    /// The top tile of the pile in front; empty when none.
    engine::Ref<engine::GameObject> theTile;
    /// True until a pile found starts the throwing; set again when the ray loses it.
    bool canStart = true;

protected:
    void onUpdate() override;
};

}  // namespace game
