/*
 * Asks the renderer for one shake when the component starts, and checks the two scene values which
 * that request uses.
 */
#include "engine/render/camera_shake.h"

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/render/renderer.h"

namespace engine {

void CameraShake::onStart() { world().service<Renderer>().shake(amplitude, duration); }

}  // namespace engine

void engine::CameraShake::describe(ComponentType<CameraShake>& type) {
    STACKMINE_FIELD(type, amplitude);
    STACKMINE_FIELD(type, duration);
    type.validate([](const CameraShake& s, engine::ValidationContext& v) {
        // Written as a negation so that NaN is refused too.
        if (!(s.amplitude >= 0.f)) v.error("amplitude", "must not be negative");
        if (!(s.duration > 0.f)) v.error("duration", "must be positive");
    });
}
