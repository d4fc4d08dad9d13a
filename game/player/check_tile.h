// CheckTile: the player's look-ahead. Every frame it casts a ray forward from the character for the nearest tile
// within reach; with one in front it hands that stack's top tile to the automatic attack, with none it calls the
// attack off and frees the character.
#pragma once

#include <string>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace game {

class AutomaticAtack;
class Player;

class CheckTile : public engine::Component {
public:
    static void describe(engine::ComponentType<CheckTile>& type);

    /// Origin and direction (its forward) of the look-ahead ray.
    engine::Ref<engine::Transform> rayPointTransform;
    /// Reach of the ray, world units.
    float distanceToAtack = 2.f;
    /// Layers that count as tiles.
    engine::LayerMask layerOfTile;

    /// Calls the attack off: frees the character, forgets the tile, stops the attack cycle where it stands.
    void ClearReference();
    void SetLocalAtack(engine::Ref<engine::GameObject> _tile) { theTile = std::move(_tile); }
    /// The tile under attack (a stack top), or none.
    const engine::Ref<engine::GameObject>& LocalAtack() const { return theTile; }

    void onStart() override;
    void onUpdate() override;


private:
    /// The nearest tile the ray hits strictly within reach, or nullptr.
    engine::GameObject* NearestTile() const;

    engine::Ref<engine::GameObject> theTile;
    engine::Ref<AutomaticAtack> _automaticAtack;
    engine::Ref<Player> _player;
};

}  // namespace game
