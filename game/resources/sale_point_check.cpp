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

// At the scene, naming the sender: in a template copy the field's own place is the template's file, which alone
// would not say which scene placed the volumes apart.
void report(engine::ValidationContext& v, const engine::Component& sender, engine::Vec3 point, const std::string& why) {
    std::string where = v.locationOf(sender);
    v.error("", "\"" + sender.gameObject().name() + "\" sends its items to " + shown(point) + ", which " + why +
                    (where.empty() ? "" : " (" + where + "/_myPSellPoint)"));
}

}  // namespace

void checkSalePoints(engine::ValidationContext& v) {
    std::vector<MoneyArea*> moneyAreas = allIn<MoneyArea>(v);
    for (SaleUpgrade* sale : allIn<SaleUpgrade>(v)) {
        engine::Transform* point = sale->_myPSellPoint.get();
        if (point && !insideAny(moneyAreas, point->position()))
            report(v, *sale, point->position(),
                   "lies outside every money area's trigger volume: fragments gliding there never pass through one");
    }
    std::vector<SaleGem*> gemSales = allIn<SaleGem>(v);
    for (GemTrade* trade : allIn<GemTrade>(v)) {
        engine::Transform* point = trade->_myPSellPoint.get();
        if (point && !insideAny(gemSales, point->position()))
            report(v, *trade, point->position(),
                   "lies outside every SaleGem trigger volume: gem tokens sent there would stop unsold");
    }
}
