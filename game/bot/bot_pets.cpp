// The autoplay bot and the animals (AutoplayBot members; the rest of the bot is in autoplay_bot.cpp).
#include "game/bot/bot_pets.h"

#include <algorithm>
#include <vector>

#include "engine/object/world.h"
#include "game/bot/autoplay_bot.h"
#include "game/resources/fragment_sell.h"

namespace {

using engine::Vec2;

// What a player knows an animal by: a root tagged Pet, its cage while caged, the fragments on its back.
constexpr const char* kPetTag = "Pet";
constexpr const char* kCage = "Cage";
constexpr const char* kBagPoint = "BagPoint";
constexpr const char* kCoinTag = "Coin";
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
    if (!pets_.levelScene.empty())
        say("the pet at work sold " + std::to_string(pets_.levelSold) + " fragment(s) in " + pets_.levelScene);
    pets_.levelScene = scene_;
    pets_.levelSold = 0;
    pets_.freeing = pets_.gaveUp = false;
    pets_.target = nullptr;
    // What the last scene's animals carried and its coins went with it, unsold and not picked up.
    pets_.carried.clear();
    pets_.coins.clear();
    pets_.petCoins.clear();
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
    std::vector<engine::GameObject*> newCoins;
    for (engine::GameObject* root : world_.roots()) {
        if (!root->activeInHierarchy()) continue;
        if (root->compareTag(kCoinTag) && pp.coins.try_emplace(root, root).second) newCoins.push_back(root);
        if (!root->compareTag(kPetTag)) continue;
        engine::Transform* bag = root->transform().find(kBagPoint);
        if (!bag) continue;
        for (engine::Transform* item : bag->children())
            if (auto* sell = item->gameObject().getComponent<FragmentSell>())
                pp.carried.try_emplace(&item->gameObject(), &item->gameObject(), sell->ReturnValue());
    }
    // A fragment that left an animal's bag and is gone has been sold at the money area, where a coin of its
    // value appeared just now.
    for (auto it = pp.carried.begin(); it != pp.carried.end();) {
        if (it->second.first) {
            ++it;
            continue;
        }
        pp.fragmentsSold += 1;
        pp.levelSold += 1;
        pp.moneyFromSales += it->second.second;
        if (!newCoins.empty()) {
            pp.petCoins.try_emplace(newCoins.back(), newCoins.back(), it->second.second);
            newCoins.pop_back();
        }
        it = pp.carried.erase(it);
    }
    // A coin that is gone was picked up: its money is the player's.
    for (auto it = pp.petCoins.begin(); it != pp.petCoins.end();) {
        if (it->second.first) {
            ++it;
            continue;
        }
        pp.moneyCredited += it->second.second;
        say("picked up a coin of the pet's sale: +" + std::to_string(it->second.second));
        it = pp.petCoins.erase(it);
    }
    std::erase_if(pp.coins, [](const auto& entry) { return !entry.second; });
}

bool AutoplayBot::leftForPet(engine::Vec3 at, engine::Vec3 playerPosition) const {
    float mine = glm::length(flat(at) - flat(playerPosition));
    for (engine::GameObject* root : world_.roots())
        if (root->activeInHierarchy() && root->compareTag(kPetTag) && !caged(*root) &&
            glm::length(flat(at) - flat(root->transform().position())) < mine)
            return true;
    return false;
}

std::string AutoplayBot::petsSummary() const {
    return "autoplay: animals: " + std::to_string(pets_.freed) + " freed, " + std::to_string(pets_.fragmentsSold) +
           " fragment(s) sold by the pet at work for " + std::to_string(pets_.moneyFromSales) + " money, " +
           std::to_string(pets_.moneyCredited) + " of it picked up";
}
