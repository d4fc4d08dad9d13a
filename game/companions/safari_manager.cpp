/*
 * Restores collected animals from the save, spawns them at their waypoints and keeps the collected
 * list up to date as more are freed. Animals, AnimalsCollected and _pointsToWalk are parallel
 * lists joined by index, while the panel's flags and entries are joined by MyType order.
 * LoadSafari runs at start and fits the loaded list before it spawns anything; AddAnimalSafari
 * later marks entries by kind and saves the list. The panel flags are separate from that list, so
 * GetUIConstrain shows nothing of what was loaded.
 */
#include "game/companions/safari_manager.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/registry.h"
#include "engine/object/log.h"
#include "engine/object/world.h"
#include "engine/time/random.h"
#include "game/companions/pet_function.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/core/spawn_template.h"
#include "game/resources/pooled_drop.h"

namespace game {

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
    type.validate([](const SafariManager& s, engine::ValidationContext& v) {
        static constexpr std::array<const char*, kMyTypeCount> kEntries = {
            "_UIBeer", "_UISkunk", "_UIMole", "_UIMarten", "_UICardinal", "_UIDeer", "_UILemur", "_UIToucan"};
        // A template leaves the entries to the scene that places it.
        auto entries = EntriesOf(s);
        for (int i = 0; i < kMyTypeCount; ++i)
            if (!*entries[i] && !v.isTemplate())
                v.error(kEntries[i], "the safari panel needs an entry for every kind");
        // Extra waypoints are accepted, since GetARandomPosition draws from the whole list: 10
        // waypoints for 8 animals pass, 7 are an error.
        if (s._pointsToWalk.size() < s.Animals.size())
            v.error("_pointsToWalk", "needs a waypoint per animal (" + std::to_string(s.Animals.size()) + "), has " +
                                         std::to_string(s._pointsToWalk.size()));
        for (std::size_t i = 0; i < s._pointsToWalk.size(); ++i)
            if (!s._pointsToWalk[i]) v.error("_pointsToWalk/" + std::to_string(i), "needs a waypoint");
        if (s.AnimalsCollected.size() != s.Animals.size())
            v.error("AnimalsCollected", "needs one entry per animal (" + std::to_string(s.Animals.size()) +
                                            "), has " + std::to_string(s.AnimalsCollected.size()));
        for (std::size_t i = 0; i < s.Animals.size(); ++i)
            if (!s.Animals[i]) v.error("Animals/" + std::to_string(i), "needs an animal template");
    });
}

// The order must match both MyType and EntriesOf, because GetUIConstrain pairs flags and entries
// by index alone: index 0 joins _bear with _UIBeer.
std::array<bool*, kMyTypeCount> SafariManager::Flags() {
    return {&_bear, &_skunk, &_mole, &_marten, &_cardinal, &_deer, &_lemur, &_toucan};
}

std::array<engine::Ref<engine::GameObject>*, kMyTypeCount> SafariManager::Entries() { return EntriesOf(*this); }

// Reads the kind from the template's JSON, so no animal has to be spawned to learn it. The field
// may hold the number or the name of the kind; a missing field or an unmatched name ends as Bear.
MyType SafariManager::TemplateKind(const engine::TemplateRef& animal) {
    const nlohmann::json* pet = TemplateComponentJson(animal, "PetFunction");
    const nlohmann::json* kind = nullptr;
    if (pet)
        if (auto it = pet->find("_selectMyPetType"); it != pet->end()) kind = &*it;
    if (kind && kind->is_number_integer()) return static_cast<MyType>(kind->get<int>());
    if (kind && kind->is_string())
        for (int i = 0; i < kMyTypeCount; ++i)
            if (kind->get<std::string>() == MyTypeName(static_cast<MyType>(i))) return static_cast<MyType>(i);
    return MyType::Bear;
}

void SafariManager::onStart() { LoadSafari(); }

