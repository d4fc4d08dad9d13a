// A small level for the animals' tests: a safari manager with four waypoints and eight panel entries, a miner
// with a rock bag, and animals built like the content's (a trigger sphere, bag, walk and cage), placed by the test.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/data/project.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/companions/pet_function.h"
#include "game/companions/pet_movement.h"
#include "game/companions/pet_rock_bag.h"
#include "game/companions/pet_scrol.h"
#include "game/companions/safari_manager.h"
#include "game/economy/economy_manager.h"
#include "game/economy/upgrade_manager.h"
#include "game/player/player.h"
#include "game/resources/rock_bag.h"
#include "game/support/game_fixture.h"

namespace game {

namespace game_test {

class PetFixture : public GameFixture {
protected:
    static constexpr float kStep = 0.02f;  // one physics step per frame
    inline static const engine::Vec3 kAway{40.f, 0.f, -40.f};
    inline static const std::vector<engine::Vec3> kWaypoints{
        {-20.f, 0.f, 20.f}, {-24.f, 0.f, 20.f}, {-20.f, 0.f, 24.f}, {-24.f, 0.f, 24.f}};

    /// The manager, its waypoints and panel entries, the miner away, and a sale point; in one batch with
    /// whatever `more` adds, then one frame.
    template <class Fn>
    void build(int playerBagSpace, Fn&& more) {
        engine::project();  // open the content before the first template copy
        {
            engine::World::Batch batch(world());
            make<UpgradeManager>("Upgrades")->setValueLists({1}, {playerBagSpace}, {1});
            make<EconomyManager>("Economy");
            safari_ = make<SafariManager>("Safari");
            for (engine::Vec3 p : kWaypoints) {
                engine::GameObject* w = world().createObject("Waypoint");
                w->transform().setPosition(p);
                safari_->_pointsToWalk.emplace_back(&w->transform());
            }
            engine::Ref<engine::GameObject>* entries[] = {&safari_->_UIBeer,    &safari_->_UISkunk, &safari_->_UIMole,
                                                          &safari_->_UIMarten,  &safari_->_UICardinal,
                                                          &safari_->_UIDeer,    &safari_->_UILemur,
                                                          &safari_->_UIToucan};
            for (auto* entry : entries) *entry = &make<PetScrol>("Entry")->gameObject();
            salePoint_ = &world().createObject("SalePoint")->transform();
            salePoint_->setPosition({0.f, 0.f, -10.f});

            character_ = world().createObject("Player");
            character_->setLayer(engine::project().layerIndex("Player"));
            character_->transform().setPosition(kAway);
            character_->addComponent<engine::CapsuleCollider>();
            auto* body = character_->addComponent<engine::Rigidbody>();
            body->setIsKinematic(true);
            character_->addComponent<Player>();
            engine::GameObject* stack = world().createObject("RockStack", &character_->transform());
            bag_ = character_->addComponent<RockBag>();
            bag_->BagTransform = &stack->transform();
            more();
        }
        run(1);
    }
    void build() {
        build(5, [] {});
    }

    /// An animal of `kind` at `at` with a bag of `space` places (inside a World::Batch, or started at once).
    PetFunction* animal(MyType kind, engine::Vec3 at, int space = 3) {
        engine::GameObject* g = world().createObject("Animal");
        g->setLayer(engine::project().layerIndex("Pet"));
        g->transform().setPosition(at);
        auto* sphere = g->addComponent<engine::SphereCollider>();
        sphere->setRadius(0.75f);
        sphere->setIsTrigger(true);
        auto* pet = g->addComponent<PetFunction>();
        pet->_selectMyPetType = kind;
        pet->radiusOfSphereCollider = 8.f;
        pet->_layerMask = engine::LayerMask::of(engine::project().layerIndex("Drop"));
        pet->_jaula = world().createObject("Cage", &g->transform());
        auto* move = g->addComponent<PetMovement>();
        move->_positionOfSaleArea = salePoint_;
        move->_durationToWalk = 1.5f;
        move->_durationToRotate = 0.2f;
        move->_animator = g->addComponent<engine::Animator>();
        auto* bag = g->addComponent<PetRockBag>();
        bag->_spacesInBagOfPet = space;
        bag->BagTransform = &world().createObject("BagPoint", &g->transform())->transform();
        return pet;
    }

    void run(int frames) { world().run(frames, kStep); }
    void seconds(float s) { run(static_cast<int>(s / kStep + 0.5f)); }
    /// Puts the miner at `p` (its trigger events come with the next physics step).
    void moveMiner(engine::Vec3 p) { character_->transform().setPosition(p); }
    /// Whether the animal stands (within `tolerance`, in x and z) on one of the safari's waypoints.
    static bool onWaypoint(const PetFunction& pet, float tolerance = 1e-3f) {
        engine::Vec3 p = pet.transform().position();
        for (engine::Vec3 w : kWaypoints)
            if (std::abs(p.x - w.x) < tolerance && std::abs(p.z - w.z) < tolerance) return true;
        return false;
    }
    PetScrol* entry(MyType kind) const {
        const engine::Ref<engine::GameObject>* entries[] = {&safari_->_UIBeer,   &safari_->_UISkunk,
                                                            &safari_->_UIMole,   &safari_->_UIMarten,
                                                            &safari_->_UICardinal, &safari_->_UIDeer,
                                                            &safari_->_UILemur,  &safari_->_UIToucan};
        return (*entries[static_cast<int>(kind)])->getComponent<PetScrol>();
    }

    SafariManager* safari_ = nullptr;
    engine::Transform* salePoint_ = nullptr;
    engine::GameObject* character_ = nullptr;
    RockBag* bag_ = nullptr;
};

}  // namespace game_test

}  // namespace game
