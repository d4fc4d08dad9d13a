// HelperFunction: the helper worker's hiring and work cycle. Locked until the player buys it (walking into it
// opens the purchase panel); once hired it fetches bombs at the factory when its bag is empty, then looks for the
// nearest tile and walks to it, and its look-ahead and attack do the rest. The hire is saved under "NpcIsHired",
// which holds the locked flag itself (true = locked), and is cancelled at every level change.
#pragma once

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/event.h"
#include "engine/object/transform.h"

namespace game {

class BombBag;
class HelperMovement;

class HelperFunction : public engine::Component {
public:
    static void describe(engine::ComponentType<HelperFunction>& type);

    /// Radius (world units) of the sphere around the helper in which it looks for the nearest tile.
    float radiusOfSphereCollider = 12.f;
    /// The layers searched for tiles.
    engine::LayerMask _layerMask;

    /// The tile the helper last chose to walk to; none when the last search found nothing.
    engine::Ref<engine::Transform> tile;
    /// Armed after each tile search: allows the trip to the factory once the bag is empty.
    bool canGoToFabric = true;
    /// True while the helper is locked (not bought); every bit of work waits while it is.
    bool _isBlock = true;
    /// True when the helper may choose a new tile: cleared after each search, set after each throw and when
    /// leaving for the factory.
    bool canMove = true;
    /// Seconds spent armed with an empty bag.
    float timer = 0.f;

    /// Seconds an empty-bagged helper waits before it leaves for the factory (it leaves once this is exceeded).
    static constexpr float kFactoryDelay = 1.f;

    /// Hires the helper and saves it.
    void ActiveHelper();
    /// Locks the helper again and saves it (the level change).
    void ResetHelper();
    /// Looks for the nearest tile within the sphere and walks to it; `tile` is none when there is none.
    void GetProxTile();

    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    engine::Ref<BombBag> _bombBag;
    engine::Ref<HelperMovement> _helperMove;
    engine::Event<>::Token levelChanged_ = 0;
};

}  // namespace game
