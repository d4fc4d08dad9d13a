#include "game/player/projectil.h"

#include <algorithm>
#include <cmath>

#include "engine/data/registry.h"
#include "engine/object/transform.h"
#include "engine/physics/physics.h"
#include "engine/time/clock.h"

namespace game {

void Projectil::describe(engine::ComponentType<Projectil>& type) {
    STACKMINE_FIELD(type, _initialVelocity);
    STACKMINE_FIELD(type, _line);
    STACKMINE_FIELD(type, _step);
    STACKMINE_FIELD(type, _firePoint);
    STACKMINE_FIELD(type, _targetPos);
    STACKMINE_FIELD(type, _heightParabola);
    type.validate([](const Projectil& p, engine::ValidationContext& v) {
        // A flight whose arc time never advances would hang the bomb in the air for good.
        if (!(p._initialVelocity > 0.f)) v.error("_initialVelocity", "must be positive");
        if (!p._firePoint) v.error("_firePoint", "is required: the arc starts there");
    });
}

namespace {

float gravityY() { return engine::Physics::gravity().y; }

engine::Vec3 flatDirection(engine::Vec3 ground) {
    float len = glm::length(ground);
    return len > 0.00001f ? ground / len : engine::Vec3(0.f);
}

}  // namespace

void Projectil::SetTileAtack(engine::Ref<engine::GameObject> tile) {
    if (!tile) {
        _targetPos = nullptr;
        if (_line) _line->setPositionCount(0);
        return;
    }
    _targetPos = &tile->transform();
}

float Projectil::QuadraticEquation(float a, float b, float c, float sign) {
    return (-b + sign * std::sqrt(b * b - 4.f * a * c)) / (2.f * a);
}

void Projectil::CalculatePathWithHeight(engine::Vec3 targetPos, float h, float& v0, float& angle, float& time) {
    float g = gravityY();
    float a = g / 2.f;
    float b = std::sqrt(-2.f * g * h);  // vertical launch speed that peaks h above the start
    float c = -targetPos.y;
    float tPlus = QuadraticEquation(a, b, c, 1.f);
    float tMinus = QuadraticEquation(a, b, c, -1.f);
    // The later root: the descending bomb at the target's height. With no real root both are NaN, and so is
    // everything derived from them, which callers read as "no arc".
    time = tPlus > tMinus ? tPlus : tMinus;
    angle = std::atan(b * time / targetPos.x);
    v0 = b / std::sin(angle);
}

engine::Vec3 Projectil::ArcPosition(engine::Vec3 start, engine::Vec3 direction, float v0, float angle, float t) {
    return start + direction * (v0 * t * std::cos(angle)) +
           engine::kUp * (v0 * t * std::sin(angle) + (gravityY() / 2.f) * t * t);
}

void Projectil::DrawPath(engine::Vec3 direction, float v0, float angle, float time, float step) {
    if (!_line) return;
    step = std::max(step, 0.01f);
    // NaN (no arc), a negative time or an absurdly long arc would make the point count meaningless: show nothing.
    float pointsF = std::floor(time / step) + 2.f;
    if (!std::isfinite(v0) || !std::isfinite(angle) || !(time >= 0.f) || !(pointsF <= float(kMaxPathPoints)) ||
        !_firePoint) {
        _line->setPositionCount(0);
        return;
    }
    const int count = int(pointsF);
    const engine::Vec3 start = _firePoint->position();
    _line->setPositionCount(count);
    int k = 0;
    // The last index is kept for the arc's end, even if rounding in the running sum would add one more step.
    for (float t = 0.f; t < time && k < count - 1; t += step)
        _line->setPosition(k++, ArcPosition(start, direction, v0, angle, t));
    const engine::Vec3 end = ArcPosition(start, direction, v0, angle, time);
    // When the time is a whole multiple of the step the loop writes one point fewer than counted; the unwritten
    // tail repeats the end so the line never shows a stale point.
    while (k < count) _line->setPosition(k++, end);
}

void Projectil::onUpdate() {
    if (!_targetPos || !_firePoint) return;
    const engine::Vec3 f = _firePoint->position();
    const engine::Vec3 p = _targetPos->position();
    groundDirection = engine::Vec3(p.x - f.x, 0.f, p.z - f.z);
    const float d = glm::length(groundDirection);
    const float dy = p.y - f.y;
    const float r = std::sqrt(d * d + dy * dy);
    const float h = std::max(dy + r / 2.f - _heightParabola, 0.01f);
    CalculatePathWithHeight(engine::Vec3(d, dy, 0.f), h, v0, angle, time);
    DrawPath(flatDirection(groundDirection), v0, angle, time, _step);
}

void Projectil::MoveAtack() {
    if (!_firePoint) return;
    startSequence(Coroutine_Movement(theBombAtack, _firePoint->position(), flatDirection(groundDirection), v0, angle,
                                     time));
}

engine::Sequence Projectil::Coroutine_Movement(engine::Ref<engine::GameObject> bomb, engine::Vec3 start,
                                               engine::Vec3 direction, float v0, float angle, float time) {
    // A NaN time (no arc) fails both tests at once: the bomb is not moved.
    float t = 0.f;
    while (t < time) {
        if (bomb) bomb->transform().setPosition(ArcPosition(start, direction, v0, angle, t));
        t += engine::Time::deltaTime() * _initialVelocity;
        co_await engine::NextFrame{};
    }
    // Past the arc's end the bomb touched nothing: it falls on along the same curve until a tile or the ground ends
    // it (it is destroyed then), or it drops out of the level.
    while (bomb && t >= time) {
        const engine::Vec3 at = ArcPosition(start, direction, v0, angle, t);
        if (at.y < start.y - kFallLimit) break;
        bomb->transform().setPosition(at);
        t += engine::Time::deltaTime() * _initialVelocity;
        co_await engine::NextFrame{};
    }
}

}  // namespace game
