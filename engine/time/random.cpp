#include "engine/time/random.h"

#include <random>

namespace engine::Random {
namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 g(12345);
    return g;
}
// Our own mapping from raw bits, so results do not depend on the standard library's distributions.
double unit() { return static_cast<double>(generator()() >> 11) * (1.0 / 9007199254740991.0); }
}  // namespace

void seed(std::uint64_t s) { generator().seed(s); }

float range(float min, float max) { return static_cast<float>(min + (max - min) * unit()); }

int range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(generator()() % span));
}

float value() { return static_cast<float>(unit()); }

}  // namespace engine::Random
