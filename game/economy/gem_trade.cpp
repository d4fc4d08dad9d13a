#include "game/economy/gem_trade.h"

#include <algorithm>
#include <limits>

#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/time/clock.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/economy/economy_manager.h"
#include "game/economy/ui_manager.h"
#include "game/player/player.h"
#include "game/resources/gem_bag.h"
#include "game/world/level_system.h"

namespace game {

using Orvel::Utilities::DataManager;

void GemTrade::describe(engine::ComponentType<GemTrade>& type) {
    STACKMINE_FIELD(type, _myPriceToUnlock);
    STACKMINE_FIELD(type, _coinPerTime);
    STACKMINE_FIELD(type, _timeBetweenDiscount);
    STACKMINE_FIELD(type, _myPSellPoint);
    STACKMINE_FIELD(type, TimeRate);
    STACKMINE_FIELD(type, _valueTxt);
    STACKMINE_FIELD(type, _progressBar);
    STACKMINE_FIELD(type, CanvasGemShop);
    STACKMINE_FIELD(type, Arrow);
    type.method("PlaySound", &GemTrade::PlaySound);
    type.validate([](const GemTrade& t, engine::ValidationContext& v) {
        // A price of 0 would fill the bar by dividing by it; a portion of 0 or less would never unlock or pay out.
        if (t._myPriceToUnlock <= 0) v.error("_myPriceToUnlock", "must be positive");
        if (t._coinPerTime <= 0) v.error("_coinPerTime", "must be positive");
        if (!(t._timeBetweenDiscount >= 0.f)) v.error("_timeBetweenDiscount", "must not be negative");
        if (!(t.TimeRate >= 0.f)) v.error("TimeRate", "must not be negative");
        if (!t._myPSellPoint) v.error("_myPSellPoint", "is missing: gem tokens would have nowhere to go");
    });
}

bool GemTrade::SaleGemUnlocked() {
    if (LevelSystem* system = LevelSystem::Instance.get()) return system->_saleGemUnlock;
    return DataManager::LoadData<bool>(SaveKeys::SaleGemDesbloqueada);
}

void GemTrade::PlaySound() {
    if (engine::AudioSource* source = _audioSource.get(); source && !source->isPlaying()) source->Play();
}

void GemTrade::onStart() {
    _audioSource = gameObject().getComponent<engine::AudioSource>();
    _amountDeposited = DataManager::LoadInRange(SaveKeys::GemDeposit, 0, std::numeric_limits<std::int32_t>::max());
    ShowMissing();
    if (SaleGemUnlocked() && CanvasGemShop) CanvasGemShop->setActive(false);
    SetFillAmountInProgressBar();
}

void GemTrade::ShowMissing() {
    if (_valueTxt) _valueTxt->setText(FormatD2(static_cast<std::int64_t>(_myPriceToUnlock) - _amountDeposited));
}

void GemTrade::SetFillAmountInProgressBar() {
    if (!_progressBar) return;
    _progressBar->fillAmount =
        _myPriceToUnlock > 0 ? static_cast<float>(_amountDeposited) / static_cast<float>(_myPriceToUnlock) : 1.f;
}

void GemTrade::onTriggerEnter(engine::Collider& other) {
    // The collider's own object: items stacked on the miner's back move with the miner's body but are not the bag.
    auto* bag = other.gameObject().getComponent<GemBag>();
    if (!bag) return;
    Timer = 0.f;
    CountGems = bag->CountGems();
    if (Arrow) Arrow->setActive(false);
}

void GemTrade::onTriggerStay(engine::Collider& other) {
    engine::GameObject& who = other.gameObject();
    const float step = engine::Time::deltaTime();
    if (who.getComponent<Player>() && !SaleGemUnlocked()) {
        _timerAux += step;
        EconomyManager* economy = EconomyManager::Instance.get();
        // Short money only delays the deposit: the timer keeps growing and the next step with enough pays.
        if (_timerAux > _timeBetweenDiscount && economy && economy->CanAfford(_coinPerTime)) {
            _timerAux = 0.f;
            Deposit();
        }
    }
    // Read again after the deposits: the step that unlocks the shop may already send a token.
    if (auto* bag = who.getComponent<GemBag>(); bag && SaleGemUnlocked()) {
        Timer += step;
        if (Timer > TimeRate && CountGems >= 1) {
            Timer = 0.f;
            CountGems -= 1;
            bag->RemoveGems(_myPSellPoint);
        }
    }
}

void GemTrade::Deposit() {
    EconomyManager& economy = *EconomyManager::Instance;
    // The money paid, the deposit and the unlock are one commit: a game killed in between neither loses the money
    // nor gets it back.
    Orvel::Utilities::SaveTransaction together;
    if (!economy.Spend(_coinPerTime, MoneySource::GemShopDeposit, transform().position())) return;
    _amountDeposited = static_cast<std::int32_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(_amountDeposited) + _coinPerTime, std::numeric_limits<std::int32_t>::max()));
    DataManager::SaveData(SaveKeys::GemDeposit, _amountDeposited);
    ShowMissing();
    SetFillAmountInProgressBar();
    if (_amountDeposited < _myPriceToUnlock) return;
    if (LevelSystem* system = LevelSystem::Instance.get()) {
        system->_saleGemUnlock = true;
        system->SaveData();
    } else {
        DataManager::SaveData(SaveKeys::SaleGemDesbloqueada, true);
    }
    if (CanvasGemShop) CanvasGemShop->setActive(false);
    OnUnlocked.announce(*this);
}

}  // namespace game
