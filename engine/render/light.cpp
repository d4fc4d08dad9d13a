/*
 * Registers the light with its world's Renderer while it is enabled, and describes the fields
 * scene data can set together with the ranges they must keep.
 */
#include "engine/render/light.h"

#include "engine/object/game_object.h"
#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/render/renderer.h"

namespace engine {

void Light::onEnable() { world().service<Renderer>().add(*this); }
void Light::onDisable() {
    // The lookup may give nullptr; a light disabled in a world without a Renderer then has nothing
    // to leave.
    if (auto* r = world().findService<Renderer>()) r->remove(*this);
}

}  // namespace engine

void engine::Light::describe(ComponentType<Light>& type) {
    STACKMINE_FIELD(type, color);
    STACKMINE_FIELD(type, intensity);
    STACKMINE_FIELD(type, ambient);
    STACKMINE_FIELD(type, shadowStrength);
    STACKMINE_FIELD(type, shadowGround);
    STACKMINE_FIELD(type, shadowMap);
    STACKMINE_FIELD(type, shadowMapSize);
    STACKMINE_FIELD(type, shadowDistance);
    STACKMINE_FIELD(type, blobShadowSize);
    type.validate([](const Light& l, engine::ValidationContext& v) {
        // Negated so that NaN is rejected too: NaN >= 0 is false, whereas a plain intensity < 0
        // test would let it pass.
        if (!(l.intensity >= 0.f)) v.error("intensity", "must not be negative");
        if (!(l.shadowStrength >= 0.f && l.shadowStrength <= 1.f)) v.error("shadowStrength", "runs from 0 to 1");
        if (l.shadowMapSize < 64 || l.shadowMapSize > 4096) v.error("shadowMapSize", "runs from 64 to 4096");
        if (!(l.shadowDistance > 0.f)) v.error("shadowDistance", "must be positive");
    });
}
