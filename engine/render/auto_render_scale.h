// The automatic render scale: watches how long shown frames take and lowers the 3D pass's resolution a step at a
// time while they run long (a phone's GPU that cannot keep up at its screen's resolution), down to a floor. It
// never raises it again within a run, so the picture does not pump up and down.
#pragma once

#include <vector>

namespace engine {

class AutoRenderScale {
public:
    static constexpr int kWarmUpFrames = 30;   ///< the first frames (shaders compiling, the scene loading) count not
    static constexpr int kWindowFrames = 90;   ///< frames judged together, by their median
    static constexpr float kLongFrame = 1.f / 45.f;  ///< seconds: a median above this is a frame running long
    static constexpr float kStep = 0.15f;
    static constexpr float kFloor = 0.5f;

    /// Feeds the time since the previous shown frame, in seconds; returns the scale to draw the next one at.
    float frame(float seconds);
    float scale() const { return scale_; }

private:
    std::vector<float> window_;
    int warmUp_ = kWarmUpFrames;
    float scale_ = 1.f;
};

}  // namespace engine
