// PetScrol: an entry of the safari panel. Its button puts the entry's animal to work and sends the animal that
// worked until now to the safari.
#pragma once

#include "engine/object/component.h"
#include "engine/object/event.h"
#include "engine/object/game_object.h"

namespace game {

class PetFunction;

class PetScrol : public engine::Component {
public:
    static void describe(engine::ComponentType<PetScrol>& type);

    /// The animal this entry stands for; linked when that animal is freed.
    engine::Ref<engine::GameObject> _petScroll;

    void SetPetScroll(engine::Ref<engine::GameObject> go) { _petScroll = std::move(go); }
    /// Swaps the pet at work for this entry's animal.
    void ChangePetHelper();

    /// Announced when the panel has put an animal to work.
    static inline engine::Event<const PetFunction&> OnPetPutToWork;
};

}  // namespace game
