/*
 * Runs the repeating throw as a coroutine that CheckTile drives: it calls StartAtack each frame it
 * sees a stack, and ResetAtack records the target there and in Projectil before starting
 * AtackCycle. canStartAtack is shared between them and decides whether a changed target may
 * interrupt.
 */
#include "game/player/automatic_atack.h"

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/time/clock.h"
#include "game/economy/upgrade_manager.h"
#include "game/player/check_tile.h"
#include "game/player/player.h"
#include "game/player/projectil.h"
#include "game/resources/bomb_bag.h"

namespace game {

void AutomaticAtack::describe(engine::ComponentType<AutomaticAtack>& type) {
    STACKMINE_FIELD(type, rateAutomaticAtack);
    STACKMINE_FIELD(type, _audioSourceSFX);
    STACKMINE_FIELD(type, _clipCollect);
    STACKMINE_FIELD(type, _animator);
    STACKMINE_FIELD(type, BombTemp);
    STACKMINE_FIELD(type, PowerUpBomb);
    STACKMINE_FIELD(type, _getAPowerUp);
    STACKMINE_FIELD(type, _powerUpTime);
    STACKMINE_FIELD(type, _pUpUseTimer);
    type.validate([](const AutomaticAtack& a, engine::ValidationContext& v) {
        // Written as a negated comparison so that NaN is rejected too; the cycle waits for the
        // rate minus kThrowLead, which has to stay positive.
        if (!(a.rateAutomaticAtack > kThrowLead)) v.error("rateAutomaticAtack", "must be above 0.2 seconds");
        if (!a.BombTemp) v.error("BombTemp", "needs the bomb template to throw");
    });
}

void AutomaticAtack::onStart() {
    _checkTile = gameObject().getComponent<CheckTile>();
    _projectil = gameObject().getComponent<Projectil>();
    _bombBag = gameObject().getComponent<BombBag>();
    _player = gameObject().getComponent<Player>();
    canStartAtack = true;
}

void AutomaticAtack::onUpdate() { CountDownPowerUp(engine::Time::deltaTime()); }

void AutomaticAtack::StartAtack(engine::Ref<engine::GameObject> target) {
    if (!canStartAtack) return;
    engine::Ref<engine::GameObject> current = _checkTile ? _checkTile->LocalAtack() : nullptr;
    // The same target leaves the running cycle alone; restarting it every frame would never let
    // the wind-up finish.
    if (!current || current != target) ResetAtack(std::move(target));
}

void AutomaticAtack::ResetAtack(engine::Ref<engine::GameObject> target) {
    // Blocks target changes until the first throw of the new cycle is over. Later passes leave the
    // flag true, so a changed target can then break in at any wait.
    canStartAtack = false;
    // Stops the old cycle first, so two never throw side by side.
    stopAllSequences();
    if (_checkTile) _checkTile->SetLocalAtack(target);
    if (_projectil) _projectil->SetTileAtack(target);
    startSequence(AtackCycle());
}

void AutomaticAtack::SetTrueCanStartAtack() {
    canStartAtack = true;
    if (_projectil) _projectil->SetTileAtack(nullptr);
    if (_player) _player->_canMove = true;
}

engine::Sequence AutomaticAtack::AtackCycle() {
    for (;;) {
        // Checked once per pass, before the wind-up, so an empty bag ends the cycle with the
        // character free.
        if (!_checkTile || !_bombBag || _bombBag->Count <= 0) {
            SetTrueCanStartAtack();
            co_return;
        }
        co_await engine::WaitSeconds{kWindUp};

        if (_animator) _animator->SetTrigger("shot");
        if (_player) _player->_canMove = false;
        // At the default rate of 0.5 this waits 0.3 seconds, making a full pass 0.75 + 0.3 + 0.5 =
        // 1.55 seconds.
        co_await engine::WaitSeconds{rateAutomaticAtack - kThrowLead};

        // The power is read at the launch, not at the start of the cycle: an upgrade bought meanwhile counts.
        std::int32_t power = UpgradeManager::Instance ? UpgradeManager::Instance->GetBombPower() : 0;
        engine::GameObject* bomb = SpawnAttackBomb(BombTemp, power, transform());
        if (_projectil) {
            _projectil->theBombAtack = bomb;
            _projectil->MoveAtack();
        }
        // A launch that made no bomb threw nothing, so it takes nothing from the bag.
        if (bomb && _bombBag) _bombBag->RemoveBomb();
        // Must come after the spawn, which still needs the held power-up bomb.
        PowerUpThrown();
        co_await engine::WaitSeconds{rateAutomaticAtack};

        if (_player) _player->_canMove = true;
        canStartAtack = true;
    }
}

}  // namespace game
