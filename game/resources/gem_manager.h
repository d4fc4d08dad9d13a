// GemManager: the scene's four gem pools, one per gem kind. It also refills the player's gem bag when the scene
// starts: the gem counters come back from the save store, and each counted gem needs its token to be sold. The
// tokens come a bounded number per frame.
#pragma once

#include <cstdint>

#include "engine/object/ref.h"
#include "game/core/singleton.h"
#include "game/world/tile_drops.h"

namespace game {

class GemManagerBase;

class GemManager : public Singleton<GemManager> {
public:
    static void describe(engine::ComponentType<GemManager>& type);

    engine::Ref<GemManagerBase> Topazio;
    engine::Ref<GemManagerBase> Diamond;
    engine::Ref<GemManagerBase> Emerald;
    engine::Ref<GemManagerBase> Ruby;

    /// The pool of `kind`, or nullptr for a value outside the four kinds (or a pool not set).
    GemManagerBase* PoolFor(GemToDrop kind) const;
    /// Tokens put into the gem bag per frame at most while the counted gems come back.
    static constexpr std::int32_t kTokensPerFrame = 50;

protected:
    void onUpdate() override;

private:
    /// Puts into the player's gem bag up to kTokensPerFrame of the tokens still owed to the counters read on the
    /// first frame, each with the price and material of its kind's gem template.
    void RestoreGemBag();

    bool counted_ = false;
    // Tokens of each kind still to put into the bag.
    std::int32_t toRestore_[4] = {0, 0, 0, 0};
};

}  // namespace game
