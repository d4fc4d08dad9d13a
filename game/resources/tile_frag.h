// TileFrag: a rock fragment thrown out by a broken tile, taken from the pool of its colour. It lies on the ground
// until the player's rock bag comes within its trigger volume with room to spare, then flies to the bag, joins
// its stack as a copy of itself and goes back to its pool. One that arrives at a bag that filled up meanwhile
// drops back to the ground where it is, to be collected later.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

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

    void Init(KillAction killAction) { _killAction = std::move(killAction); }
    /// Forgets the bag (logs "reset") and switches the trigger collider on.
    void ResetBag();
    std::int32_t ReturnPrice() const { return _price; }
    /// Its hop and flight (on the same object).
    TileFragMovement* movement() const;


protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    // The bag filled up during the flight: back to the ground, to lie until a bag with room comes by.
    void DropBack();

    engine::Ref<TileFragMovement> _tfMovement;
    engine::Ref<engine::Collider> _collider;
};
