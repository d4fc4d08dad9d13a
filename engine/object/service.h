// Service: a back end the world drives at fixed points of the frame (physics, input, rendering, audio).
// Services live as long as their world, are created on first use through World::service<T>(), and are
// destroyed after every object, in reverse order of creation.
#pragma once

namespace engine {

class World;

class Service {
public:
    virtual ~Service() = default;
    /// Step 2 of a frame: read the devices.
    virtual void readInput() {}
    /// Inside each physics step, after the components' step hooks: move bodies, deliver events.
    virtual void physicsStep(float step) {}
    /// After the late hooks: draw, mix.
    virtual void lateFrame(float dt) {}
    /// After the end-of-frame destructions and scene load.
    virtual void endOfFrame() {}
    /// The game was paused (window out of focus, app in the background) or resumed (World::setPaused).
    virtual void pauseChanged(bool paused) {}
};

}  // namespace engine
