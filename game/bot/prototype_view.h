// PrototypeView: what the prototype bot sees of the prototype scene beyond what SceneView holds (the character,
// its two stacks and the piles): the fabric area, the spot the money area pays out at, the rocks lying about, the
// money counter and the restart button. Engine types only, like SceneView.
#pragma once

#include <vector>

#include "engine/object/math.h"

namespace engine {
class World;
}

namespace game {

struct PrototypeView {
    bool hasFabric = false;
    engine::Vec3 fabric{0.f};
    bool hasMoneyArea = false;
    engine::Vec3 moneySpot{0.f};
    /// Rocks the tiles broke into, lying about.
    std::vector<engine::Vec3> rocks;
    /// The money counter (-1: none on screen).
    int money = -1;
    /// The restart button shows, and where to tap it once it can be pressed.
    bool restartShown = false;
    bool restartPressable = false;
    engine::Vec2 restartCenter{0.f};
};

/// Looks at the world's open scene now.
PrototypeView observePrototype(engine::World& world);

}  // namespace game
