/*
 * Stores the settings of box, sphere and capsule colliders and tells the physics world about
 * changes while the collider belongs to it. Enabling hands the collider to PhysicsState, which
 * sets entry_; while entry_ is null a setter just stores its value. Geometry setters mark the
 * entry changed, and the next sync calls shape() again to build the scaled Bullet shape. The
 * second half registers the same fields for scene data, where values bypass the setters and are
 * checked by validators instead.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/log.h"
#include "engine/object/world.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Logs a refused setter; the value it would have replaced stays.
void refuse(const Component& c, const char* what) {
    log::warning(std::string("physics: ") + what + " of " + c.gameObject().name() + " must be finite; kept");
}

// Why a material cannot be used, or nullptr.
const char* materialProblem(const PhysicsMaterial& m) {
    // Written as a negated >= so that NaN, which fails any comparison, is refused too. Infinity
    // passes that test and needs isfinite; for bounciness the upper bound already excludes it.
    if (!(m.friction >= 0.f) || !std::isfinite(m.friction)) return "friction must be 0 or more";
    if (!(m.bounciness >= 0.f && m.bounciness <= 1.f)) return "bounciness must be within 0..1";
    return nullptr;
}

}  // namespace

// The entry holds a raw pointer to this collider, so one destroyed while still a member must leave
// first. After onDisable entry_ is null and nothing happens.
Collider::~Collider() {
    if (entry_) entry_->state->removeCollider(*this);
}

// addCollider only queues the collider; its Bullet shape is made at the next sync, from the values
// the fields have then.
void Collider::onEnable() { world().service<PhysicsWorld>().state_->addCollider(*this); }

void Collider::onDisable() {
    if (entry_) entry_->state->removeCollider(*this);
}

// Marks the entry without rebuilding, so several setters in a row cost one rebuild at the next
// sync.
void Collider::shapeChanged() {
    if (entry_) entry_->state->colliderChanged(*this);
}

void Collider::setCenter(Vec3 center) {
    if (!finite(center)) return refuse(*this, "the centre");
    center_ = center;
    shapeChanged();
}

void Collider::setIsTrigger(bool trigger) {
    // Without this return, setting the same value again would forget the collider's pairs and make
    // them report enter a second time.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (PhysicsState* state = entry_ ? entry_->state : nullptr) {
        // A different kind of collider: out and back in, so its old pairs end without exit.
        state->removeCollider(*this);
        // Joining again gives a new epoch, so events already collected for the earlier membership
        // are dropped at delivery.
        state->addCollider(*this);
    }
}

void Collider::setMaterial(const PhysicsMaterial& material) {
    if (const char* problem = materialProblem(material)) {
        log::warning("physics: the material of " + gameObject().name() + " is refused (" + problem + "); kept");
        return;
    }
    // The world needs no notice: combineMaterials reads this material through the collider for the
    // contact points it handles.
    material_ = material;
}

Rigidbody* Collider::attachedRigidbody() const {
    // A placed collider answers with the body chosen at the last sync. Before its first placing,
    // or outside the world, the search below climbs from its own object to the nearest ancestor
    // with a body in the world.
    if (entry_ && entry_->placed) return entry_->body ? entry_->body->rigidbody : nullptr;
    for (Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody* r : t->gameObject().getComponents<Rigidbody>())
            if (r->inWorld()) return r;
    return nullptr;
}

GameObject& Collider::bodyObject() const {
    Rigidbody* body = attachedRigidbody();
    return body ? body->gameObject() : gameObject();
}

void BoxCollider::setSize(Vec3 size) {
    if (!finite(size)) return refuse(*this, "the size");
    size_ = size;
    shapeChanged();
}

ShapeDesc BoxCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Box;
    d.size = size_;
    return d;
}

void SphereCollider::setRadius(float radius) {
    if (!std::isfinite(radius)) return refuse(*this, "the radius");
    radius_ = radius;
    shapeChanged();
}

ShapeDesc SphereCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Sphere;
    d.radius = radius_;
    return d;
}

void CapsuleCollider::setRadius(float radius) {
    if (!std::isfinite(radius)) return refuse(*this, "the radius");
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (!std::isfinite(height)) return refuse(*this, "the height");
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int direction) {
    // Clamped rather than refused: 5 becomes 2 (z) and -1 becomes 0 (x).
    direction_ = std::clamp(direction, 0, 2);
    shapeChanged();
}

ShapeDesc CapsuleCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Capsule;
    d.radius = radius_;
    d.height = height_;
    // Clamped again because scene loading writes direction_ without passing through setDirection.
    d.direction = std::clamp(direction_, 0, 2);
    return d;
}

}  // namespace engine

// --- scene data ---
// The loader sets these fields before the collider joins the world; the setters are for code.

namespace engine {

// "material": {"friction": 0, "frictionCombine": "Minimum"}; keys left out keep the default material's values.
template <>
struct FieldCodec<PhysicsMaterial> {
    static void decode(const nlohmann::json& json, PhysicsMaterial& out, FieldContext& ctx) {
        if (!json.is_object()) return ctx.error("expected " + describe());
        // Works on a copy that starts with the present values, so absent keys keep them. An
        // unknown key is reported and the loop goes on; "comment" is accepted and ignored.
        PhysicsMaterial m = out;
        for (const auto& [key, value] : json.items()) {
            FieldContext::Step step(ctx, key);
            if (key == "friction")
                FieldCodec<float>::decode(value, m.friction, ctx);
            else if (key == "bounciness")
                FieldCodec<float>::decode(value, m.bounciness, ctx);
            else if (key == "frictionCombine")
                FieldCodec<PhysicsCombine>::decode(value, m.frictionCombine, ctx);
            else if (key == "bounceCombine")
                FieldCodec<PhysicsCombine>::decode(value, m.bounceCombine, ctx);
            else if (key != "comment")
                ctx.error("is not part of a physics material");
        }
        out = m;
    }
    static std::string describe() {
        return "a physics material {\"friction\", \"bounciness\", \"frictionCombine\", \"bounceCombine\"}";
    }
};

}  // namespace engine

void engine::describe(EnumType<PhysicsCombine>& type) {
    type.value("Average", PhysicsCombine::Average);
    type.value("Minimum", PhysicsCombine::Minimum);
    type.value("Multiply", PhysicsCombine::Multiply);
    type.value("Maximum", PhysicsCombine::Maximum);
}

void engine::Collider::describe(ComponentType<Collider>& type) {
    STACKMINE_FIELD(type, center_);
    STACKMINE_FIELD(type, isTrigger_);
    STACKMINE_FIELD(type, material_);
    type.validate([](const Collider& c, ValidationContext& v) {
        // Loaded materials do not go through setMaterial, so the same check is applied here.
        if (const char* problem = materialProblem(c.material())) v.error("material", problem);
    });
}

void engine::BoxCollider::describe(ComponentType<BoxCollider>& type) {
    type.base<Collider>();
    STACKMINE_FIELD(type, size_);
    type.validate([](const BoxCollider& c, ValidationContext& v) {
        Vec3 s = c.size();
        // Zero extents pass, while NaN fails >= and is reported like a negative size.
        if (!(s.x >= 0.f && s.y >= 0.f && s.z >= 0.f)) v.error("size", "must not be negative");
    });
}

void engine::SphereCollider::describe(ComponentType<SphereCollider>& type) {
    type.base<Collider>();
    STACKMINE_FIELD(type, radius_);
    type.validate([](const SphereCollider& c, ValidationContext& v) {
        if (!(c.radius() >= 0.f)) v.error("radius", "must not be negative");
    });
}

void engine::CapsuleCollider::describe(ComponentType<CapsuleCollider>& type) {
    type.base<Collider>();
    STACKMINE_FIELD(type, radius_);
    STACKMINE_FIELD(type, height_);
    STACKMINE_FIELD(type, direction_);
    type.validate([](const CapsuleCollider& c, ValidationContext& v) {
        if (!(c.radius() >= 0.f)) v.error("radius", "must not be negative");
        if (!(c.height() >= 0.f)) v.error("height", "must not be negative");
        // Scene data with a wrong axis is an error, whereas setDirection clamps it.
        if (c.direction() < 0 || c.direction() > 2) v.error("direction", "must be 0 (x), 1 (y) or 2 (z)");
    });
}
