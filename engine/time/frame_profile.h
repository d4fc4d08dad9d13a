// FrameProfile: where a frame's time goes, for benchmarks and the developer overlay. Off by default; when on, the
// engine's phases time themselves with exclusive scopes: a phase entered inside another (a trigger handler inside
// event delivery) pauses the outer one, so the phases add up to the frame without counting anything twice.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

namespace engine {

class FrameProfile {
public:
    enum Phase : std::uint8_t {
        GameHooks,      // components' frame hooks and physics event handlers: the game's own logic
        BulletStep,     // Bullet's own simulation step
        PhysicsSync,    // moved transforms pushed to Bullet, poses read back, touching pairs collected
        PhysicsEvents,  // enter/stay/exit and contact events sorted and handed to their handlers
        Render,         // cameras, the render list and handing it to the device
        Services,       // the other services: input, the autoplay bot, audio
        kPhaseCount
    };

    static void setEnabled(bool on);
    static bool enabled() { return enabled_; }
    /// Time spent in `phase` since the last reset, in seconds.
    static double seconds(Phase phase) { return totals_[phase]; }
    static void reset();

    class Scope {
    public:
        explicit Scope(Phase phase) : active_(enabled_) {
            if (active_) enter(phase);
        }
        ~Scope() {
            if (active_) leave();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool active_;
    };

private:
    using Clock = std::chrono::steady_clock;
    struct Open {
        Phase phase;
        Clock::time_point since;
    };
    static void enter(Phase phase);
    static void leave();

    static inline bool enabled_ = false;
    static inline std::array<double, kPhaseCount> totals_{};
    static inline std::vector<Open> open_;
};

}  // namespace engine
