// The bot at the safari: once a pet works in the level, it walks into the safari, reads the panel's entries and
// taps one, which puts that animal to work; once per run, so the rest of the run goes to mining.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/bot/autoplay_bot.h"

namespace {

using engine::Vec2;

// What a player knows the safari by: the meadow (a root), its panel and the panel's entries, and the animals
// (tagged Pet) with their cages.
constexpr const char* kSafari = "Safari";
constexpr const char* kSafariPanel = "SafariPanel";
constexpr const char* kEntryPrefix = "Entry";
constexpr const char* kPetTag = "Pet";
constexpr const char* kCage = "Cage";
constexpr float kMeadowHalf = 3.f;       // half the meadow's width: an animal this close to its middle lives there
constexpr double kGiveUpSafari = 40.0;   // seconds to reach the panel before trying again later
constexpr double kSafariRetry = 30.0;    // and how long later
constexpr double kPanelSettle = 0.6;     // seconds the panel is on screen before the bot taps an entry

Vec2 flat(engine::Vec3 v) { return {v.x, v.z}; }

engine::GameObject* safariIn(engine::World& world) {
    for (engine::GameObject* root : world.roots())
        if (root->name() == kSafari && root->activeInHierarchy()) return root;
    return nullptr;
}

/// Whether an animal out of its cage stands in the meadow of `safari` (a caged one waits to be freed there).
bool inMeadow(const engine::GameObject& safari, const engine::GameObject& animal) {
    Vec2 d = flat(animal.transform().position()) - flat(safari.transform().position());
    return std::max(std::abs(d.x), std::abs(d.y)) <= kMeadowHalf;
}

/// The animals shown in the level that are out of their cage.
std::vector<engine::GameObject*> freeAnimals(engine::World& world) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* root : world.roots()) {
        if (!root->activeInHierarchy() || root->tag() != kPetTag) continue;
        engine::Transform* cage = root->transform().find(kCage);
        if (!cage || !cage->gameObject().activeSelf()) out.push_back(root);
    }
    return out;
}

}  // namespace

bool AutoplayBot::wantsSafari(const SceneView& view) const {
    if (safariSwapped_ || now_ < safariRetryAt_) return false;
    engine::GameObject* safari = safariIn(world_);
    if (!safari) return false;
    // A freed animal outside the meadow is the one at work.
    for (engine::GameObject* animal : freeAnimals(world_))
        if (!inMeadow(*safari, *animal)) return true;
    return false;
}

void AutoplayBot::noticeSafari() {
    constexpr double kFirstLook = 1.0, kWatch = 8.0;  // seconds into the level, and how long it watches
    if (safariNoticed_ || now_ - levelStart_ < kFirstLook) return;
    engine::GameObject* safari = safariIn(world_);
    if (!safari) {
        safariNoticed_ = true;
        return;
    }
    if (safariSeenAt_ < 0.0) {
        for (engine::GameObject* animal : freeAnimals(world_))
            if (inMeadow(*safari, *animal))
                safariFirst_.push_back({animal->name(), flat(animal->transform().position()), false});
        safariSeenAt_ = now_;
        return;
    }
    // An animal that left its first spot at any moment of the watch walks (it may come back to the same waypoint).
    for (engine::GameObject* animal : freeAnimals(world_))
        for (SafariAnimalSeen& seen : safariFirst_)
            if (animal->name() == seen.name && glm::length(flat(animal->transform().position()) - seen.first) > 0.3f)
                seen.walked = true;
    if (now_ - safariSeenAt_ < kWatch) return;
    safariNoticed_ = true;
    std::string line;
    for (const SafariAnimalSeen& seen : safariFirst_)
        line += (line.empty() ? "" : ", ") + seen.name + (seen.walked ? " wandering" : " standing");
    say("safari: " + (line.empty() ? std::string("no animals") : line));
}

void AutoplayBot::startSafariVisit(const SceneView& view) {
    visitingSafari_ = true;
    safariSince_ = now_;
    safariPanelAt_ = -1.0;
    visitSafari(view);
}

void AutoplayBot::visitSafari(const SceneView& view) {
    auto leave = [&](bool retry) {
        visitingSafari_ = false;
        if (retry) safariRetryAt_ = now_ + kSafariRetry;
        goal_ = Goal::None;
    };
    engine::GameObject* safari = safariIn(world_);
    if (!safari) {
        leave(true);
        return;
    }
    engine::GameObject* panel = world_.findObject(kSafariPanel);
    if (!panel) {
        if (now_ - safariSince_ > kGiveUpSafari) leave(true);  // the panel never opened
        walkTo(view, flat(safari->transform().position()), 0.5f);
        return;
    }
    stand();
    if (safariPanelAt_ < 0.0) safariPanelAt_ = now_;
    if (now_ - safariPanelAt_ < kPanelSettle) return;

    std::string shown;
    const engine::VisibleButton* choice = nullptr;
    std::vector<engine::VisibleButton> buttons = engine::ui::visibleButtons(world_);
    for (const engine::VisibleButton& b : buttons) {
        if (!b.button || !b.button->transform().isDescendantOf(&panel->transform()) ||
            b.name.rfind(kEntryPrefix, 0) != 0)
            continue;
        shown += (shown.empty() ? "" : ", ") + b.name.substr(std::string(kEntryPrefix).size());
        if (!choice) choice = &b;
    }
    say("safari panel opened: " + (shown.empty() ? std::string("no animal to choose") : shown));
    if (!choice) {
        leave(true);
        return;
    }
    input_.click(choice->center.x, choice->center.y);
    say("put the " + choice->name.substr(std::string(kEntryPrefix).size()) + " to work from the safari panel");
    safariSwapped_ = true;
    progress();
    leave(false);
}
