// The bot's side of the tutorial: what a new player sees of it (the hint, the joystick gone while the camera
// visits a place, the markers over places, the guiding arrow at the miner's feet) and what they do about it.
#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/object/world.h"
#include "game/bot/autoplay_bot.h"

namespace {

// The names the level scenes give the tutorial's objects.
constexpr const char* kHint = "TutorialIcon";
constexpr const char* kGuideArrow = "GuideArrow";
constexpr const char* kJoystickZone = "JoystickZone";
constexpr const char* kMarkerSuffix = "Marker";

struct MarkerName {
    const char* marker;
    const char* step;
    bool walkThere;  // false: the bot's own work takes it there (bombs, mining)
};
constexpr MarkerName kMarkers[] = {
    {"FactoryMarker", "step 1: the bomb factory", false},
    {"TileZoneMarker", "step 2: the tile zone", false},
    {"RockStoreMarker", "step 3: the rock store", true},
    {"UpgradeMarker", "step 4: the upgrade area", true},
    {"GemStoreMarker", "side part: the gem store", false},
    {"SafariMarker", "side part: the safari", false},
};
const MarkerName* markerName(const std::string& name) {
    for (const MarkerName& m : kMarkers)
        if (name == m.marker) return &m;
    return nullptr;
}

// Seconds the bot waits at a place the arrow led it to for the place to do its part (a sale, a panel).
constexpr double kWaitAtPlace = 12.0;

struct TutorialSight {
    bool hint = false;
    bool cameraAway = false;
    bool arrow = false;
    engine::Vec3 arrowAt{0.f}, arrowForward{0.f, 0.f, 1.f};
    std::vector<std::pair<std::string, engine::Vec3>> markers;  // shown ones, in scene order
    std::string pointedAt;                                    // the shown marker the arrow points at
    engine::Vec3 pointedAtPosition{0.f};
};

TutorialSight lookAtTutorial(engine::World& world) {
    TutorialSight t;
    t.hint = world.findObject(kHint) != nullptr;
    engine::GameObject* zone = world.findObject(kJoystickZone, true);
    t.cameraAway = zone && !zone->activeInHierarchy();
    if (engine::GameObject* arrow = world.findObject(kGuideArrow)) {
        t.arrow = true;
        t.arrowAt = arrow->transform().position();
        t.arrowForward = arrow->transform().forward();
    }
    for (engine::GameObject* root : world.roots()) {
        const std::string& name = root->name();
        if (root->activeInHierarchy() && name.ends_with(kMarkerSuffix))
            t.markers.emplace_back(name, root->transform().position());
    }
    if (t.arrow) {
        engine::Vec2 forward = glm::normalize(engine::Vec2(t.arrowForward.x, t.arrowForward.z) + 1e-6f);
        float best = std::cos(glm::radians(15.f));
        for (const auto& [name, at] : t.markers) {
            engine::Vec2 to(at.x - t.arrowAt.x, at.z - t.arrowAt.z);
            if (glm::length(to) < 1e-3f) continue;
            float alignment = glm::dot(glm::normalize(to), forward);
            if (alignment > best) {
                best = alignment;
                t.pointedAt = name;
                t.pointedAtPosition = at;
            }
        }
    }
    return t;
}

}  // namespace

bool AutoplayBot::followTutorial(const SceneView& view) {
    const TutorialSight t = lookAtTutorial(world_);
    if (tutorialScene_ != view.scene) {
        tutorialScene_ = view.scene;
        tutorialHint_ = tutorialCameraAway_ = tutorialArrow_ = false;
        tutorialMarkers_.clear();
        tutorialPointedAt_.clear();
        tutorialVisited_.clear();
        // Markers shown from the start were shown in an earlier game (a restart): nothing new to see.
        for (const auto& [name, at] : t.markers) tutorialMarkers_.push_back(name);
    }

    // What changed, as a player sees it.
    if (t.hint != tutorialHint_) say(t.hint ? "tutorial: the hint says move to start" : "tutorial: walked, hint gone");
    if (t.cameraAway != tutorialCameraAway_)
        say(t.cameraAway ? "tutorial: the camera flies off, the miner is held" : "tutorial: camera back on the miner");
    for (const auto& [name, at] : t.markers) {
        if (std::find(tutorialMarkers_.begin(), tutorialMarkers_.end(), name) != tutorialMarkers_.end()) continue;
        tutorialMarkers_.push_back(name);
        const MarkerName* m = markerName(name);
        say("tutorial " + std::string(m ? m->step : "marker") + " (" + name + " shown)");
        progress();
    }
    if (t.arrow && t.pointedAt != tutorialPointedAt_ && !t.pointedAt.empty())
        say("tutorial: the guiding arrow points at the " + t.pointedAt);
    if (tutorialArrow_ && !t.arrow) say("tutorial: guiding arrow hidden");
    tutorialHint_ = t.hint;
    tutorialCameraAway_ = t.cameraAway;
    tutorialArrow_ = t.arrow;
    if (t.arrow && !t.pointedAt.empty()) tutorialPointedAt_ = t.pointedAt;

    if (t.cameraAway) {
        stand();  // held anyway: wait until the camera is back
        return true;
    }
    if (t.hint) {
        steer(engine::Vec2(0.f, 1.f), 0.6f);  // a first step is all the hint asks for
        return true;
    }
    if (!t.arrow || t.pointedAt.empty() || t.pointedAt == tutorialVisited_) return false;
    const MarkerName* m = markerName(t.pointedAt);
    if (!m || !m->walkThere) {
        tutorialVisited_ = t.pointedAt;
        return false;
    }
    const engine::Vec2 place(t.pointedAtPosition.x, t.pointedAtPosition.z);
    if (!walkTo(view, place, 0.5f)) {
        tutorialSince_ = now_;
        return true;
    }
    stand();
    if (now_ - tutorialSince_ > kWaitAtPlace) tutorialVisited_ = t.pointedAt;  // the place did nothing: go on
    return true;
}
