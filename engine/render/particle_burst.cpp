/*
 * Simulates bursts of short-lived particles on the CPU in world space. While enabled, the
 * component is registered with the Renderer, which reads the particles, their size and colour when
 * it builds its list. play() appends to particles_, onUpdate() ages, moves and drops them, and
 * played_ links the two, so that the end of a burst is noticed once.
 */
#include "engine/render/particle_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/render/renderer.h"

namespace engine {

// The state must not be zero, since shifts and xors of zero stay zero; play() seeds it before the
// first draw.
float ParticleBurst::random01() {
    // xorshift64*: cheap, and independent of the game's own random sequence.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // Keeps the top 24 bits, which a float holds exactly, so the result can reach 0 but not 1.
    return float((rng_ * 2685821657736338717ull) >> 40) / float(1ull << 24);
}

void ParticleBurst::play() {
    if (rng_ == 0) rng_ = world().service<Renderer>().nextParticleSeed();
    played_ = true;
    const Vec3 origin = transform().position();
    const Quat orientation = transform().rotation();
    // A spread of 0 gives 1 (straight up), 90 gives 0 (a half sphere) and 180 gives -1 (the full
    // sphere).
    const float cosMax = std::cos(glm::radians(std::clamp(spread, 0.f, 180.f)));
    const float ls = std::clamp(lifetimeSpread, 0.f, 1.f), ss = std::clamp(speedSpread, 0.f, 1.f);
    const int emitted = std::clamp(count, 0, kMaxCount);
    for (int i = 0; i < emitted; ++i) {
        // Uniform direction in the cone about +y, then turned with the object.
        float cosTheta = 1.f - random01() * (1.f - cosMax);
        float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
        float phi = random01() * 6.2831853f;
        Vec3 dir(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        Particle p;
        p.position = origin;
        p.velocity = orientation * dir * (speed * (1.f + ss * (2.f * random01() - 1.f)));
        // With lifetime 0.7 and spread 0.3 this runs from 0.49 to 0.91 seconds. The floor keeps
        // sizeAt() and colorAt() from dividing by zero.
        p.lifetime = std::max(0.01f, lifetime * (1.f + ls * (2.f * random01() - 1.f)));
        particles_.push_back(p);
    }
}

float ParticleBurst::sizeAt(const Particle& p) const {
    float t = clamp01(p.age / p.lifetime);
    return startSize + (endSize - startSize) * t;
}

Color ParticleBurst::colorAt(const Particle& p) const {
    float t = clamp01(p.age / p.lifetime);
    return startColor + (endColor - startColor) * t;
}

void ParticleBurst::onEnable() { world().service<Renderer>().add(*this); }

void ParticleBurst::onStart() {
    if (playOnStart) play();
}

void ParticleBurst::onUpdate() {
    // Without this, a burst still waiting for play() would look finished and destroy its object.
    if (!played_) return;
    const float dt = world().clock().deltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (particles_.empty()) {
        played_ = false;
        if (destroyWhenDone) world().destroy(gameObject());
    }
}

void ParticleBurst::onDisable() {
    if (auto* r = world().findService<Renderer>()) r->remove(*this);
}

}  // namespace engine

void engine::ParticleBurst::describe(ComponentType<ParticleBurst>& type) {
    STACKMINE_FIELD(type, count);
    STACKMINE_FIELD(type, lifetime);
    STACKMINE_FIELD(type, lifetimeSpread);
    STACKMINE_FIELD(type, speed);
    STACKMINE_FIELD(type, speedSpread);
    STACKMINE_FIELD(type, spread);
    STACKMINE_FIELD(type, gravity);
    STACKMINE_FIELD(type, startSize);
    STACKMINE_FIELD(type, endSize);
    STACKMINE_FIELD(type, startColor);
    STACKMINE_FIELD(type, endColor);
    STACKMINE_FIELD(type, playOnStart);
    STACKMINE_FIELD(type, destroyWhenDone);
    // The negated comparisons also reject NaN, which a plain out-of-range test would let through.
    type.validate([](const ParticleBurst& p, engine::ValidationContext& v) {
        if (p.count < 0 || p.count > engine::ParticleBurst::kMaxCount)
            v.error("count", "must lie between 0 and " + std::to_string(engine::ParticleBurst::kMaxCount));
        if (!(p.lifetime > 0.f)) v.error("lifetime", "must be above 0 seconds");
        if (!(p.lifetimeSpread >= 0.f && p.lifetimeSpread <= 1.f)) v.error("lifetimeSpread", "runs from 0 to 1");
        if (!(p.speedSpread >= 0.f && p.speedSpread <= 1.f)) v.error("speedSpread", "runs from 0 to 1");
        if (!(p.spread >= 0.f && p.spread <= 180.f)) v.error("spread", "runs from 0 to 180 degrees");
    });
}
