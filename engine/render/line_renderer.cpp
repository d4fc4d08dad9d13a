/*
 * Holds a point list that code resizes and edits by index, and turns it into world space on
 * request. Index errors are logged, not thrown, so a wrong index leaves the line as it was. The
 * component is known to the world's Renderer between onEnable and onDisable.
 */
#include "engine/render/line_renderer.h"

#include <string>

#include "engine/object/game_object.h"
#include "engine/data/registry.h"
#include "engine/object/log.h"
#include "engine/object/world.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
void reportIndex(const LineRenderer& line, int index) {
    log::error("LineRenderer on '" + line.gameObject().name() + "': point " + std::to_string(index) +
               " is outside 0.." + std::to_string(line.positionCount() - 1));
}
}  // namespace

// The sign is tested before the cast, since a negative int turned into size_t would ask for a huge
// list. Shrinking drops points from the end; growing keeps the existing ones.
void LineRenderer::setPositionCount(int count) { positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0u, Vec3(0.f)); }

void LineRenderer::setPosition(int index, Vec3 position) {
    if (index < 0 || index >= positionCount()) return reportIndex(*this, index);
    positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        reportIndex(*this, index);
        return Vec3(0.f);
    }
    return positions[static_cast<std::size_t>(index)];
}

std::vector<Vec3> LineRenderer::worldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    // The matrix is fetched once for all points; w = 1 makes the object's translation apply as
    // well as its rotation and scale.
    Mat4 m = transform().worldMatrix();
    for (Vec3 p : positions) out.push_back(Vec3(m * Vec4(p, 1.f)));
    return out;
}

void LineRenderer::onEnable() { world().service<Renderer>().add(*this); }
void LineRenderer::onDisable() {
    if (auto* r = world().findService<Renderer>()) r->remove(*this);
}

}  // namespace engine

void engine::LineRenderer::describe(ComponentType<LineRenderer>& type) {
    STACKMINE_FIELD(type, width);
    STACKMINE_FIELD(type, color);
    STACKMINE_FIELD(type, useWorldSpace);
    STACKMINE_FIELD(type, positions);
    type.validate([](const LineRenderer& l, engine::ValidationContext& v) {
        if (!(l.width >= 0.f)) v.error("width", "must not be negative");
    });
}
