// Gem: a pooled gem a broken tile threw out. When the player's gem bag touches it, it flies to the player; on
// arrival it leaves a hidden token of its kind in the gem bag, is counted once (counter, HUD rows, a full save)
// and goes back to its pool.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/transform.h"
#include "engine/render/mesh_renderer.h"
#include "game/economy/gem_type.h"

namespace game {

class TileFragMovement;
class TypeGem;

class Gem : public engine::Component {
public:
    static void describe(engine::ComponentType<Gem>& type);

    /// Distance to the gem bag's object below which the gem has arrived, world units (strict).
    static constexpr float kArrivalDistance = 0.2f;

    using KillAction = std::function<void(Gem&)>;

    /// Hands the gem back to its pool; set by the pool at every spawn.
    KillAction _killAction;
    /// The gem bag that touched the gem (kept when the gem goes back to its pool).
    engine::Ref<engine::Transform> _playerTransform;
    /// Money a token of this gem brings when sold.
    std::int32_t _price = 0;
    /// The token template (a TypeGem and a FragmentSell on its root).
    engine::TemplateRef gemToStore;
    /// The gem's visible renderer; its material goes to the token.
    engine::Ref<engine::MeshRenderer> _renderer;
    MyGemType SelectmyGemType = MyGemType::Topazio;
    /// True once the current arrival was counted; false again each time the gem comes into play.
    bool GemCollected = false;

    void Init(KillAction killAction) { _killAction = std::move(killAction); }
    /// Its hop and flight (on the same object).
    TileFragMovement* movement() const;


protected:
    void onCreate() override;
    void onEnable() override { GemCollected = false; }
    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void AddGemInEconomy(TypeGem* _typeGem);

    engine::Ref<TileFragMovement> _tfMovement;
};

}  // namespace game
