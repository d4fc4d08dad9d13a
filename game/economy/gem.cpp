/*
 * Takes a dropped gem from first touch to its place in the gem bag. The trigger callback only
 * records the touched bag as the target, here and in the movement component; the update then
 * compares distances each frame and does the whole arrival in one pass. That pass spawns the
 * token, hands it to the bag, counts the gem and gives the gem up.
 */
#include "game/economy/gem.h"

#include <glm/geometric.hpp>

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "game/core/spawn_template.h"
#include "game/economy/economy_manager.h"
#include "game/economy/gem_counters.h"
#include "game/economy/price_rule.h"
#include "game/economy/type_gem.h"
#include "game/economy/ui_manager.h"
#include "game/guidance/tutorial.h"
#include "game/resources/gem_bag.h"
#include "game/resources/tile_frag_movement.h"
#include "game/world/level_system.h"

namespace game {

void describe(engine::EnumType<MyGemType>& type) {
    type.value("Topazio", MyGemType::Topazio);
    type.value("Esmeralda", MyGemType::Esmeralda);
    type.value("Rubi", MyGemType::Rubi);
    type.value("Diamante", MyGemType::Diamante);
}

void Gem::describe(engine::ComponentType<Gem>& type) {
    STACKMINE_FIELD(type, _price);
    STACKMINE_FIELD(type, gemToStore);
    STACKMINE_FIELD(type, _renderer);
    STACKMINE_FIELD(type, SelectmyGemType);
    type.validate([](const Gem& g, engine::ValidationContext& v) {
        if (!g.gemToStore) v.error("gemToStore", "needs the token template the gem bag keeps");
        if (!g._renderer) v.error("_renderer", "needs the gem's renderer (its material goes to the token)");
        CheckPrice(v, "_price", g._price);
    });
}

TileFragMovement* Gem::movement() const { return _tfMovement.get(); }

// Fetched at creation: the pool hops a gem the moment it hands it out, before its first frame.
void Gem::onCreate() { _tfMovement = gameObject().getComponent<TileFragMovement>(); }

void Gem::onTriggerEnter(engine::Collider& other) {
    auto* bag = other.gameObject().getComponent<GemBag>();
    if (!bag) return;
    Tutorial::AnnounceGemStore();
    _playerTransform = &bag->transform();
    if (_tfMovement) _tfMovement->_playerPosition = &bag->transform();
}

void Gem::onUpdate() {
    engine::Transform* target = _playerTransform.get();
    if (!target) return;
    // Strict test: a gem exactly at the arrival distance waits another frame, one 0.19 away has
    // arrived.
    if (glm::distance(transform().position(), target->position()) >= kArrivalDistance) return;
    engine::GameObject* token = SpawnTemplate(gemToStore, transform().position(), engine::Quat(1.f, 0.f, 0.f, 0.f));
    engine::Material* material = _renderer ? _renderer->material() : nullptr;
    TypeGem* typeGem = token ? token->getComponent<TypeGem>() : nullptr;
    if (auto* bag = target->gameObject().getComponent<GemBag>()) {
        bag->AddGem(token, _price, material);
    } else if (token) {
        world().destroy(*token);  // a flight target without a bag keeps no token
    }
    // Keeps one arrival from being counted twice; onEnable clears the flag for the pooled gem's
    // next use.
    if (!GemCollected) {
        GemCollected = true;
        AddGemInEconomy(typeGem);
    }
    // Giving the gem up comes last, since the steps above still read its position, price, material
    // and kind.
    if (_killAction) {
        _killAction(*this);
    } else {
        world().destroy(gameObject());  // not from a pool: nobody to hand it back to
    }
}

void Gem::AddGemInEconomy(TypeGem* _typeGem) {
    auto kind = static_cast<std::int32_t>(SelectmyGemType);
    // Without an economy, or with a kind outside 0..3, no counter moves and the token keeps its
    // template's kind, yet the HUD and the save are still called.
    if (EconomyManager* economy = EconomyManager::Instance.get())
        if (std::int32_t* counter = GemCounter(*economy, kind)) {
            *counter += 1;
            // The cast relies on both enums using the same numbers: a Rubi gem, 2, raises the ruby
            // counter and makes the token a Rubi, so its sale lowers that same counter.
            if (_typeGem) _typeGem->SelectmyGemType = static_cast<TypeGem::MyGemType>(kind);
        }
    if (UIManager::Instance) UIManager::Instance->CheckGems();
    if (LevelSystem::Instance) LevelSystem::Instance->SaveData();
}

}  // namespace game
