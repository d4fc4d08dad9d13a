// A small mining scene for the bombing tests: stacks of one-unit tiles with colliders on the tile layer (each a
// TileStates and a CheckUpTiles under a Tower), the level's managers, and helpers to place trigger balls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "game/economy/upgrade_manager.h"
#include "game/world/check_up_tiles.h"
#include "game/world/get_towers.h"
#include "game/world/level_manager.h"
#include "game/world/tile_states.h"
#include "game/world/tower.h"

namespace game {

namespace game_test {

inline constexpr int kTileLayer = 3;  // "Tile" in the project settings
inline constexpr float kFrame = 0.02f;  // one physics step per frame

inline engine::LayerMask tileMask() { return engine::LayerMask::of(kTileLayer); }

/// A tower of tiles at (x, 0, z), bottom first: tile i is a unit box centred at height i + 0.5.
inline Tower* buildStack(engine::World& w, const std::string& name, engine::Vec3 at, const std::vector<int>& durability,
                         bool finalBlocks = false, engine::Transform* parent = nullptr) {
    engine::GameObject* root = w.createObject(name, parent);
    root->transform().setPosition(at);
    auto* tower = root->addComponent<Tower>();
    for (std::size_t i = 0; i < durability.size(); ++i) {
        engine::GameObject* tile = w.createObject(name + "/tile" + std::to_string(i), &root->transform());
        tile->setLayer(kTileLayer);
        tile->transform().setLocalPosition({0.f, static_cast<float>(i) + 0.5f, 0.f});
        tile->addComponent<engine::BoxCollider>();
        auto* states = tile->addComponent<TileStates>();
        states->setDurability(durability[i]);
        states->IsFinalBlock = finalBlocks;
        tile->addComponent<CheckUpTiles>()->_layer = tileMask();
    }
    return tower;
}

/// The managers a breaking tile reports to (no registered towers: the level only counts), with bomb power `power`.
inline UpgradeManager* buildManagers(engine::World& w, std::vector<int> power = {4}, std::vector<int> bag = {5}) {
    engine::GameObject* managers = w.createObject("LevelManagers");
    auto* upgrades = managers->addComponent<UpgradeManager>();
    upgrades->setValueLists(std::move(power), std::move(bag), {1});
    managers->addComponent<LevelManager>();
    return upgrades;
}

inline TileStates& tileOf(Tower& tower, int i) { return *tower.Tiles.at(static_cast<std::size_t>(i)); }

/// A trigger ball of `radius` carrying T, at `at`.
template <class T>
T* makeTriggerBall(engine::World& w, const std::string& name, engine::Vec3 at, float radius) {
    engine::GameObject* g = w.createObject(name);
    g->transform().setPosition(at);
    auto* sphere = g->addComponent<engine::SphereCollider>();
    sphere->setRadius(radius);
    sphere->setIsTrigger(true);
    return g->addComponent<T>();
}

}  // namespace game_test

}  // namespace game
