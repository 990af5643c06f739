// Floats as their shortest exact text; the printf road (used where the standard library has
// no floating-point to_chars) must give the same texts as to_chars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "engine/FloatText.h"

namespace {

// Pins down the text form of floats in two passes. A table fixes exact texts, and a sweep over
// random bit patterns checks that each text parses back to the same float. Both passes run
// FloatText and FloatTextByPrintf side by side.
TEST(FloatText, ShortestTextsOfTheGamesValues) {
    struct Case {
        float value;
        const char* text;
    };
    // The shorter of plain and exponent form wins: "1e-04" has 5 characters against 6 for
    // "0.0001". Near 123456789 floats lie 8 apart, so that literal is already stored as 123456792.
    const Case cases[] = {
        {2.0f, "2"}, {-3.5f, "-3.5"}, {0.1f, "0.1"}, {0.0f, "0"}, {-0.0f, "-0"}, {1e-5f, "1e-05"},
        {15.707964f, "15.707964"}, {123456.0f, "123456"}, {0.26f, "0.26"}, {0.0001f, "1e-04"},
        {862920.0f, "862920"}, {123456789.0f, "123456792"}, {1e10f, "1e+10"}, {3.4028235e38f, "3.4028235e+38"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::FloatText(c.value), c.text) << c.text;
        EXPECT_EQ(engine::FloatTextByPrintf(c.value), c.text) << c.text;
    }
}

TEST(FloatText, EveryTextReadsBackAsTheSameFloat) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t b = bits(rng);
        float v = 0.0f;
        static_assert(sizeof v == sizeof b);
        // Random bits reach every exponent and sign, tiny denormals included, which evenly drawn
        // values would hardly do.
        std::memcpy(&v, &b, sizeof v);
        // A NaN equals nothing, itself included, so the comparison below would fail on it.
        if (!std::isfinite(v)) continue;
        for (const std::string& text : {engine::FloatText(v), engine::FloatTextByPrintf(v)})
            ASSERT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
        ASSERT_EQ(engine::FloatTextByPrintf(v), engine::FloatText(v));
    }
}

}  // namespace
