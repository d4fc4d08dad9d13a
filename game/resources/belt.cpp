/*
 * Stretches the belt along z by the upgrade value and doubles the speed of a player who enters its
 * trigger, until that player leaves. onStart stores the collider, animator and starting scale
 * first, because GetTransformScale uses all three. Resizing also decides whether the belt is shown
 * and how its stripes tile.
 */
#include "game/resources/belt.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "game/economy/upgrade_manager.h"
#include "game/player/player.h"

namespace game {

void Belt::describe(engine::ComponentType<Belt>& type) { STACKMINE_FIELD(type, _meshRenderer); }

void Belt::onStart() {
    _collider = gameObject().getComponent<engine::Collider>();
    _animator = gameObject().getComponent<engine::Animator>();
    _initialScale = transform().localScale();
    GetTransformScale();
}

void Belt::GetTransformScale() {
    const float length = UpgradeManager::Instance ? static_cast<float>(UpgradeManager::Instance->GetBeltLenght()) : 1.f;
    // Multiplying the starting scale, not the current one, keeps repeated calls from compounding:
    // a start of 2 gives 6 at length 3, then 8 at length 4 rather than 24.
    const float z = _initialScale.z * length;
    transform().setLocalScale({_initialScale.x, _initialScale.y, z});
    const bool shown = z >= 0.1f;
    if (engine::MeshRenderer* renderer = _meshRenderer.get()) renderer->setEnabled(shown);
    if (engine::Collider* collider = _collider.get()) collider->setEnabled(shown);
    if (!shown) return;
    if (engine::Animator* animator = _animator.get()) animator->SetFloat("speed", 1.f);
    // The stripes keep their size as the belt grows.
    if (engine::MeshRenderer* renderer = _meshRenderer.get())
        if (engine::Material* stripes = renderer->materialInstance(1)) stripes->setTextureTiling({12.f, z * 3.f});
}

void Belt::onTriggerEnter(engine::Collider& other) {
    auto* player = other.gameObject().getComponent<Player>();
    if (!player) return;
    player->ChangeMoveSpeed(2.f * player->ReturnMoveSpeed());
    // The joystick is read on entry only; between −0.01 and 0.01 the animation keeps the direction
    // it had.
    const float v = player->VerticalJoystickDirection();
    if (engine::Animator* animator = _animator.get()) {
        if (v > 0.01f)
            animator->SetFloat("speed", 1.f);
        else if (v < -0.01f)
            animator->SetFloat("speed", -1.f);
    }
}

void Belt::onTriggerExit(engine::Collider& other) {
    if (auto* player = other.gameObject().getComponent<Player>()) player->ResetMoveSpeed();
}

}  // namespace game
