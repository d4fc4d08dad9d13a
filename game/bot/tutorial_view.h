// TutorialView: what a new player sees of the tutorial: the hint, the joystick gone while the camera visits a
// place, the markers over places and the guiding arrow at the miner's feet with the marker it points at. Engine
// types only, like SceneView.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/object/math.h"

namespace engine {
class World;
}

namespace game {

struct TutorialView {
    bool hint = false;
    bool cameraAway = false;
    bool arrow = false;
    /// The markers shown, in scene order.
    std::vector<std::pair<std::string, engine::Vec3>> markers;
    /// The shown marker the arrow points at (empty if none) and where it is.
    std::string pointedAt;
    engine::Vec3 pointedAtPosition{0.f};
};

/// Looks at the world's open scene now.
TutorialView observeTutorial(engine::World& world);

}  // namespace game
