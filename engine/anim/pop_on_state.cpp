/*
 * Turns a state played or a trigger fired on the animator into a timed scale of the target. Every
 * evaluate compares the animator's counts with the ones it saw last, starts or advances time_, and
 * sends time_ / duration through scaleAt; a negative time_ means idle. listenFrom has to note the
 * counts first, or a play from before it was listening would start a pop.
 */
#include "engine/anim/pop_on_state.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/data/registry.h"

namespace engine {
namespace {

const std::vector<Vec2> kDefaultCurve{{0.f, 0.f}, {0.6f, 1.15f}, {1.f, 1.f}};

bool usable(const std::vector<Vec2>& keys) {
    if (keys.empty()) return false;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i].x >= keys[i - 1].x)) return false;  // also rejects NaN
    return true;
}

}  // namespace

float PopOnState::scaleAt(float u) const {
    const std::vector<Vec2>& keys = usable(curve) ? curve : kDefaultCurve;
    if (u <= keys.front().x) return keys.front().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // With the default curve u = 0.3 lies halfway to the key at 0.6: k is 0.5, smoothing
        // leaves it at 0.5, and the scale is 1.15 * 0.5 = 0.575. Two keys at the same time make a
        // jump, and the later one's value holds from that time on.
        if (u < keys[i].x) {
            const float span = keys[i].x - keys[i - 1].x;
            float k = span > 0.f ? (u - keys[i - 1].x) / span : 1.f;
            k = k * k * (3.f - 2.f * k);  // smooth in and out of every key
            return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * k;
        }
    }
    return keys.back().y;
}

void PopOnState::listenFrom(const Animator& a) {
    seenPlays_ = a.playCount();
    seenTrigger_ = a.triggerCount(state);
    time_ = -1.f;
}

bool PopOnState::evaluate(const Animator& a, float dt, PoseOffset& offset) {
    // The count alone would react to other states, the name alone would miss a replay of the same
    // one. When two states are played between two frames, only the last can start a pop.
    const bool played = a.playCount() != seenPlays_ && a.currentState() == state;
    const bool fired = a.triggerCount(state) != seenTrigger_;
    seenPlays_ = a.playCount();
    seenTrigger_ = a.triggerCount(state);
    if (played || fired) time_ = 0.f;
    else if (time_ >= 0.f) time_ += dt;
    // Tested before duration divides below. A pop that runs out ends idle, whatever scale its last
    // key holds.
    if (time_ < 0.f || duration <= 0.f || time_ >= duration) {
        time_ = -1.f;
        return false;
    }
    // Never quite zero: a zero scale makes the world matrix singular for children and colliders below.
    offset.scale = Vec3(std::max(scaleAt(time_ / duration), 1e-3f));
    return true;
}

}  // namespace engine

void engine::PopOnState::describe(ComponentType<PopOnState>& type) {
    STACKMINE_FIELD(type, animator);
    STACKMINE_FIELD(type, target);
    STACKMINE_FIELD(type, state);
    STACKMINE_FIELD(type, duration);
    STACKMINE_FIELD(type, curve);
    type.validate([](const PopOnState& p, engine::ValidationContext& v) {
        if (!(p.duration > 0.f)) v.error("duration", "must be positive (seconds)");
        if (p.state.empty()) v.error("state", "names no state");
        if (p.curve.empty()) v.error("curve", "needs at least one [time, scale] key");
        for (std::size_t i = 0; i < p.curve.size(); ++i) {
            const engine::Vec2 k = p.curve[i];
            if (!(k.x >= 0.f && k.x <= 1.f) || !std::isfinite(k.y))
                v.error("curve/" + std::to_string(i), "a key is [fraction of the duration 0..1, scale]");
            else if (i > 0 && k.x < p.curve[i - 1].x)
                v.error("curve/" + std::to_string(i), "keys must be in time order");
        }
    });
}
