// GemManager: the scene's four gem pools, one per gem kind. It also refills the player's gem bag when the scene
// starts: the gem counters come back from the save store, and each counted gem needs its token to be sold.
#pragma once

#include "engine/object/ref.h"
#include "game/core/singleton.h"
#include "game/world/tile_drops.h"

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
    /// Puts into the player's gem bag one token per counted gem of each kind, with the price and material of
    /// that kind's gem template, and redraws the HUD's gem rows.
    void RestoreGemBag();

protected:
    void onUpdate() override;

private:
    bool restored_ = false;
};
