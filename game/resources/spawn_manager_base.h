// SpawnManagerBase: the pool of the rock fragments of one colour. Built before the first frame with nothing in
// it; a broken tile of that colour takes a fragment (made from the template when none is idle), and the fragment
// hands itself back once collected. At most 10 idle fragments are kept; returns beyond that are destroyed.
#pragma once

#include <memory>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/object_pool.h"
#include "engine/object/transform.h"

namespace game {

class TileFrag;

class SpawnManagerBase : public engine::Component {
public:
    static void describe(engine::ComponentType<SpawnManagerBase>& type);

    static constexpr std::size_t kIdleFragments = 10;

    /// The fragment template of this colour (it carries a TileFrag and a TileFragMovement).
    engine::TemplateRef _tileFragPrefab;
    /// The pool; built before the first frame.
    std::unique_ptr<engine::ObjectPool<TileFrag>> _pool;

    void createPool();
    /// Hands out one fragment at `tilePosition`'s position and hops it out.
    void Spawn(const engine::Transform& tilePosition);
    /// Takes a fragment back: it stops following any bag and is switched off (kept idle or destroyed).
    void KillTile(TileFrag& tilefrag);


protected:
    void onStart() override { createPool(); }
};

}  // namespace game
