// Builds a small level scene in code: a tower registry with ordinary towers of given heights, a final tower of
// final blocks, a switched-off gate, and the scene's managers. Also breaks tiles the way a tile does when its
// durability is used up.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/world.h"
#include "game/economy/economy_manager.h"
#include "game/economy/upgrade_manager.h"
#include "game/world/get_towers.h"
#include "game/world/level_manager.h"
#include "game/world/tile_states.h"
#include "game/world/tower.h"

namespace game {

namespace game_test {

struct LevelLayout {
    std::string saveName = "Level0Towers";
    std::vector<int> towerHeights{5};
    int finalTiles = 2;
    std::vector<int> bombPower{1, 2, 3};
    std::vector<int> bagSpace{5, 6, 7};
    std::vector<int> beltLength{1, 2};
    std::vector<int> prices{10, 20, 30};
};

inline Tower* buildTower(engine::World& w, const std::string& name, engine::Transform* parent, int tiles,
                         bool finalBlocks) {
    engine::GameObject* root = w.createObject(name, parent);
    auto* tower = root->addComponent<Tower>();
    for (int i = 0; i < tiles; ++i) {
        engine::GameObject* tile = w.createObject(name + "/tile" + std::to_string(i), &root->transform());
        tile->transform().setLocalPosition({0.f, static_cast<float>(i), 0.f});
        auto* state = tile->addComponent<TileStates>();
        state->IsFinalBlock = finalBlocks;
        state->setDurability(1);
    }
    return tower;
}

/// Builds the level into `w` (call inside a load or a World::Batch so every piece is created together).
inline void buildLevel(engine::World& w, const LevelLayout& layout) {
    engine::GameObject* towersRoot = w.createObject("Towers");
    auto* registry = towersRoot->addComponent<GetTowers>();
    registry->setSaveName(layout.saveName);
    for (std::size_t i = 0; i < layout.towerHeights.size(); ++i)
        buildTower(w, "tower" + std::to_string(i), &towersRoot->transform(), layout.towerHeights[i], false);
    Tower* finalTower = buildTower(w, "final", nullptr, layout.finalTiles, true);
    engine::GameObject* gate = w.createObject("Gate");
    gate->setActive(false);

    engine::GameObject* managers = w.createObject("LevelManagers");
    managers->addComponent<EconomyManager>();
    auto* upgrades = managers->addComponent<UpgradeManager>();
    upgrades->setValueLists(layout.bombPower, layout.bagSpace, layout.beltLength);
    upgrades->_upgradesPrices = layout.prices;
    auto* level = managers->addComponent<LevelManager>();
    level->_towers = registry;
    level->_finalTower = finalTower;
    level->ChangeLevel = gate;
}

/// The top tile still standing of `tower`, or nullptr.
inline TileStates* topTile(Tower& tower) {
    if (tower.AmountTile < 0) return nullptr;
    return tower.Tiles[static_cast<std::size_t>(tower.AmountTile)].get();
}

/// Hits the tower's top tile hard enough to break it (the tile is gone at the end of the frame). Use it as
/// ASSERT_TRUE(breakTop(tower)): a tile that is missing or did not break ends the test there.
[[nodiscard]] inline testing::AssertionResult breakTop(Tower& tower) {
    TileStates* tile = topTile(tower);
    if (!tile) return testing::AssertionFailure() << tower.gameObject().name() << " has no tile left";
    tile->LostDurability(tile->ReturnAtualDurability());
    if (!tile->broken()) return testing::AssertionFailure() << tile->gameObject().name() << " did not break";
    return testing::AssertionSuccess();
}

inline std::vector<bool> tilesOn(const Tower& tower) {
    std::vector<bool> on;
    for (auto& tile : tower.Tiles) on.push_back(tile && tile->gameObject().activeSelf());
    return on;
}

}  // namespace game_test

}  // namespace game
