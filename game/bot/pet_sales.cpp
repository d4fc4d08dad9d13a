#include "game/bot/pet_sales.h"

#include <algorithm>
#include <vector>

#include "game/bot/reporter.h"
#include "game/bot/run_tally.h"

namespace game {

void PetSales::newLevel() {
    carried_.clear();
    coins_.clear();
    petCoins_.clear();
}

void PetSales::notice(BotContext& c) {
    const SceneView& view = c.view;
    std::vector<const EconomyView::Coin*> newCoins;
    for (const EconomyView::Coin& coin : view.economy.coins)
        if (coins_.try_emplace(coin.object.get(), coin.object).second) newCoins.push_back(&coin);
    for (const AnimalView& animal : view.animals.animals)
        for (const auto& item : animal.carried) carried_.try_emplace(item.get(), item);
    // A fragment that left an animal's bag and is gone has been sold at the money area, where a coin for it
    // appeared just now.
    for (auto it = carried_.begin(); it != carried_.end();) {
        if (it->second) {
            ++it;
            continue;
        }
        c.tally.petFragmentsSold += 1;
        c.tally.petLevelSold += 1;
        if (!newCoins.empty()) {
            petCoins_.try_emplace(newCoins.back()->object.get(), newCoins.back()->object);
            newCoins.pop_back();
        }
        it = carried_.erase(it);
    }
    // A coin that is gone was picked up: the counter rose by its money in the same frame.
    int coinsGone = 0, petCoinsGone = 0;
    for (auto it = coins_.begin(); it != coins_.end();) {
        const bool gone = std::none_of(view.economy.coins.begin(), view.economy.coins.end(),
                                       [&](const EconomyView::Coin& coin) { return coin.object.get() == it->first; });
        if (!gone) {
            ++it;
            continue;
        }
        coinsGone += 1;
        petCoinsGone += static_cast<int>(petCoins_.erase(it->first));
        it = coins_.erase(it);
    }
    const bool gemSold = view.gemsShown < c.previous.gemsShown;
    const int rise = view.money >= 0 && c.previous.money >= 0 ? view.money - c.previous.money : 0;
    if (rise <= 0 || gemSold || petCoinsGone == 0) return;
    const int perCoin = rise / coinsGone;
    for (int i = 0; i < petCoinsGone; ++i) {
        c.tally.petMoney += perCoin;
        c.report.say("picked up a coin of the pet's sale: +" + std::to_string(perCoin));
    }
}

}  // namespace game
