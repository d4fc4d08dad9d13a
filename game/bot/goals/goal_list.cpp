/*
 * Builds the bot's set of goals by calling one maker per goal in a fixed order and handing the new
 * objects to the caller, who owns them.
 */
#include "game/bot/goals/goal_list.h"

namespace game {

// Each maker is defined in the goal's own file.
std::unique_ptr<Goal> followTutorial();
std::unique_ptr<Goal> walkToGate();
std::unique_ptr<Goal> hireHelper();
std::unique_ptr<Goal> freeAnimal();
std::unique_ptr<Goal> visitSafari();
std::unique_ptr<Goal> collectDrops();
std::unique_ptr<Goal> sell();
std::unique_ptr<Goal> gemShop();
std::unique_ptr<Goal> buyUpgrades();
std::unique_ptr<Goal> fetchBombs();
std::unique_ptr<Goal> fetchPickup();
std::unique_ptr<Goal> mineTower();

std::vector<std::unique_ptr<Goal>> autoplayGoals() {
    using Maker = std::unique_ptr<Goal> (*)();
    // Position here is position in the returned vector, and so settles ties between goals. A maker
    // declared above but missing from this table still compiles, yet its goal is never created.
    static constexpr Maker kGoals[] = {
        followTutorial, walkToGate, hireHelper, freeAnimal, visitSafari, collectDrops,
        sell,           gemShop,    buyUpgrades, fetchBombs, fetchPickup, mineTower,
    };
    std::vector<std::unique_ptr<Goal>> goals;
    for (Maker make : kGoals) goals.push_back(make());
    return goals;
}

}  // namespace game
