// HelperCheckTile: the helper worker's look-ahead. Every frame it casts a ray forward for the nearest tile within
// reach and keeps it in tileMinDistance (the walk stops by it); a tile of a stack is handed, as that stack's top,
// to the helper's attack, and anything else calls the attack off.
#pragma once

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace game {

class HelperAutomaticAtack;

class HelperCheckTile : public engine::Component {
public:
    static void describe(engine::ComponentType<HelperCheckTile>& type);

    /// Origin and direction (its forward) of the ray.
    engine::Ref<engine::Transform> rayPointTransform;
    /// Reach of the ray, world units; the walk stops within this plus 1 of the tile it sees.
    float distanceToAtack = 2.f;
    /// Layers that count as tiles.
    engine::LayerMask layerOfTile;

    /// The top tile under attack, or none.
    engine::Ref<engine::GameObject> theTile;
    /// The nearest object the latest ray hit, or none.
    engine::Ref<engine::GameObject> tileMinDistance;

    /// Forgets the tile under attack and stops the attack. Leaves the walk alone.
    void ClearReference();
    void SetLocalAtack(engine::Ref<engine::GameObject> _tile) { theTile = std::move(_tile); }
    const engine::Ref<engine::GameObject>& LocalAtack() const { return theTile; }

    void onStart() override;
    void onUpdate() override;

private:
    engine::Ref<HelperAutomaticAtack> _automaticAtack;
};

}  // namespace game
