/*
 * Takes a snapshot of the animals and the safari from the world's roots, then answers questions
 * from that snapshot alone. observeAnimals makes one pass over the active roots and looks for the
 * panel and its buttons only if the safari is among them. The queries compare stored positions in
 * the ground plane, x and z, so height plays no part.
 */
#include "game/bot/animals_view.h"

#include <algorithm>
#include <cmath>

#include "engine/object/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/bot/bot_names.h"

namespace game {

using namespace bot_names;

namespace {

constexpr float kMeadowHalf = 3.f;  // half the meadow's width: an animal this close to its middle lives there

engine::Vec2 flat(engine::Vec3 v) { return {v.x, v.z}; }

}  // namespace

// The pointer leads into animals, so it holds only while that vector is left unchanged.
const AnimalView* AnimalsView::caged() const {
    for (const AnimalView& a : animals)
        if (a.caged) return &a;
    return nullptr;
}

// The comparison is strict: at equal distance, or with no free animal, the answer is false and the
// fragment stays with the miner.
bool AnimalsView::freeAnimalNearer(engine::Vec3 at, engine::Vec3 from) const {
    const float mine = glm::length(flat(at) - flat(from));
    return std::any_of(animals.begin(), animals.end(), [&](const AnimalView& a) {
        return !a.caged && glm::length(flat(at) - flat(a.position)) < mine;
    });
}

// The meadow is a square, edge included: an offset of (2.9, 2.9) is inside although it is about
// 4.1 from the middle.
bool AnimalsView::inMeadow(const AnimalView& animal) const {
    engine::Vec2 d = flat(animal.position) - flat(safariPosition);
    return hasSafari && !animal.caged && std::max(std::abs(d.x), std::abs(d.y)) <= kMeadowHalf;
}

AnimalsView observeAnimals(engine::World& world) {
    AnimalsView view;
    engine::GameObject* panel = nullptr;
    for (engine::GameObject* root : world.roots()) {
        if (!root->activeInHierarchy()) continue;
        if (root->name() == kSafari && !view.hasSafari) {
            view.hasSafari = true;
            view.safariPosition = root->transform().position();
        }
        if (!root->compareTag(kPetTag)) continue;
        AnimalView animal;
        animal.object = root;
        animal.name = root->name();
        animal.position = root->transform().position();
        engine::Transform* cage = root->transform().find(kCage);
        // An animal with no cage object counts as free, the same as one whose cage is switched
        // off.
        animal.caged = cage && cage->gameObject().activeSelf();
        if (engine::Transform* bag = root->transform().find(kBagPoint))
            for (engine::Transform* item : bag->children()) animal.carried.emplace_back(&item->gameObject());
        view.animals.push_back(std::move(animal));
    }
    // Without a safari panel stays null, so the return below covers both a missing safari and a
    // closed panel.
    if (view.hasSafari) panel = world.findObject(kSafariPanel);
    if (!panel) return view;
    view.safariPanelShown = true;
    const std::string prefix = kSafariEntryPrefix;
    for (const engine::VisibleButton& b : engine::ui::visibleButtons(world))
        if (b.button && b.button->transform().isDescendantOf(&panel->transform()) && b.name.starts_with(prefix))
            view.safariEntries.push_back({b.name.substr(prefix.size()), b.center});
    return view;
}

}  // namespace game
