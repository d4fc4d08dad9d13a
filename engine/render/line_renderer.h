// LineRenderer: a polyline through points set by code (a path, an aim line), drawn as a flat ribbon of constant
// width that always faces the camera. Points are world positions, or local to the object when !useWorldSpace.
#pragma once

#include <vector>

#include "engine/object/component.h"
#include "engine/object/math.h"

namespace engine {

class LineRenderer final : public Component {
public:
    static void describe(ComponentType<LineRenderer>& type);

    // --- scene data ---
    float width = 0.1f;  ///< world units
    Color color{1.f};
    bool useWorldSpace = true;
    /// The points; scene files may list initial ones.
    std::vector<Vec3> positions;

    /// Resizes the point list (new points at the origin); a negative count is taken as 0.
    void setPositionCount(int count);
    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Sets point `index`; an index outside 0..count-1 is reported in the log and changes nothing.
    void setPosition(int index, Vec3 position);
    /// Point `index`, or the origin (reported in the log) when out of range.
    Vec3 getPosition(int index) const;
    /// The points in world space.
    std::vector<Vec3> worldPositions() const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
