// Clock: game time of the running world. Frame time is the frame's length, except inside physics-step code
// (onFixedUpdate, physics events) where it is the fixed step. Seconds throughout.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    static constexpr float kFixedStep = 0.02f;

    /// Seconds since the world started (advanced at the start of each frame).
    double time() const { return time_; }
    /// Length of the current frame, or the fixed step while physics-step code runs.
    float deltaTime() const { return inFixedStep_ ? kFixedStep : frameDelta_; }
    float frameDelta() const { return frameDelta_; }
    float fixedDeltaTime() const { return kFixedStep; }
    bool inFixedStep() const { return inFixedStep_; }
    /// Frames begun so far (1 during the first frame).
    std::int64_t frameCount() const { return frameCount_; }

    /// Frames per second the window loop aims for; <= 0 means as fast as the display allows.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    /// Seconds of one frame at the target frame rate (1/60 when there is none).
    float targetFrameLength() const { return targetFrameRate_ > 0 ? 1.f / float(targetFrameRate_) : 1.f / 60.f; }

    // --- driven by World ---
    void beginFrame(float dt);
    /// Runs `step` once per fixed step that fits into the accumulated time.
    template <class Fn>
    void runFixedSteps(Fn&& step) {
        while (accumulator_ + 1e-9 >= kFixedStep) {
            accumulator_ -= kFixedStep;
            inFixedStep_ = true;
            step();
            inFixedStep_ = false;
        }
    }

private:
    double time_ = 0.0;
    double accumulator_ = 0.0;
    float frameDelta_ = 0.f;
    bool inFixedStep_ = false;
    std::int64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
};

/// Static access to the clock of the running world (game code's "frame time").
namespace Time {
float deltaTime();
double time();
std::int64_t frameCount();
float fixedDeltaTime();
}  // namespace Time

}  // namespace engine
