// GemBag: the gem tokens the player carries, hidden under the character, until the gem trade point takes them
// back newest first. Has no capacity.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/render/material.h"

namespace game {

class GemBag : public engine::Component {
public:
    static void describe(engine::ComponentType<GemBag>& type);

    /// The tokens carried, oldest first.
    std::vector<engine::Ref<engine::GameObject>> listOfGems;

    /// Keeps `_gem` (switched off, under this object) with its sale price and material.
    void AddGem(engine::Ref<engine::GameObject> _gem, std::int32_t _price, engine::Ref<engine::Material> mat);
    /// Switches the newest token on again and sends it gliding to `PointToGo`; nothing when no token is held.
    void RemoveGems(engine::Ref<engine::Transform> PointToGo);
    /// Number of tokens held.
    std::int32_t CountGems() const { return static_cast<std::int32_t>(listOfGems.size()); }
};

}  // namespace game
