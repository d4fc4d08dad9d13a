#include "game/companions/safari_manager.h"

#include <nlohmann/json.hpp>

#include "engine/data/registry.h"
#include "engine/time/random.h"
#include "game/companions/pet_function.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/resources/pooled_drop.h"

using Orvel::Utilities::DataManager;

void SafariManager::describe(engine::ComponentType<SafariManager>& type) {
    STACKMINE_FIELD(type, _pointsToWalk);
    STACKMINE_FIELD(type, _UIBeer);
    STACKMINE_FIELD(type, _UISkunk);
    STACKMINE_FIELD(type, _UIMole);
    STACKMINE_FIELD(type, _UIMarten);
    STACKMINE_FIELD(type, _UICardinal);
    STACKMINE_FIELD(type, _UIDeer);
    STACKMINE_FIELD(type, _UILemur);
    STACKMINE_FIELD(type, _UIToucan);
    STACKMINE_FIELD(type, Animals);
    STACKMINE_FIELD(type, AnimalsCollected);
}

MyType SafariManager::TemplateKind(const engine::TemplateRef& animal) {
    const nlohmann::json* pet = TemplateComponentJson(animal, "PetFunction");
    std::string name = pet ? pet->value("_selectMyPetType", "Bear") : "Bear";
    for (int i = 0; i < kMyTypeCount; ++i)
        if (name == MyTypeName(static_cast<MyType>(i))) return static_cast<MyType>(i);
    return MyType::Bear;
}

void SafariManager::AddAnimalSafari(const PetFunction& newPet) {
    bool changed = false;
    for (std::size_t i = 0; i < Animals.size(); ++i) {
        if (TemplateKind(Animals[i]) != newPet._selectMyPetType) continue;
        if (AnimalsCollected.size() <= i) AnimalsCollected.resize(i + 1, false);
        AnimalsCollected[i] = true;
        changed = true;
    }
    if (changed) DataManager::SaveData(SaveKeys::AnimalsCollected, AnimalsCollected);
}

engine::Transform* SafariManager::GetARandomPosition(const engine::Transform& petTransform) {
    if (_pointsToWalk.empty()) return nullptr;
    engine::Transform* point =
        _pointsToWalk[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(_pointsToWalk.size())))].get();
    if (!point) return nullptr;
    engine::Vec3 p = point->position();
    point->setPosition({p.x, petTransform.position().y, p.z});
    return point;
}
