// HelperView: what the autoplay bot sees of the helper worker: the helper itself, the price sign over it while it
// is locked, and its purchase panel with the button. Engine types only, like SceneView.
#pragma once

#include "engine/object/math.h"

namespace engine {
class World;
}

namespace game {

struct HelperView {
    bool present = false;
    engine::Vec3 position{0.f};
    /// The price sign shows: the helper is locked, for this price (-1 when unreadable).
    bool locked = false;
    int price = -1;
    bool panelShown = false;
    /// The purchase button is on screen and can be pressed.
    bool buttonPressable = false;
    engine::Vec2 buttonCenter{0.f};
};

/// Looks at the world's open scene now.
HelperView observeHelper(engine::World& world);

}  // namespace game
