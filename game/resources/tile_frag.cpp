#include "game/resources/tile_frag.h"

#include <glm/geometric.hpp>

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/log.h"
#include "engine/object/world.h"
#include "game/companions/pet_function.h"
#include "game/companions/pet_rock_bag.h"
#include "game/companions/safari_manager.h"
#include "game/economy/price_rule.h"
#include "game/guidance/tutorial.h"
#include "game/resources/rock_bag.h"
#include "game/resources/tile_frag_movement.h"

namespace game {

void TileFrag::describe(engine::ComponentType<TileFrag>& type) {
    STACKMINE_FIELD(type, _myRepresentationInBag);
    STACKMINE_FIELD(type, _price);
    STACKMINE_FIELD(type, render);
    type.validate([](const TileFrag& f, engine::ValidationContext& v) {
        if (!f._myRepresentationInBag) v.error("_myRepresentationInBag", "needs the bag's template of the fragment");
        if (!f.render) v.error("render", "needs the fragment's renderer (its material goes to the bag's copy)");
        CheckPrice(v, "_price", f._price);
    });
}

TileFragMovement* TileFrag::movement() const { return _tfMovement.get(); }

// Fetched at creation rather than before the first frame: the pool hops a fragment the moment it hands it out.
void TileFrag::onCreate() {
    _tfMovement = gameObject().getComponent<TileFragMovement>();
    _collider = gameObject().getComponent<engine::Collider>();
}

void TileFrag::onStart() {
    _rb = nullptr;
    _prb = nullptr;
    _petPlace = nullptr;
    if (_collider) _collider->setEnabled(true);
}

void TileFrag::ResetBag() {
    engine::log::debug("reset");
    ReleasePetPlace();
    _rb = nullptr;
    _prb = nullptr;
    if (_collider) _collider->setEnabled(true);
}

// A fragment entering the same bag again (the animal walked off and back) already holds its place there.
void TileFrag::TakePetPlace(PetRockBag& bag) {
    if (_petPlace.get() == &bag) return;
    ReleasePetPlace();
    bag.OpenSpacesInBag -= 1;
    _petPlace = &bag;
}

// A fragment that goes elsewhere after all must not keep a place the animal can then never fill.
void TileFrag::ReleasePetPlace() {
    if (PetRockBag* bag = _petPlace.get()) bag->OpenSpacesInBag += 1;
    _petPlace = nullptr;
}

namespace {
// An animal's bag counts only while the animal is out of its cage.
bool FreeAnimalBag(const PetRockBag& bag) {
    auto* pet = bag.gameObject().getComponent<PetFunction>();
    return pet && !pet->_isBlock;
}

// A bag whose places are all filled takes no fragment, whatever its open places say (fragments that came by the
// stay rule took none): one that dropped back from it would only fly at it again.
bool Full(const PetRockBag& bag) { return bag.Count >= bag.SpaceInBag; }
}  // namespace

void TileFrag::onTriggerEnter(engine::Collider& other) {
    if (auto* bag = other.gameObject().getComponent<RockBag>()) EnterPlayerBag(*bag);
    if (auto* pet = other.gameObject().getComponent<PetRockBag>(); pet && FreeAnimalBag(*pet)) EnterPetBag(*pet);
}

void TileFrag::EnterPlayerBag(RockBag& bag) {
    _rb = &bag;
    if (!_prb) {
        if (bag.OpenSpacesInBag <= 0) {
            _rb = nullptr;
            return;
        }
        if (_tfMovement) _tfMovement->_playerPosition = &bag.transform();
        Tutorial::AnnounceTutorialStep(2);
        return;
    }
    // Already heading for an animal: the player's bag takes it over whenever it has room.
    if (bag.OpenSpacesInBag > 0) {
        ReleasePetPlace();
        _prb = nullptr;
        if (_tfMovement) _tfMovement->_playerPosition = &bag.transform();
    } else if (_prb->OpenSpacesInBag <= 0) {
        ResetBag();
    } else {
        _rb = nullptr;
    }
}

void TileFrag::EnterPetBag(PetRockBag& bag) {
    _prb = &bag;
    if (!_rb) {
        if (bag.OpenSpacesInBag <= 0 || Full(bag)) {
            _prb = nullptr;
            return;
        }
        // Its place is promised: no other bag may take it over on the way.
        if (_collider) _collider->setEnabled(false);
        TakePetPlace(bag);
        if (_tfMovement) _tfMovement->_playerPosition = &bag.transform();
        return;
    }
    if (_rb->OpenSpacesInBag > 0) {
        _prb = nullptr;
        return;
    }
    if (bag.SpaceInBag <= 0 || Full(bag)) {
        ResetBag();
        return;
    }
    _rb = nullptr;
    TakePetPlace(bag);
    if (_tfMovement) _tfMovement->_playerPosition = &bag.transform();
}

void TileFrag::onTriggerStay(engine::Collider& other) {
    if (_rb || _prb) return;
    auto* pet = other.gameObject().getComponent<PetRockBag>();
    if (!pet || !FreeAnimalBag(*pet) || pet->SpaceInBag < 1 || Full(*pet)) return;
    _prb = pet;
    if (_tfMovement) _tfMovement->_playerPosition = &pet->transform();
}

void TileFrag::onTriggerExit(engine::Collider& other) {
    // The flight goes on: the fragment keeps following, and entering again claims the bag again.
    if (other.gameObject().getComponent<RockBag>()) ResetBag();
}

void TileFrag::onUpdate() {
    if (RockBag* bag = _rb.get(); bag && !_prb) {
        if (glm::distance(transform().position(), bag->transform().position()) < kArrivalDistance)
            ArriveAtPlayerBag(*bag);
    } else if (PetRockBag* pet = _prb.get(); pet && !_rb) {
        if (glm::distance(transform().position(), pet->transform().position()) < kArrivalDistance)
            ArriveAtPetBag(*pet);
    }
}

void TileFrag::ArriveAtPlayerBag(RockBag& bag) {
    if (bag.OpenSpacesInBag <= 0) {
        DropBack();
        return;
    }
    engine::Material* material = render ? render->material() : nullptr;
    bag.AddTile(_myRepresentationInBag, _price, material);
    // Whatever the pet at work was doing, it stops and looks again.
    if (SafariManager::Instance)
        if (engine::GameObject* atWork = SafariManager::Instance->_petAtWork.get())
            if (auto* pet = atWork->getComponent<PetFunction>()) pet->Interrupt();
    BackToPool();
}

void TileFrag::ArriveAtPetBag(PetRockBag& bag) {
    if (Full(bag)) {
        DropBack();
        return;
    }
    engine::Material* material = render ? render->material() : nullptr;
    bag.AddTile(_myRepresentationInBag, _price, material);
    _petPlace = nullptr;  // the place is filled now
    if (auto* pet = bag.gameObject().getComponent<PetFunction>()) pet->FragmentLanded();
    BackToPool();
}

void TileFrag::BackToPool() {
    ResetBag();
    if (_killAction) {
        _killAction(*this);
    } else {
        world().destroy(gameObject());  // not from a pool: nobody to hand it back to
    }
}

void TileFrag::DropBack() {
    ResetBag();
    if (!_tfMovement) return;
    _tfMovement->_playerPosition = nullptr;
    engine::Vec3 p = transform().position();
    world().tweens().killAll(transform());
    world().tweens().jumpTo(transform(), {p.x, _tfMovement->_altura, p.z}, 0.4f, 1, 0.3f);
}

}  // namespace game
