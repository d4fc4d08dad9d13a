// PhysicsMaterial: how a collider's surface meets another one: its friction and bounciness, and for each the rule
// that makes one value of the two surfaces of a touching pair (the set of rules the standard engines have).
#pragma once

#include "engine/data/field_types.h"

namespace engine {

/// How a touching pair's two values make one. When the two surfaces ask for different rules, the one later in
/// this list is used: Maximum over Multiply over Minimum over Average.
enum class PhysicsCombine { Average, Minimum, Multiply, Maximum };
/// Its value names in scene data.
void describe(EnumType<PhysicsCombine>& type);

struct PhysicsMaterial {
    /// Friction coefficient, 0 (slides freely) and up. The default pair gives 0.5 × 0.5 = 0.25.
    float friction = 0.5f;
    /// Share of the approach speed a bounce gives back, 0 (none) to 1.
    float bounciness = 0.f;
    PhysicsCombine frictionCombine = PhysicsCombine::Multiply;
    PhysicsCombine bounceCombine = PhysicsCombine::Multiply;

    bool operator==(const PhysicsMaterial&) const = default;
};

/// One value from the two surfaces' values and rules.
float combine(float a, PhysicsCombine ruleA, float b, PhysicsCombine ruleB);
inline float combinedFriction(const PhysicsMaterial& a, const PhysicsMaterial& b) {
    return combine(a.friction, a.frictionCombine, b.friction, b.frictionCombine);
}
inline float combinedBounciness(const PhysicsMaterial& a, const PhysicsMaterial& b) {
    return combine(a.bounciness, a.bounceCombine, b.bounciness, b.bounceCombine);
}

}  // namespace engine
