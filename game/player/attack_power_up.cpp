/*
 * Holds the power-up state of an attack and picks the bomb for each throw. A pickup enters through
 * ChangePowerUpState and ends through EndPowerUp, reached from CountDownPowerUp when timed or from
 * PowerUpThrown otherwise. PowerUpThrown must follow SpawnAttackBomb, or a one-throw bomb would be
 * dropped before its launch.
 */
#include "game/player/attack_power_up.h"

#include "game/core/spawn_template.h"
#include "game/player/bomb_explosion.h"
#include "game/player/double_bomb.h"

namespace game {

void AttackPowerUp::ChangePowerUpState(bool _havePowerUp, engine::TemplateRef bomb, bool useTimer, float timer) {
    if (_havePowerUp && _audioSourceSFX) {
        _audioSourceSFX->clip = _clipCollect;
        _audioSourceSFX->Play();
    }
    PowerUpBomb = std::move(bomb);
    _getAPowerUp = _havePowerUp;
    _pUpUseTimer = useTimer;
    if (useTimer) _powerUpTime = timer;
}

void AttackPowerUp::CountDownPowerUp(float dt) {
    if (_powerUpTime > 0.f) _powerUpTime -= dt;
    // With 0.5 seconds left and frames of 0.2, the third call reaches about -0.1 and ends the
    // power-up. The flag test keeps leftover time from ending a one-throw power-up.
    if (_powerUpTime <= 0.f && _pUpUseTimer) EndPowerUp();
}

void AttackPowerUp::PowerUpThrown() {
    if (_getAPowerUp && !_pUpUseTimer) EndPowerUp();
}

void AttackPowerUp::EndPowerUp() {
    PowerUpBomb = engine::TemplateRef();
    _getAPowerUp = false;
    _pUpUseTimer = false;
}

engine::GameObject* AttackPowerUp::SpawnAttackBomb(const engine::TemplateRef& bomb, std::int32_t power,
                                                   const engine::Transform& from) const {
    engine::Vec3 at = from.position();
    engine::Quat facing = from.rotation();
    // A held power-up ignores `power`, and there is no fallback to `bomb` if its template makes
    // nothing.
    if (_getAPowerUp) {
        engine::GameObject* multi = SpawnTemplate(PowerUpBomb, at, facing);
        if (multi)
            if (auto* bombs = multi->getComponent<DoubleBomb>()) bombs->SetForceToMyBombs();
        return multi;
    }
    engine::GameObject* made = SpawnTemplate(bomb, at, facing);
    if (made)
        if (auto* explosion = made->getComponent<BombExplosion>()) explosion->SetBombForce(power);
    return made;
}

}  // namespace game
