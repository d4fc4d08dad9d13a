/*
 * Runs the helper's attack as a sequence that lasts over many frames. HelperCheckTile calls
 * StartAtack() with the top tile it sees, and ResetAtack() passes that tile back to it and on to
 * the projectile before starting the cycle. canStartAtack is the gate between them: shut from the
 * start of an attack until its first throw and the wait after it are over.
 */
#include "game/companions/helper_automatic_atack.h"

#include "engine/data/registry.h"
#include "engine/time/clock.h"
#include "game/companions/helper_check_tile.h"
#include "game/companions/helper_function.h"
#include "game/economy/upgrade_manager.h"
#include "game/player/projectil.h"
#include "game/resources/bomb_bag.h"

namespace game {

void HelperAutomaticAtack::describe(engine::ComponentType<HelperAutomaticAtack>& type) {
    STACKMINE_FIELD(type, rateAutomaticAtack);
    STACKMINE_FIELD(type, _animator);
    STACKMINE_FIELD(type, BombTemp);
    STACKMINE_FIELD(type, _audioSourceSFX);
    STACKMINE_FIELD(type, _clipCollect);
    STACKMINE_FIELD(type, PowerUpBomb);
    STACKMINE_FIELD(type, _getAPowerUp);
    STACKMINE_FIELD(type, _powerUpTime);
    STACKMINE_FIELD(type, _pUpUseTimer);
    type.validate([](const HelperAutomaticAtack& a, engine::ValidationContext& v) {
        // Written as a negated comparison so that NaN is rejected along with zero and negative
        // values.
        if (!(a.rateAutomaticAtack > 0.f)) v.error("rateAutomaticAtack", "must be positive");
        if (!a.BombTemp) v.error("BombTemp", "needs the bomb template to throw");
    });
}

// The sibling components may be absent, so later uses check them first. The gate opens only here,
// as it is false by default and would turn down every StartAtack().
void HelperAutomaticAtack::onStart() {
    _checkTile = gameObject().getComponent<HelperCheckTile>();
    _projectil = gameObject().getComponent<Projectil>();
    _bombBag = gameObject().getComponent<BombBag>();
    _hFunction = gameObject().getComponent<HelperFunction>();
    canStartAtack = true;
}

void HelperAutomaticAtack::onUpdate() { CountDownPowerUp(engine::Time::deltaTime()); }

void HelperAutomaticAtack::StartAtack(engine::Ref<engine::GameObject> hit) {
    if (!canStartAtack) return;
    engine::Ref<engine::GameObject> current = _checkTile ? _checkTile->LocalAtack() : nullptr;
    // The tile already under attack is left alone; restarting on it at every call would begin the
    // wait over and no bomb would get thrown.
    if (!current || current != hit) ResetAtack(std::move(hit));
}

void HelperAutomaticAtack::ResetAtack(engine::Ref<engine::GameObject> hit) {
    canStartAtack = false;
    // The old cycle has to end before the new one starts, or two would throw side by side from the
    // same bag.
    stopAllSequences();
    if (_checkTile) _checkTile->SetLocalAtack(hit);
    if (_projectil) _projectil->SetTileAtack(hit);
    startSequence(AtackCycle());
}

void HelperAutomaticAtack::SetTrueCanStartAtack() {
    canStartAtack = true;
    if (_projectil) _projectil->SetTileAtack(nullptr);
}

engine::Sequence HelperAutomaticAtack::AtackCycle() {
    for (;;) {
        if (!_checkTile || !_bombBag || _bombBag->Count <= 0) {
            SetTrueCanStartAtack();
            co_return;
        }
        // With a rate of 1 the throws come 1.2, 3.4 and 5.6 s after the start: 1.2 s before each
        // one and 1 s after it.
        co_await engine::WaitSeconds{rateAutomaticAtack + kThrowDelay};

        if (_animator) _animator->SetTrigger("shot");
        // The first entry of the power list, whatever the player's bomb upgrade.
        std::int32_t power = UpgradeManager::Instance ? UpgradeManager::Instance->GetBombPower(0) : 0;
        engine::GameObject* bomb = SpawnAttackBomb(BombTemp, power, transform());
        if (_projectil) {
            // The bomb is set before MoveAtack() is called, and is set even when null, so the one
            // from the last throw does not linger.
            _projectil->theBombAtack = bomb;
            _projectil->MoveAtack();
        }
        // A throw that made no bomb threw nothing, so it takes nothing from the bag.
        if (bomb && _bombBag) _bombBag->RemoveBomb();
        PowerUpThrown();
        co_await engine::WaitSeconds{rateAutomaticAtack};

        canStartAtack = true;
        // Makes HelperFunction look for the nearest tile again on its next update if bombs are
        // left.
        if (_hFunction) _hFunction->canMove = true;
    }
}

}  // namespace game
