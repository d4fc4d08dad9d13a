/*
 * Decides where a hired helper goes: to the nearest tile while it has bombs, to the factory once
 * the bag has been empty for a while. onUpdate() makes the choice and HelperMovement gets the
 * order. The hire is a saved flag that a level change takes back, and while it is locked the
 * helper only reacts to the player by showing or hiding its panel.
 */
#include "game/companions/helper_function.h"

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/time/clock.h"
#include "game/companions/helper_movement.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/economy/ui_manager.h"
#include "game/player/player.h"
#include "game/resources/bomb_bag.h"
#include "game/world/level_manager.h"

namespace game {

using Orvel::Utilities::DataManager;

void HelperFunction::describe(engine::ComponentType<HelperFunction>& type) {
    STACKMINE_FIELD(type, radiusOfSphereCollider);
    STACKMINE_FIELD(type, _layerMask);
    type.validate([](const HelperFunction& h, engine::ValidationContext& v) {
        if (!(h.radiusOfSphereCollider > 0.f)) v.error("radiusOfSphereCollider", "must be positive");
        if (h._layerMask == engine::LayerMask::none()) v.error("_layerMask", "needs the tile layers");
    });
}

// Paired with onDisable(), so a disabled helper does not get the level change.
void HelperFunction::onEnable() {
    levelChanged_ = LevelManager::OnLevelChanged.subscribe(*this, [this] { ResetHelper(); });
}

void HelperFunction::onDisable() {
    LevelManager::OnLevelChanged.unsubscribe(levelChanged_);
    levelChanged_ = 0;
}

void HelperFunction::onStart() {
    _bombBag = gameObject().getComponent<BombBag>();
    _helperMove = gameObject().getComponent<HelperMovement>();
    // No key yet means a fresh game: the helper starts locked.
    _isBlock = DataManager::HasData(SaveKeys::NpcIsHired) ? DataManager::LoadData<bool>(SaveKeys::NpcIsHired) : true;
}

void HelperFunction::ActiveHelper() {
    _isBlock = false;
    DataManager::SaveData(SaveKeys::NpcIsHired, _isBlock);
}

// The lock is saved as well, so a hire from the last level does not come back when the game is
// loaded.
void HelperFunction::ResetHelper() {
    _isBlock = true;
    DataManager::SaveData(SaveKeys::NpcIsHired, _isBlock);
}

void HelperFunction::onUpdate() {
    if (_isBlock) return;
    // A missing bag counts as empty.
    std::int32_t bombs = _bombBag ? _bombBag->Count : 0;
    // canGoToFabric allows one trip per emptied bag: sending the helper clears it, and only a tile
    // search with bombs in the bag sets it again.
    if (bombs == 0 && canGoToFabric) {
        timer += engine::Time::deltaTime();
        if (timer > kFactoryDelay) {
            timer = 0.f;
            // Set ahead of the refill: the first update that finds bombs again searches for a tile
            // even if the old one is still set.
            canMove = true;
            canGoToFabric = false;
            if (_helperMove) _helperMove->MoveToFabric();
        }
    }
    if (bombs == 0) return;
    // While no tile is found the search repeats every frame; once there is one, it waits for
    // canMove, which a finished throw sets.
    if (canMove || !tile) {
        GetProxTile();
        canGoToFabric = true;
        canMove = false;
    }
}

// Compares straight-line distances from the helper to the tiles' transforms, height included. At
// distances 3, 2 and 2 the second is kept.
void HelperFunction::GetProxTile() {
    engine::Vec3 at = transform().position();
    engine::Transform* nearest = nullptr;
    float best = 0.f;
    for (engine::Collider* collider : engine::Physics::overlapSphere(at, radiusOfSphereCollider, _layerMask)) {
        engine::Transform& candidate = collider->transform();
        float d = glm::length(candidate.position() - at);
        // Strictly nearer only: among equals the first found is kept.
        if (!nearest || d < best) {
            nearest = &candidate;
            best = d;
        }
    }
    tile = nearest;
    // With nothing in range tile becomes empty and no new walking order is given.
    if (nearest && _helperMove) _helperMove->ToTile(tile);
}

// Only a locked helper offers its panel, and only to a collider whose own object carries Player.
void HelperFunction::onTriggerEnter(engine::Collider& other) {
    if (_isBlock && other.gameObject().getComponent<Player>() && UIManager::Instance)
        UIManager::Instance->ActiveUIHelper();
}

void HelperFunction::onTriggerExit(engine::Collider& other) {
    if (_isBlock && other.gameObject().getComponent<Player>() && UIManager::Instance)
        UIManager::Instance->DesactiveUIHelper();
}

}  // namespace game
