#include "game/resources/sale_upgrade.h"

#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/time/clock.h"
#include "game/resources/rock_bag.h"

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
        spacesInBag = bag->Count;
    }
}

void SaleUpgrade::onTriggerStay(engine::Collider& other) {
    auto* bag = other.gameObject().getComponent<RockBag>();
    if (!bag) return;
    Timer += engine::Time::deltaTime();
    if (Timer > TimeRate && spacesInBag >= 1) {
        spacesInBag -= 1;
        Timer = 0.f;
        bag->RemoveTile(_myPSellPoint);
        PlaySound();
    }
}
