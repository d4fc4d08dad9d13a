// SaleUpgrade: the sale area. While the player's rock bag stands in its trigger volume it takes the fragments the
// bag held on entry, one every TimeRate seconds, newest first, and sends each to the sale point. An animal that
// comes in with its bag is emptied completely the same way, one fragment per TimeRate, and then sent back to work.
#pragma once

#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/object/component.h"
#include "engine/object/transform.h"

namespace game {

class PetRockBag;

class SaleUpgrade : public engine::Component {
public:
    static void describe(engine::ComponentType<SaleUpgrade>& type);

    engine::Ref<engine::Transform> _myPSellPoint;
    /// Seconds between two fragments taken from one bag.
    float TimeRate = 0.5f;
    /// Seconds since the bag entered or the last fragment was taken.
    float Timer = 0.f;
    /// Fragments still to take from the player's bag in this visit.
    std::int32_t spacesInBag = 0;
    /// Seconds since the animal's bag entered or the last fragment was taken from it.
    float _petTimer = 0.f;
    /// The animal bag's Count on entry (its sale goes by the bag's current Count).
    std::int32_t _petSpacesInBag = 0;

    /// The sale sound, unless it is still sounding.
    void PlaySound();

protected:
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;

private:
    void PetStays(PetRockBag& bag);

    engine::Ref<engine::AudioSource> _audioSource;
};

}  // namespace game
