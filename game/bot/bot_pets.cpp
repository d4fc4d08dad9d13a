// The autoplay bot and the animals (AutoplayBot members; the rest of the bot is in autoplay_bot.cpp).
#include "game/bot/bot_pets.h"

#include <algorithm>

#include "engine/object/world.h"
#include "game/bot/autoplay_bot.h"
#include "game/resources/fragment_sell.h"

namespace {

using engine::Vec2;

// What a player knows an animal by: a root tagged Pet, its cage while caged, the fragments on its back.
constexpr const char* kPetTag = "Pet";
constexpr const char* kCage = "Cage";
constexpr const char* kBagPoint = "BagPoint";
constexpr double kGiveUpFreeing = 40.0;  // seconds to reach the cage

Vec2 flat(engine::Vec3 v) { return {v.x, v.z}; }

bool caged(const engine::GameObject& animal) {
    engine::Transform* cage = animal.transform().find(kCage);
    return cage && cage->gameObject().activeSelf();
}

engine::GameObject* cagedAnimal(engine::World& world) {
    for (engine::GameObject* root : world.roots())
        if (root->activeInHierarchy() && root->compareTag(kPetTag) && caged(*root)) return root;
    return nullptr;
}

}  // namespace

void AutoplayBot::petsNewLevel() {
    pets_.freeing = pets_.gaveUp = false;
    pets_.target = nullptr;
    pets_.carried.clear();  // what the last scene's animals carried went with it, unsold
    if (engine::GameObject* animal = cagedAnimal(world_)) say("animal: a " + animal->name() + " in a cage");
}

bool AutoplayBot::freeAnimal(const SceneView& view) {
    PetPlay& pp = pets_;
    if (!pp.freeing) {
        bool free = goal_ == Goal::None || (goal_ == Goal::Tower && phase_ == TowerPhase::Approach);
        if (!free || pp.gaveUp || view.gateShown) return false;
        engine::GameObject* animal = cagedAnimal(world_);
        if (!animal) return false;
        pp.freeing = true;
        pp.freeingSince = now_;
        pp.target = animal;
        goal_ = Goal::None;
        say("going to free the " + animal->name());
    }
    engine::GameObject* animal = pp.target.get();
    if (!animal || !caged(*animal)) {
        pp.freeing = false;
        if (animal) {
            pp.freed += 1;
            say("freed the " + animal->name());
            progress();
        }
        return false;
    }
    if (now_ - pp.freeingSince > kGiveUpFreeing) {
        pp.freeing = false;
        pp.gaveUp = true;
        say("gave up freeing the " + animal->name());
        return false;
    }
    walkTo(view, flat(animal->transform().position()), 0.3f);
    return true;
}

void AutoplayBot::watchPetSales() {
    PetPlay& pp = pets_;
    for (engine::GameObject* root : world_.roots()) {
        if (!root->activeInHierarchy() || !root->compareTag(kPetTag)) continue;
        engine::Transform* bag = root->transform().find(kBagPoint);
        if (!bag) continue;
        for (engine::Transform* item : bag->children())
            if (auto* sell = item->gameObject().getComponent<FragmentSell>())
                pp.carried.try_emplace(&item->gameObject(), &item->gameObject(), sell->ReturnValue());
    }
    // A fragment that left an animal's bag and is gone has been sold at the money area.
    for (auto it = pp.carried.begin(); it != pp.carried.end();) {
        if (it->second.first) {
            ++it;
            continue;
        }
        pp.fragmentsSold += 1;
        pp.moneyFromSales += it->second.second;
        it = pp.carried.erase(it);
    }
}

std::string AutoplayBot::petsSummary() const {
    return "autoplay: animals: " + std::to_string(pets_.freed) + " freed, " + std::to_string(pets_.fragmentsSold) +
           " fragment(s) sold by the pet at work for " + std::to_string(pets_.moneyFromSales) + " money";
}
