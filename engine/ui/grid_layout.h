// GridLayout: places the shown children of a UI object in rows of cells, in child order, each row centred, so a
// hidden child leaves no gap. Children keep their own anchors and pivot; only their anchored position is set.
#pragma once

#include "engine/object/component.h"
#include "engine/object/math.h"

namespace engine {

class GridLayout final : public Component {
public:
    static void describe(ComponentType<GridLayout>& type);

    // --- scene data ---
    int columns = 4;                  ///< cells in a row
    Vec2 cellSize{100.f, 100.f};      ///< canvas units
    Vec2 spacing{0.f, 0.f};           ///< between cells (canvas units)
    Vec2 firstRow{0.f, 0.f};          ///< anchored position of the first row's middle cell; rows go downwards

    /// Places the shown children now (also done every frame while this object is shown).
    void arrange();

protected:
    void onLateUpdate() override { arrange(); }
};

}  // namespace engine
