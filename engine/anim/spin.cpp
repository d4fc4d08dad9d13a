/*
 * Each update multiplies a small y turn onto the right of the local rotation: 180 degrees per
 * second makes 3 degrees in a 1/60 s frame.
 */
#include "engine/anim/spin.h"

#include "engine/data/registry.h"
#include "engine/object/math.h"
#include "engine/object/transform.h"
#include "engine/time/clock.h"

namespace engine {

void Spin::describe(ComponentType<Spin>& type) { STACKMINE_FIELD(type, degreesPerSecond); }

void Spin::onUpdate() {
    Transform& t = transform();
    t.setLocalRotation(t.localRotation() * eulerDegrees({0.f, degreesPerSecond * Time::deltaTime(), 0.f}));
}

}  // namespace engine
