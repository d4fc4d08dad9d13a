// ParticleBurst: an effect of coloured round billboards flung out from the object at once (explosions, sparkles).
// Each particle lives `lifetime` seconds, leaves at `speed` in a cone about the object's up, falls with `gravity`,
// and blends size and colour from start to end over its life. Plays when started (playOnStart) or on play();
// with destroyWhenDone the effect's object is destroyed once its last particle is gone. Simulated in world
// space every frame, window or not; seeded per world so headless runs repeat.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/math.h"

namespace engine {

struct Particle {
    Vec3 position;  ///< world
    Vec3 velocity;  ///< world units per second
    float age = 0.f, lifetime = 1.f;  ///< seconds
};

class ParticleBurst final : public Component {
public:
    static void describe(ComponentType<ParticleBurst>& type);

    /// Most particles one play() emits (a bad count in data must not exhaust memory).
    static constexpr int kMaxCount = 10000;

    // --- scene data ---
    int count = 24;
    float lifetime = 0.7f;        ///< seconds
    float lifetimeSpread = 0.3f;  ///< each particle lives lifetime × (1 ± this), 0..1
    float speed = 4.f;            ///< world units per second
    float speedSpread = 0.5f;     ///< each particle leaves at speed × (1 ± this), 0..1
    float spread = 180.f;         ///< half-angle of the cone about the object's up, degrees (180: every way)
    float gravity = 9.81f;        ///< downward acceleration, world units per second²
    float startSize = 0.35f, endSize = 0.05f;  ///< world units across
    Color startColor{1.f, 0.8f, 0.3f, 1.f};
    Color endColor{0.9f, 0.2f, 0.1f, 0.f};
    bool playOnStart = true;
    bool destroyWhenDone = true;

    /// Emits `count` new particles now (adding to any still alive).
    void play();
    bool isPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Size and colour of a particle at its age.
    float sizeAt(const Particle& p) const;
    Color colorAt(const Particle& p) const;

    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

private:
    float random01();
    std::vector<Particle> particles_;
    std::uint64_t rng_ = 0;
    bool played_ = false;
};

}  // namespace engine
