// Projectil: the bomb's ballistic arc from a fire point to the target tile, shown as a path line every frame,
// and the flights that carry launched bombs along their arcs one frame at a time. Every bomb flies its own arc,
// from where it was launched, to the end; one that reaches the end without touching a tile (its tile broke
// meanwhile) falls on along the same curve until it hits the next tile or comes down on the ground
// (BombExplosion), so no bomb is ever left in the air.
#pragma once

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/math.h"
#include "engine/render/line_renderer.h"
#include "engine/time/sequence.h"

namespace game {

class Projectil : public engine::Component {
public:
    static void describe(engine::ComponentType<Projectil>& type);

    /// Scales how fast the arc's time runs during a flight (arc seconds per second); > 0.
    float _initialVelocity = 1.f;
    /// The path line; may be empty (nothing drawn).
    engine::Ref<engine::LineRenderer> _line;
    /// Arc time between two points of the path line, seconds; values below 0.01 are raised to 0.01.
    float _step = 0.1f;
    /// Where the arc starts; read afresh every frame.
    engine::Ref<engine::Transform> _firePoint;
    /// The target; empty means no arc.
    engine::Ref<engine::Transform> _targetPos;
    /// Lowers the arc's apex by this many world units.
    float _heightParabola = 0.f;

    /// The bomb the next MoveAtack flies (set by the attack before each launch).
    engine::Ref<engine::GameObject> theBombAtack;
    /// Launch elevation (radians), launch speed (units/s), arc time at which the bomb comes down to the
    /// target's height (seconds), and the horizontal vector from the fire point to the target.
    float angle = 0.f;
    float v0 = 0.f;
    float time = 0.f;
    engine::Vec3 groundDirection{0.f};

    /// Aims at `tile`'s transform; an empty or destroyed tile clears the target and empties the path line.
    void SetTileAtack(engine::Ref<engine::GameObject> tile);
    /// Flies theBombAtack along the current arc; bombs launched earlier fly on along their own.
    void MoveAtack();

    /// (−b + sign·√(b² − 4ac)) ÷ 2a; NaN when the discriminant is negative.
    static float QuadraticEquation(float a, float b, float c, float sign);
    /// Solves the arc to `targetPos` = (horizontal distance, height difference, 0) whose apex is `h` above the
    /// start. With no real solution the three results are NaN.
    static void CalculatePathWithHeight(engine::Vec3 targetPos, float h, float& v0, float& angle, float& time);
    /// Writes the path line for the arc along the unit horizontal `direction` (or zero), from the fire point.
    void DrawPath(engine::Vec3 direction, float v0, float angle, float time, float step);

    /// Point of the arc at arc time `t` (seconds) from `start`.
    static engine::Vec3 ArcPosition(engine::Vec3 start, engine::Vec3 direction, float v0, float angle, float t);

    void onUpdate() override;

    /// Longest path line drawn; a longer arc is treated as no arc (it could never be a reachable tile).
    static constexpr int kMaxPathPoints = 10000;
    /// A bomb falling past its arc's end with nothing below is let go this far under its launch point (world
    /// units): it has left the level, and its own SelfDestruction removes it.
    static constexpr float kFallLimit = 100.f;

private:
    engine::Sequence Coroutine_Movement(engine::Ref<engine::GameObject> bomb, engine::Vec3 start,
                                        engine::Vec3 direction, float v0, float angle, float time);
};

}  // namespace game
