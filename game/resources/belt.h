// Belt: the moving strip of floor by the sale area. Its length is the scene length times the belt-length upgrade
// (hidden, with its trigger off, when that comes to almost nothing); a player on it walks at twice the speed.
#pragma once

#include "engine/anim/animator.h"
#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace game {

class Belt : public engine::Component {
public:
    static void describe(engine::ComponentType<Belt>& type);

    /// The visible surface; its second material (index 1) carries the moving stripes.
    engine::Ref<engine::MeshRenderer> _meshRenderer;

    /// Applies the current belt length. Called at start and again when a belt level is bought.
    void GetTransformScale();

protected:
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    engine::Vec3 _initialScale{1.f, 1.f, 1.f};
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::Animator> _animator;
};

}  // namespace game
