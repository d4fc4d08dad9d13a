#include "game/companions/pet_scrol.h"

#include "engine/data/registry.h"
#include "game/companions/pet_function.h"
#include "game/companions/safari_manager.h"

namespace game {

void PetScrol::describe(engine::ComponentType<PetScrol>& type) {
    STACKMINE_FIELD(type, _petScroll);
    type.method("ChangePetHelper", &PetScrol::ChangePetHelper);
}

void PetScrol::ChangePetHelper() {
    PetFunction* next = _petScroll ? _petScroll->getComponent<PetFunction>() : nullptr;
    if (!next || !SafariManager::Instance) return;
    // With nobody at work there is nobody to send away: the entry's animal simply starts working.
    engine::GameObject* atWork = SafariManager::Instance->_petAtWork.get();
    if (PetFunction* current = atWork ? atWork->getComponent<PetFunction>() : nullptr) current->SetPetToSafari();
    next->SetPetHelper();
    OnPetPutToWork.announce(*next);
}

}  // namespace game
