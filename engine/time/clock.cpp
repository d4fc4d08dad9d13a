/*
 * Advances a clock by one frame's length and forwards the Time functions to the current world's
 * clock.
 */
#include "engine/time/clock.h"

#include "engine/object/world.h"

namespace engine {

void Clock::beginFrame(float dt) {
    frameDelta_ = dt;
    time_ += dt;
    // runFixedSteps drains this in 0.02 s steps; a 0.03 s frame from zero runs one and carries
    // 0.01 over.
    accumulator_ += dt;
    ++frameCount_;
}

namespace Time {
float deltaTime() { return World::current().clock().deltaTime(); }
double time() { return World::current().clock().time(); }
std::int64_t frameCount() { return World::current().clock().frameCount(); }
float fixedDeltaTime() { return Clock::kFixedStep; }
}  // namespace Time

}  // namespace engine