void SafariManager::LoadSafari() {
    // When the key is absent or holds another type, the list set in the scene stays in use.
    if (DataManager::HasData(SaveKeys::AnimalsCollected))
        if (auto stored = DataManager::LoadData<std::vector<bool>>(SaveKeys::AnimalsCollected))
            AnimalsCollected = std::move(*stored);
    // One entry per template: a list saved with another content (or edited) is fitted, so no index runs past
    // it and the next save writes the right length.
    if (AnimalsCollected.size() != Animals.size()) {
        engine::log::warning("AnimalsCollected has " + std::to_string(AnimalsCollected.size()) + " entries for " +
                             std::to_string(Animals.size()) + " animals; fitted to " +
                             std::to_string(Animals.size()));
        // Entries at the front keep their values: 5 saved for 8 animals gain three false ones, and
        // 10 saved lose the last two.
        AnimalsCollected.resize(Animals.size(), false);
    }

    for (std::size_t i = 0; i < Animals.size(); ++i) {
        if (!AnimalsCollected[i] || i >= _pointsToWalk.size() || !_pointsToWalk[i]) continue;
        // Only x and z come from the waypoint, because GetARandomPosition may change its height
        // during play.
        engine::Vec3 at = _pointsToWalk[i]->position();
        engine::GameObject* copy = SpawnTemplate(Animals[i], {at.x, kCopyHeight, at.z}, engine::identityQuat());
        PetFunction* pet = copy ? copy->getComponent<PetFunction>() : nullptr;
        if (!pet) continue;
        // Has to come before the activeSelf test below, since this call is what switches off a
        // copy of a kind already present.
        CheckThereIsPetOnLevel(*pet);
        // A copy switched off for its kind stays out of the game: it neither wanders nor can be put to work.
        if (!copy->activeSelf()) continue;
        // Tests saleAll as the new copy has it, before the line below clears it; swapping the two
        // would send every copy through SetPetToSafari.
        if (!pet->saleAll) pet->SetPetToSafari();
        pet->_isBlock = false;
        pet->saleAll = false;
        pet->_inSafari = true;
        if (pet->_jaula) pet->_jaula->setActive(false);
        // Until one is put to work the player cannot free a copy again, and fragments and the sale area ignore it.
        if (engine::Collider* collider = pet->collider()) collider->setEnabled(false);
    }
}

void SafariManager::CheckThereIsPetOnLevel(PetFunction& petToInstantiate) {
    std::vector<PetFunction*> animals = world().findAll<PetFunction>();
    for (PetFunction* animal : animals) {
        // The list can contain the copy itself, so it is told apart by address; otherwise it would
        // match its own kind and be switched off.
        if (animals.size() >= 2 && animal != &petToInstantiate &&
            animal->_selectMyPetType == petToInstantiate._selectMyPetType) {
            petToInstantiate.gameObject().setActive(false);
            return;
        }
        if (petToInstantiate._jaula) petToInstantiate._jaula->setActive(false);
    }
}

void SafariManager::AddAnimalSafari(const PetFunction& newPet) {
    bool changed = false;
    // Every template of the kind is marked, not just the first, and the double bound keeps the
    // index inside the shorter list.
    for (std::size_t i = 0; i < Animals.size() && i < AnimalsCollected.size(); ++i) {
        if (TemplateKind(Animals[i]) != newPet._selectMyPetType) continue;
        AnimalsCollected[i] = true;
        changed = true;
    }
    // A kind that no template has leaves the stored list untouched.
    if (changed) DataManager::SaveData(SaveKeys::AnimalsCollected, AnimalsCollected);
}

engine::Transform* SafariManager::GetARandomPosition(const engine::Transform& petTransform) {
    if (_pointsToWalk.empty()) return nullptr;
    // The pick is used directly as an index, so the upper bound must be exclusive: 5 waypoints
    // give 0 to 4.
    int pick = engine::Random::range(0, static_cast<int>(_pointsToWalk.size()));
    engine::Transform* point = _pointsToWalk[static_cast<std::size_t>(pick)].get();
    if (!point) return nullptr;
    engine::Vec3 p = point->position();
    // This moves the shared waypoint itself, not a copy, so the height stays until another call
    // changes it. Matching the pet's height keeps its target level with it.
    point->setPosition({p.x, petTransform.position().y, p.z});
    return point;
}

void SafariManager::GetUIConstrain() {
    auto flags = Flags();
    auto entries = Entries();
    for (int i = 0; i < kMyTypeCount; ++i)
        if (engine::GameObject* entry = entries[i]->get()) entry->setActive(*flags[i]);
}

}  // namespace game
