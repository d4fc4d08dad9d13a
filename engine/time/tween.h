// Tweens: timed moves, jumps, look-at turns and value fades with easing, advanced once per frame.
// Each tween has a target object; a tween whose target is destroyed ends silently (no callback).
// pauseAll(transform) freezes every tween targeting that transform for good: paused tweens never complete.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/object/math.h"
#include "engine/object/ref.h"

namespace engine {

class Transform;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InOutSine, OutBack };

/// Eased fraction for t in 0..1.
float applyEase(Ease ease, float t);

class Tweens;

/// Builder returned when a tween starts; keep it only for chaining.
class TweenHandle {
public:
    TweenHandle(Tweens* owner, std::uint64_t id) : owner_(owner), id_(id) {}
    TweenHandle& setEase(Ease ease);
    TweenHandle& onComplete(std::function<void()> callback);
    std::uint64_t id() const { return id_; }

private:
    Tweens* owner_;
    std::uint64_t id_;
};

class Tweens {
public:
    /// Moves the transform's world position to `target` over `duration` seconds.
    TweenHandle moveTo(Transform& transform, Vec3 target, float duration);
    /// Moves the local position.
    TweenHandle localMoveTo(Transform& transform, Vec3 target, float duration);
    /// Moves to `target` along `count` hops of `height` world units.
    TweenHandle jumpTo(Transform& transform, Vec3 target, float height, int count, float duration);
    /// Turns the transform so its forward points at `point`.
    TweenHandle lookAt(Transform& transform, Vec3 point, float duration);
    /// Scales to `target` (local scale).
    TweenHandle scaleTo(Transform& transform, Vec3 target, float duration);
    /// A general tween: calls `apply` with the eased fraction 0..1 each frame. `target` decides its lifetime and
    /// which pauseAll stops it (pass the transform or component it animates).
    TweenHandle custom(Object& target, float duration, std::function<void(float)> apply);

    /// Pauses every running tween whose target is `target` (and every custom tween registered on it).
    void pauseAll(const Object& target);
    /// Ends every tween on `target` without calling its completion.
    void killAll(const Object& target);
    /// Number of tweens not yet finished (paused ones included).
    std::size_t active() const { return tweens_.size() - killed_; }

    /// Advances every tween by dt seconds and runs the completion callbacks of those that finished.
    void update(float dt);
    void clear() {
        tweens_.clear();
        killed_ = 0;
    }

private:
    friend class TweenHandle;
    struct Tween {
        std::uint64_t id;
        Ref<Object> target;
        const Object* targetAddress;
        float duration;
        float elapsed = 0.f;
        Ease ease = Ease::OutQuad;
        bool paused = false;
        bool started = false;
        bool done = false;
        std::function<void()> begin;  // captures start values on the first update
        std::function<void(float)> apply;
        std::function<void()> complete;
    };
    TweenHandle add(Object& target, float duration, std::function<void()> begin, std::function<void(float)> apply);
    Tween* find(std::uint64_t id);

    std::vector<Tween> tweens_;
    std::size_t killed_ = 0;  // tweens killed since the last update, still in the list
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
