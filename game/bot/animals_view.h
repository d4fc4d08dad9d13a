// AnimalsView: what the autoplay bot sees of the animals and the safari: each animal (a root tagged Pet) where it
// stands, whether its cage shows and the fragments on its back; the safari's meadow, its panel while open and the
// panel's entries that can be tapped. Engine types only, like SceneView.
#pragma once

#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/math.h"
#include "engine/object/ref.h"

namespace engine {
class World;
}

namespace game {

struct AnimalView {
    engine::Ref<engine::GameObject> object;
    std::string name;
    engine::Vec3 position{0.f};
    bool caged = false;
    /// The fragments stacked on its back.
    std::vector<engine::Ref<engine::GameObject>> carried;
};

/// An entry of the safari panel on screen: the animal it names and where to tap it.
struct SafariEntryView {
    std::string animal;
    engine::Vec2 center{0.f};
};

struct AnimalsView {
    /// The animals shown in the level, caged or free.
    std::vector<AnimalView> animals;
    bool hasSafari = false;
    engine::Vec3 safariPosition{0.f};
    bool safariPanelShown = false;
    std::vector<SafariEntryView> safariEntries;

    /// The first animal in a cage; nullptr if none.
    const AnimalView* caged() const;
    /// A free animal stands nearer `at` than `from` (the miner): a fragment there is left to it.
    bool freeAnimalNearer(engine::Vec3 at, engine::Vec3 from) const;
    /// Whether a free animal stands in the safari's meadow (a caged one waits to be freed there).
    bool inMeadow(const AnimalView& animal) const;
};

/// Looks at the world's open scene now.
AnimalsView observeAnimals(engine::World& world);

}  // namespace game
