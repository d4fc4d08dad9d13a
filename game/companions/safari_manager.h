// SafariManager: the scene's safari. It keeps which kinds of animal have been collected (saved across levels and
// restarts), re-creates a wandering copy of each collected kind when the level starts, keeps which animal is at
// work now, and shows the safari panel's entries for the kinds freed in this scene.
#pragma once

#include <array>
#include <vector>

#include "engine/data/field_types.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "game/companions/my_type.h"
#include "game/core/singleton.h"

namespace game {

class PetFunction;

class SafariManager : public Singleton<SafariManager> {
public:
    static void describe(engine::ComponentType<SafariManager>& type);

    /// The height a safari copy is created at, above its waypoint's ground.
    static constexpr float kCopyHeight = 0.15f;

    /// The animal at work now, or empty; taken by each animal put to work, never cleared.
    engine::Ref<engine::GameObject> _petAtWork;
    /// The safari's waypoints; entry i is also where the copy of Animals[i] is made.
    std::vector<engine::Ref<engine::Transform>> _pointsToWalk;
    /// The safari panel's entries, one per kind in MyType order.
    engine::Ref<engine::GameObject> _UIBeer, _UISkunk, _UIMole, _UIMarten, _UICardinal, _UIDeer, _UILemur,
        _UIToucan;
    /// An animal of the kind has been freed in this scene (not saved).
    bool _bear = false, _skunk = false, _mole = false, _marten = false, _cardinal = false, _deer = false,
         _lemur = false, _toucan = false;
    /// The animal templates; entry i goes with AnimalsCollected[i] and _pointsToWalk[i].
    std::vector<engine::TemplateRef> Animals;
    /// Entry i: an animal of the kind of Animals[i] has been freed. The scene's list, replaced by the saved one.
    std::vector<bool> AnimalsCollected;

    /// Reads the collected kinds and makes the safari copies (once, before the first frame).
    void LoadSafari();
    /// Marks the kind of `newPet` as collected and saves the whole list.
    void AddAnimalSafari(const PetFunction& newPet);
    /// A random waypoint, first brought to the height of `petTransform`; nullptr without waypoints.
    engine::Transform* GetARandomPosition(const engine::Transform& petTransform);
    /// Shows the panel entry of each kind freed in this scene and hides the others.
    void GetUIConstrain();
    /// A copy of a kind already present in the scene is switched off; any other copy just loses its cage.
    void CheckThereIsPetOnLevel(PetFunction& petToInstantiate);

    /// The kind an animal template is of, read from its PetFunction (Bear when it sets none).
    static MyType TemplateKind(const engine::TemplateRef& animal);
    /// The eight flags and entries in MyType order.
    std::array<bool*, kMyTypeCount> Flags();
    std::array<engine::Ref<engine::GameObject>*, kMyTypeCount> Entries();

protected:
    void onStart() override;

private:
    template <class Self>
    static auto EntriesOf(Self& s) {
        return std::array{&s._UIBeer, &s._UISkunk, &s._UIMole, &s._UIMarten, &s._UICardinal, &s._UIDeer, &s._UILemur,
                          &s._UIToucan};
    }
};

}  // namespace game
