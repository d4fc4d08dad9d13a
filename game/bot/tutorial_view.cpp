/*
 * Fills a fresh TutorialView from the open scene: first the hint, the joystick zone and the arrow,
 * then the markers among the active root objects. Only when an arrow is there does it go on to
 * match the arrow's heading against those markers.
 */
#include "game/bot/tutorial_view.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/object/world.h"
#include "game/bot/bot_names.h"

namespace game {

using namespace bot_names;

TutorialView observeTutorial(engine::World& world) {
    TutorialView t;
    t.hint = world.findObject(kTutorialHint) != nullptr;
    // A scene with no joystick zone reads as camera not away; only a zone that exists and is
    // inactive counts.
    engine::GameObject* zone = world.findObject(kJoystickZone, true);
    t.cameraAway = zone && !zone->activeInHierarchy();
    engine::Vec3 arrowAt{0.f}, arrowForward{0.f, 0.f, 1.f};
    if (engine::GameObject* arrow = world.findObject(kGuideArrow)) {
        t.arrow = true;
        arrowAt = arrow->transform().position();
        arrowForward = arrow->transform().forward();
    }
    for (engine::GameObject* root : world.roots()) {
        const std::string& name = root->name();
        if (root->activeInHierarchy() && name.ends_with(kMarkerSuffix))
            t.markers.emplace_back(name, root->transform().position());
    }
    if (!t.arrow) return t;
    // The marker within 15 degrees of the arrow's heading, the best aligned one.
    engine::Vec2 forward = glm::normalize(engine::Vec2(arrowForward.x, arrowForward.z) + 1e-6f);
    // The cosine starts at about 0.966, so a marker 20 degrees off (0.940) fails, and each match
    // raises the bar for the next.
    float best = std::cos(glm::radians(15.f));
    for (const auto& [name, at] : t.markers) {
        engine::Vec2 to(at.x - arrowAt.x, at.z - arrowAt.z);
        // A marker right on the arrow has no direction, and normalizing a zero vector would give
        // NaN.
        if (glm::length(to) < 1e-3f) continue;
        float alignment = glm::dot(glm::normalize(to), forward);
        if (alignment > best) {
            best = alignment;
            t.pointedAt = name;
            t.pointedAtPosition = at;
        }
    }
    return t;
}

}  // namespace game
