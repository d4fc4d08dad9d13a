/*
 * Merges two surface values under one rule, picked by comparing enumerator order, so reordering
 * PhysicsCombine changes results.
 */
#include "engine/physics/physics_material.h"

#include <algorithm>

namespace engine {

float combine(float a, PhysicsCombine ruleA, float b, PhysicsCombine ruleB) {
    switch (std::max(ruleA, ruleB)) {
        case PhysicsCombine::Average: return (a + b) * 0.5f;
        case PhysicsCombine::Minimum: return std::min(a, b);
        case PhysicsCombine::Multiply: return a * b;
        case PhysicsCombine::Maximum: return std::max(a, b);
    }
    // Reached only if the larger rule holds no named enumerator's value.
    return a * b;
}

}  // namespace engine
