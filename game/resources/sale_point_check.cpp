#include "game/resources/sale_point_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "game/economy/gem_trade.h"
#include "game/resources/money_area.h"
#include "game/resources/sale_gem.h"
#include "game/resources/sale_upgrade.h"

namespace game {

namespace {

// Whether a world point lies in the collider's shape (local units, as the physics world scales it).
bool contains(const engine::Collider& c, engine::Vec3 world) {
    engine::Vec3 local = c.transform().inverseTransformPoint(world) - c.center();
    engine::ShapeDesc shape = c.shape();
    if (shape.kind == engine::ShapeDesc::Box) {
        engine::Vec3 half = glm::abs(shape.size) * 0.5f;
        return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
    }
    engine::Vec3 scale = glm::abs(c.transform().lossyScale());
    if (shape.kind == engine::ShapeDesc::Sphere) {
        float radius = shape.radius * std::max({scale.x, scale.y, scale.z});
        return glm::distance(world, c.transform().transformPoint(c.center())) <= radius;
    }
    // Capsule, in local units: within the radius of its axis segment.
    int axis = std::clamp(shape.direction, 0, 2);
    float halfSegment = std::max(0.f, shape.height * 0.5f - shape.radius);
    engine::Vec3 nearest{0.f};
    nearest[axis] = std::clamp(local[axis], -halfSegment, halfSegment);
    return glm::distance(local, nearest) <= shape.radius;
}

template <class Marker>
bool insideAny(const std::vector<Marker*>& volumes, engine::Vec3 point) {
    for (Marker* m : volumes)
        for (engine::Collider* c : m->gameObject().template getComponents<engine::Collider>())
            if (c->isTrigger() && contains(*c, point)) return true;
    return false;
}

template <class T>
std::vector<T*> allIn(engine::ValidationContext& v) {
    std::vector<T*> out;
    for (engine::GameObject* root : v.roots())
        for (T* t : root->getComponentsInChildren<T>(true)) out.push_back(t);
    return out;
}

std::string shown(engine::Vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

// Each sender whose sale point lies in no selling volume, reported at the scene and naming the sender: in a
// template copy the field's own place is the template's file, which alone would not say which scene placed the
// volumes apart.
template <class Sender, class Volume>
void checkSenders(engine::ValidationContext& v, const std::string& why) {
    std::vector<Volume*> volumes = allIn<Volume>(v);
    for (Sender* sender : allIn<Sender>(v)) {
        engine::Transform* point = sender->_myPSellPoint.get();
        if (!point || insideAny(volumes, point->position())) continue;
        std::string where = v.locationOf(*sender);
        v.error("", "\"" + sender->gameObject().name() + "\" sends its items to " + shown(point->position()) +
                        ", which " + why + (where.empty() ? "" : " (" + where + "/_myPSellPoint)"));
    }
}

}  // namespace

void checkSalePoints(engine::ValidationContext& v) {
    checkSenders<SaleUpgrade, MoneyArea>(
        v, "lies outside every money area's trigger volume: fragments gliding there never pass through one");
    checkSenders<GemTrade, SaleGem>(v,
                                    "lies outside every SaleGem trigger volume: gem tokens sent there would stop unsold");
}

}  // namespace game
