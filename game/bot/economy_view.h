// EconomyView: what the autoplay bot sees of a level's economy, read from the scene as a player reads the screen:
// the sale pad and the belt leading to it, the coins lying or flying, and the gem trade pad with its locked-shop
// sign and the amount it still shows missing. Engine types only, like SceneView.
#pragma once

#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/math.h"
#include "engine/object/ref.h"

namespace engine {
class World;
}

namespace game {

struct EconomyView {
    /// The sale pad: where the miner stands to empty the rock bag.
    bool hasSale = false;
    engine::Vec3 salePad{0.f};
    /// The belt while it is shown: its start (by the pad) and its far end.
    bool beltShown = false;
    engine::Vec3 beltStart{0.f}, beltEnd{0.f};
    /// Coins waiting at the money area or flying to the miner.
    struct Coin {
        engine::Ref<engine::GameObject> object;
        engine::Vec3 position{0.f};
    };
    std::vector<Coin> coins;
    /// The gem trade pad, whether its locked-shop sign shows, and the amount that sign says is missing.
    bool hasGemTrade = false;
    engine::Vec3 gemTradePad{0.f};
    bool gemShopLocked = false;
    int gemShopMissing = 0;
};

/// Looks at the world's open scene now.
EconomyView observeEconomy(engine::World& world);

}  // namespace game
