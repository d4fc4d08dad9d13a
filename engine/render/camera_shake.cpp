#include "engine/render/camera_shake.h"

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/render/renderer.h"

namespace engine {

void CameraShake::onStart() { world().service<Renderer>().shake(amplitude, duration); }

}  // namespace engine

STACKMINE_COMPONENT(engine::CameraShake) {
    using engine::CameraShake;
    type.field("amplitude", &CameraShake::amplitude);
    type.field("duration", &CameraShake::duration);
    type.validate([](const CameraShake& s, engine::ValidationContext& v) {
        if (!(s.amplitude >= 0.f)) v.error("amplitude", "must not be negative");
        if (!(s.duration > 0.f)) v.error("duration", "must be positive");
    });
}
