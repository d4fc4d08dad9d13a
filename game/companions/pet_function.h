// PetFunction: an animal of a level. It starts caged; the player's touch frees it, records its kind as collected
// and either puts it to work (collecting fragments and taking them to the sale area) or, when another animal is
// already at work, sends it to wander in the safari. One animal per scene works: SafariManager::_petAtWork.
#pragma once

#include <cstdint>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/event.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics/collider.h"
#include "engine/time/sequence.h"
#include "game/companions/my_type.h"

namespace game {

class PetMovement;
class PetRockBag;

class PetFunction : public engine::Component {
public:
    static void describe(engine::ComponentType<PetFunction>& type);

    /// Seconds between two searches for a fragment while the pet has no target.
    static constexpr float kSearchInterval = 1.f;

    /// Radius of the sphere around the animal in which it looks for fragments.
    float radiusOfSphereCollider = 6.f;
    /// The layers searched (fragments).
    engine::LayerMask _layerMask;
    /// The cage, shown while the animal is locked.
    engine::Ref<engine::GameObject> _jaula;
    /// Which animal this is.
    MyType _selectMyPetType = MyType::Bear;

    /// The fragment it last chose to walk to; while empty the work sequence keeps searching.
    engine::Ref<engine::Transform> tile;
    /// True while the animal is caged.
    bool _isBlock = true;
    /// Status only: nothing depends on it.
    bool canMove = true;
    /// True after the sale area emptied the bag, false once a fragment lands in it.
    bool saleAll = true;
    /// True while the animal lives in the safari.
    bool _inSafari = false;

    /// Announced when the player frees a caged animal, after its kind is recorded.
    static inline engine::Event<const PetFunction&> OnFreed;

    /// Makes this animal the pet at work (leaving the safari for the middle of the level if it lived there).
    void SetPetHelper();
    /// Sends this animal to a random safari waypoint to wander there.
    void SetPetToSafari();
    /// Records this animal's kind in the safari and links its panel entry to it.
    void AddToSafari();
    /// Level change: caged again, and saved so the next level's animal starts caged.
    void ResetAnimalIsBlock();
    /// Looks for the nearest fragment and walks to it.
    void GetProxTile();
    /// (Re)starts the work sequence; a running one is stopped first.
    void Check();
    /// The player collected a fragment: this pet stops where it is and searches anew.
    void Interrupt();
    /// A fragment landed in this pet's bag: it goes on working (with a loaded bag, to the sale point).
    void FragmentLanded();
    /// At the sale area: it stops walking to a target and waits for its bag to be emptied.
    void EnterSale();

    PetRockBag* rockBag() const;
    PetMovement* movement() const;
    engine::Collider* collider() const { return _collider.get(); }

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Sequence CheckRoutine();
    engine::Sequence ChangeDirectionInSafari();
    void ShowCage(bool shown);

    engine::Ref<PetRockBag> _rockBag;
    engine::Ref<PetMovement> _petMove;
    engine::Ref<engine::Collider> _collider;
    std::uint64_t _checkId = 0;
    engine::Event<>::Token levelChanged_ = 0;
};

}  // namespace game
