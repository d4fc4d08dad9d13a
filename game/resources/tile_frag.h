// TileFrag: a rock fragment thrown out by a broken tile, taken from the pool of its colour. It lies on the ground
// until the player's rock bag or a free animal's bag comes within its trigger volume with room to spare, then
// flies to that bag, joins its stack as a copy of itself and goes back to its pool. The player's bag wins when
// both want it. One that arrives at a bag that filled up meanwhile drops back to the ground where it is, to be
// collected later.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace game {

class PetRockBag;
class RockBag;
class TileFragMovement;

class TileFrag : public engine::Component {
public:
    static void describe(engine::ComponentType<TileFrag>& type);

    /// Distance to the bag's object below which the fragment has arrived, world units (strict).
    static constexpr float kArrivalDistance = 0.6f;

    using KillAction = std::function<void(TileFrag&)>;

    /// Hands the fragment back to its pool; set by the pool at every spawn.
    KillAction _killAction;
    /// What the bag creates for this fragment (it carries a FragmentSell).
    engine::TemplateRef _myRepresentationInBag;
    /// Money the fragment brings when sold.
    std::int32_t _price = 0;
    /// The fragment's renderer; its material is given to the bag's copy.
    engine::Ref<engine::MeshRenderer> render;
    /// The player's bag this fragment is heading for, empty while it lies.
    engine::Ref<RockBag> _rb;
    /// The animal's bag this fragment is heading for; at most one of _rb and _prb is set.
    engine::Ref<PetRockBag> _prb;

    void Init(KillAction killAction) { _killAction = std::move(killAction); }
    /// Forgets the bags (logs "reset"), giving back a place promised in an animal's bag, and switches the
    /// trigger collider on.
    void ResetBag();
    std::int32_t ReturnPrice() const { return _price; }
    /// Its hop and flight (on the same object).
    TileFragMovement* movement() const;


protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    // The bag filled up during the flight: back to the ground, to lie until a bag with room comes by.
    void DropBack();
    void EnterPlayerBag(RockBag& bag);
    void EnterPetBag(PetRockBag& bag);
    // Lowers the animal's open places for this fragment (once per bag), or gives back the one it took.
    void TakePetPlace(PetRockBag& bag);
    void ReleasePetPlace();
    void ArriveAtPlayerBag(RockBag& bag);
    void ArriveAtPetBag(PetRockBag& bag);
    void BackToPool();

    engine::Ref<TileFragMovement> _tfMovement;
    engine::Ref<engine::Collider> _collider;
    // The animal's bag one of whose open places this fragment holds (taken on entry, not yet in the bag).
    engine::Ref<PetRockBag> _petPlace;
};

}  // namespace game
