/*
 * Draws integers from one process-wide generator and counts the draws.
 */
#include "engine/Random.h"

namespace engine {

std::mt19937_64& Random::generator() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    ++s_draws;
    // The distribution includes both ends, hence the - 1: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(generator());
}

void Random::Seed(std::uint64_t seed) {
    generator().seed(seed);
    s_draws = 0;
}

std::uint64_t Random::DrawCount() { return s_draws; }

}  // namespace engine
