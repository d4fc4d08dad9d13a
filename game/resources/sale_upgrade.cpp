/*
 * Empties bags standing in the trigger volume, one fragment at a time. Entering resets a timer,
 * and each stay step adds the frame time until it exceeds TimeRate and a fragment leaves. The
 * player's bag and animals' bags use separate timers, so serving one does not delay the other.
 */
#include "game/resources/sale_upgrade.h"

#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/time/clock.h"
#include "game/companions/pet_function.h"
#include "game/companions/pet_movement.h"
#include "game/companions/pet_rock_bag.h"
#include "game/resources/rock_bag.h"

namespace game {

void SaleUpgrade::describe(engine::ComponentType<SaleUpgrade>& type) {
    STACKMINE_FIELD(type, _myPSellPoint);
    STACKMINE_FIELD(type, TimeRate);
    type.validate([](const SaleUpgrade& s, engine::ValidationContext& v) {
        if (!s._myPSellPoint) v.error("_myPSellPoint", "is missing: fragments would have nowhere to go");
        if (!(s.TimeRate >= 0.f)) v.error("TimeRate", "must not be negative");
    });
}

void SaleUpgrade::onStart() { _audioSource = gameObject().getComponent<engine::AudioSource>(); }

void SaleUpgrade::PlaySound() {
    if (engine::AudioSource* source = _audioSource.get(); source && !source->isPlaying()) source->Play();
}

void SaleUpgrade::onTriggerEnter(engine::Collider& other) {
    if (auto* bag = other.gameObject().getComponent<RockBag>()) {
        Timer = 0.f;
        // Fixes the quota for this visit: a bag entering with 5 gives up at most 5, even if more
        // are added meanwhile.
        spacesInBag = bag->Count;
    }
    if (auto* pet = other.gameObject().getComponent<PetRockBag>()) {
        _petTimer = 0.f;
        _petSpacesInBag = pet->Count;
        if (auto* function = pet->gameObject().getComponent<PetFunction>()) function->EnterSale();
    }
}

void SaleUpgrade::onTriggerStay(engine::Collider& other) {
    if (auto* pet = other.gameObject().getComponent<PetRockBag>()) PetStays(*pet);
    auto* bag = other.gameObject().getComponent<RockBag>();
    if (!bag) return;
    Timer += engine::Time::deltaTime();
    if (Timer > TimeRate && spacesInBag >= 1) {
        spacesInBag -= 1;
        // Restarts from zero instead of subtracting TimeRate, so a long frame releases one
        // fragment, not several.
        Timer = 0.f;
        bag->RemoveTile(_myPSellPoint);
        PlaySound();
    }
}

void SaleUpgrade::PetStays(PetRockBag& bag) {
    _petTimer += engine::Time::deltaTime();
    if (!(_petTimer > TimeRate)) return;
    auto* pet = bag.gameObject().getComponent<PetFunction>();
    if (bag.Count >= 1) {
        // Paused before the fragment leaves, and only while there is something to sell.
        if (PetMovement* move = pet ? pet->movement() : nullptr) move->PauseAllTween();
        _petTimer = 0.f;
        bag.RemoveTile(_myPSellPoint);
        // The animal is not released yet. With two fragments and a TimeRate of 0.5 they leave just
        // after 0.5 s and 1 s, and canMove follows just after 1.5 s.
        if (bag.Count == 0 && pet) pet->saleAll = true;
    } else if (pet) {
        // An animal that arrives with an empty bag also ends up here, after waiting one TimeRate.
        pet->canMove = true;
    }
}

}  // namespace game
