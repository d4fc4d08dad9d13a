#include "game/resources/fragment_sell.h"

#include <glm/geometric.hpp>

#include "engine/audio/vibration.h"
#include "engine/data/registry.h"
#include "engine/object/math.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/time/clock.h"
#include "game/core/data_manager.h"
#include "game/economy/economy_manager.h"
#include "game/economy/type_gem.h"
#include "game/resources/money_area.h"
#include "game/resources/sale_gem.h"
#include "game/world/level_system.h"

namespace game {

void FragmentSell::describe(engine::ComponentType<FragmentSell>& type) {
    STACKMINE_FIELD(type, _velocityToGoPoint);
    STACKMINE_FIELD(type, _renderer);
    STACKMINE_FIELD(type, _myPrice);
    STACKMINE_FIELD(type, _pointToGo);
}

void FragmentSell::SetMyMaterial(engine::Ref<engine::Material> _mat) {
    if (_renderer && _mat) _renderer->setMaterial(_mat);
}

void FragmentSell::onUpdate() {
    engine::Transform* point = _pointToGo.get();
    if (!point || gameObject().destroyRequested()) return;
    engine::Vec3 goal = point->position();
    // Each frame covers a share of what is left, 0.02 of it at rate 1 and a frame of 0.02 s. The
    // item therefore slows down as it nears the goal, and the distance test below ends the glide.
    engine::Vec3 at = engine::slerpVectors(transform().position(), goal,
                                           engine::clamp01(_velocityToGoPoint * engine::Time::deltaTime()));
    transform().setPosition(at);
    if (glm::distance(at, goal) < kArrivalDistance) SellAtSalePoint();
}

void FragmentSell::SellAtSalePoint() {
    _pointToGo = nullptr;
    // Gem tokens are sold only at the gem sale point; one that stops short waits where it is.
    if (gameObject().getComponent<TypeGem>()) return;
    MoneyArea* nearest = nullptr;
    float best = 0.f;
    for (MoneyArea* area : world().findAll<MoneyArea>()) {
        float d = glm::distance(area->transform().position(), transform().position());
        if (!nearest || d < best) nearest = area, best = d;
    }
    if (!nearest) return;
    nearest->SpawnMoney(_myPrice, saleSource_);
    world().destroy(gameObject());
}

void FragmentSell::onTriggerEnter(engine::Collider& other) {
    // Only an item on its way to a sale point is sold; one still stacked in a bag may pass an area.
    if (!_pointToGo || gameObject().destroyRequested()) return;
    if (auto* area = other.gameObject().getComponent<MoneyArea>()) {
        world().service<engine::Vibration>().heavyClick();
        area->SpawnMoney(_myPrice, saleSource_);
        world().destroy(gameObject());
        return;
    }
    if (other.gameObject().getComponent<SaleGem>()) {
        world().service<engine::Vibration>().heavyClick();
        // The gem given up, the money and the full save are one commit.
        Orvel::Utilities::SaveTransaction together;
        if (auto* gem = gameObject().getComponent<TypeGem>()) gem->LostGemInEconomy();
        if (EconomyManager* economy = EconomyManager::Instance.get()) economy->Earn(_myPrice, MoneySource::GemSale, transform().position());
        if (LevelSystem::Instance) LevelSystem::Instance->SaveData();
        world().destroy(gameObject());
    }
}

}  // namespace game
