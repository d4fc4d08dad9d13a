// Seeded uniform random numbers for game code. One process-wide generator so a run with the same seed
// (the --seed option) makes the same choices.
#pragma once

#include <cstdint>

namespace engine::Random {

void seed(std::uint64_t seed);
/// Uniform float in [min, max] (both ends included).
float range(float min, float max);
/// Uniform int in [min, maxExclusive); returns min when the range is empty.
int range(int min, int maxExclusive);
/// Uniform float in [0, 1].
float value();

}  // namespace engine::Random
