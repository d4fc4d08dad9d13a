/*
 * Lays the active children that have a RectTransform out in rows by writing their anchored
 * positions. Hidden children are filtered out before any index is given, so row and column count
 * shown children only.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <vector>

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void GridLayout::arrange() {
    std::vector<RectTransform*> shown;
    for (Transform* child : transform().children())
        if (child->gameObject().activeSelf())
            if (auto* rect = child->gameObject().getComponent<RectTransform>()) shown.push_back(rect);
    // Clamped because the index is divided by it; zero columns would divide by zero.
    const int perRow = std::max(1, columns);
    const Vec2 step = cellSize + spacing;
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
        int row = i / perRow, col = i % perRow;
        // The last row may be short and is centred on its own count. With 5 shown and 4 columns,
        // the first row sits at -1.5, -0.5, 0.5 and 1.5 steps, the second at 0.
        int inRow = std::min(perRow, static_cast<int>(shown.size()) - row * perRow);
        float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) * 0.5f) * step.x;
        shown[static_cast<std::size_t>(i)]->anchoredPosition = firstRow + Vec2(x, -static_cast<float>(row) * step.y);
    }
}

void GridLayout::describe(ComponentType<GridLayout>& type) {
    STACKMINE_FIELD(type, columns);
    STACKMINE_FIELD(type, cellSize);
    STACKMINE_FIELD(type, spacing);
    STACKMINE_FIELD(type, firstRow);
    type.validate([](const GridLayout& g, ValidationContext& v) {
        if (g.columns < 1) v.error("columns", "must be at least 1");
    });
}

}  // namespace engine
