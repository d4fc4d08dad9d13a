/*
 * Animates objects over time by calling a stored function with an eased fraction on each update.
 * The public starters wrap their work in two callbacks, begin to capture the start state and apply
 * to set the current one, and add() queues them as a record with a fresh id. update() then runs
 * begin once, advances the elapsed time, calls apply and collects completions. Handles hold the id
 * and not a pointer, because the list moves its records as it grows and shrinks.
 */
#include "engine/time/tween.h"

#include <cmath>
#include <memory>

#include "engine/object/transform.h"

namespace engine {

// The input is clamped but the result need not stay within 0..1: OutBack at t = 0.5 gives about
// 1.088 before settling at 1. Functions passed to custom() must cope with such values when that
// ease is set.
float applyEase(Ease ease, float t) {
    t = clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
        case Ease::InOutSine: return -(std::cos(3.14159265f * t) - 1.f) / 2.f;
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1.f;
            float u = t - 1.f;
            return 1.f + c3 * u * u * u + c1 * u * u;
        }
    }
    // Reached only by a value outside the enumerators, which is treated as linear.
    return t;
}

// Does nothing once the tween has finished or been killed, so a late call on a kept handle changes
// nothing.
TweenHandle& TweenHandle::setEase(Ease ease) {
    if (auto* t = owner_->find(id_)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
    if (auto* t = owner_->find(id_)) t->complete = std::move(callback);
    return *this;
}

// The pointer is good only until the list next changes; look the id up again afterwards. A tween
// marked done counts as absent even while it is still in the list.
Tweens::Tween* Tweens::find(std::uint64_t id) {
    for (auto& t : tweens_)
        if (t.id == id) return t.done ? nullptr : &t;
    return nullptr;
}

TweenHandle Tweens::add(Object& target, float duration, std::function<void()> begin,
                        std::function<void(float)> apply) {
    Tween t;
    t.id = nextId_++;
    t.target = Ref<Object>(&target);
    // The address serves only for comparison in pauseAll and killAll; whether the target still
    // lives is asked of the Ref.
    t.targetAddress = &target;
    // A negative duration becomes 0, and such a tween completes in its first running update.
    t.duration = duration < 0.f ? 0.f : duration;
    t.begin = std::move(begin);
    t.apply = std::move(apply);
    tweens_.push_back(std::move(t));
    return TweenHandle(this, tweens_.back().id);
}

TweenHandle Tweens::moveTo(Transform& transform, Vec3 target, float duration) {
    // Shared because begin and apply are separate closures: the one writes the start value that
    // the other reads.
    auto from = std::make_shared<Vec3>();
    Ref<Transform> ref(&transform);
    return add(
        transform, duration, [ref, from] { *from = ref->position(); },
        [ref, from, target](float k) { ref->setPosition(*from + (target - *from) * k); });
}

TweenHandle Tweens::localMoveTo(Transform& transform, Vec3 target, float duration) {
    auto from = std::make_shared<Vec3>();
    Ref<Transform> ref(&transform);
    return add(
        transform, duration, [ref, from] { *from = ref->localPosition(); },
        [ref, from, target](float k) { ref->setLocalPosition(*from + (target - *from) * k); });
}

TweenHandle Tweens::jumpTo(Transform& transform, Vec3 target, float height, int count, float duration) {
    auto from = std::make_shared<Vec3>();
    Ref<Transform> ref(&transform);
    int hops = count < 1 ? 1 : count;
    return add(
        transform, duration, [ref, from] { *from = ref->position(); },
        [ref, from, target, height, hops](float k) {
            Vec3 p = *from + (target - *from) * k;
            // With 2 hops and height 3, k = 0.25 gives hop 0.5 and f 0.5, so the lift is 3 * 4 *
            // 0.5 * 0.5 = 3, the top of the first hop. At k = 0.5, f is 0 and the transform
            // touches down.
            float hop = k * static_cast<float>(hops);
            float f = hop - std::floor(hop);
            // An overshooting ease pushes k past 1, where the fraction would start another hop;
            // this keeps the lift at zero.
            if (k >= 1.f) f = 0.f;
            p.y += height * 4.f * f * (1.f - f);
            ref->setPosition(p);
        });
}

TweenHandle Tweens::lookAt(Transform& transform, Vec3 point, float duration) {
    auto from = std::make_shared<Quat>();
    auto to = std::make_shared<Quat>();
    Ref<Transform> ref(&transform);
    return add(
        transform, duration,
        [ref, from, to, point] {
            *from = ref->rotation();
            // The direction is taken when the tween starts, not when it is queued. A point at the
            // transform's own position gives no direction, so the rotation then stays as it is.
            Vec3 dir = point - ref->position();
            *to = glm::length(dir) > 1e-6f ? lookRotation(dir) : *from;
        },
        [ref, from, to](float k) { ref->setRotation(glm::slerp(*from, *to, k)); });
}

TweenHandle Tweens::scaleTo(Transform& transform, Vec3 target, float duration) {
    auto from = std::make_shared<Vec3>();
    Ref<Transform> ref(&transform);
    return add(
        transform, duration, [ref, from] { *from = ref->localScale(); },
        [ref, from, target](float k) { ref->setLocalScale(*from + (target - *from) * k); });
}

TweenHandle Tweens::custom(Object& target, float duration, std::function<void(float)> apply) {
    return add(target, duration, nullptr, std::move(apply));
}

void Tweens::pauseAll(const Object& target) {
    for (auto& t : tweens_)
        if (t.targetAddress == &target) t.paused = true;
}

void Tweens::killAll(const Object& target) {
    // Marked here, removed by the next update: a burst of kills (a pool taking back 200 drops) would otherwise
    // shift the list once per kill.
    for (auto& t : tweens_)
        if (t.targetAddress == &target && !t.done) {
            t.done = true;
            ++killed_;
        }
}

void Tweens::update(float dt) {
    // Index loop: callbacks may start new tweens (they begin next frame) or kill others.
    std::size_t count = tweens_.size();
    std::vector<std::function<void()>> completions;
    for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        if (t.done) continue;  // killed
        // Tested before the pause, so a paused tween also goes away with its target, and before
        // begin and apply, which dereference it.
        if (!t.target) {
            t.done = true;  // target gone: drop silently
            continue;
        }
        if (t.paused) continue;
        // Start values are captured in the first unpaused update, so movement between queuing and
        // that update is taken into account. The same update already advances by dt.
        if (!t.started) {
            t.started = true;
            if (t.begin) t.begin();
        }
        t.elapsed += dt;
        float raw = t.duration > 0.f ? t.elapsed / t.duration : 1.f;
        if (raw >= 1.f) {
            // The last call passes exactly 1 and bypasses the curve; time beyond the duration is
            // dropped.
            t.apply(1.f);
            t.done = true;
            if (t.complete) completions.push_back(std::move(t.complete));
        } else {
            t.apply(applyEase(t.ease, raw));
        }
    }
    // Finished tweens leave the list before the completions run, so a callback can start, kill or
    // clear tweens without disturbing the loop above. That is why the callbacks were moved out of
    // their records.
    std::erase_if(tweens_, [](const Tween& t) { return t.done; });
    killed_ = 0;
    for (auto& c : completions) c();
}

}  // namespace engine
