// GemManagerBase: the pool of the gems of one kind. Warmed up before the first frame (CountPool takes and
// returns, which leaves one idle gem); keeps at most 3 idle gems, returns beyond that are destroyed.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/object_pool.h"
#include "engine/object/transform.h"

namespace game {

class Gem;

class GemManagerBase : public engine::Component {
public:
    static void describe(engine::ComponentType<GemManagerBase>& type);

    static constexpr std::size_t kIdleGems = 3;

    /// The gem template of this kind (a Gem and a TileFragMovement on its root).
    engine::TemplateRef _tileFragPrefab;
    std::unique_ptr<engine::ObjectPool<Gem>> _pool;
    /// Warm-up passes before the first frame.
    std::int32_t CountPool = 3;

    void createPool();
    /// Hands out one gem at `tilePosition`'s position and hops it out.
    void Spawn(const engine::Transform& tilePosition);
    /// Takes a gem back: it stops flying and is switched off (kept idle or destroyed).
    void KillTile(Gem& tilefrag);
    /// The gem handed out by the last Spawn, until it is taken back.
    Gem* tempGem() const;


protected:
    void onStart() override;

private:
    void SpawnTotal();

    engine::Ref<Gem> _tempGem;
};

}  // namespace game
