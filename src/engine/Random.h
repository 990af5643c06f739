#pragma once
// The shared random integer generator. Every random draw of the game goes through this one
// generator so that tests can seed it and replay a run exactly. The game itself never seeds it:
// it starts from a seed taken from the system's entropy source.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    // A uniform integer in [minInclusive, maxExclusive). With maxExclusive <= minInclusive it
    // returns minInclusive (an empty range has nothing else to give).
    static int Range(int minInclusive, int maxExclusive);

    // Makes the sequence of draws repeatable (tests, benchmarks, trials with a fixed seed).
    static void Seed(std::uint64_t seed);

    // Number of draws made since the last Seed (or start); lets tests see that a draw happened.
    static std::uint64_t DrawCount();

private:
    static std::mt19937_64& generator();
    static inline std::uint64_t s_draws = 0;
};

}  // namespace engine
