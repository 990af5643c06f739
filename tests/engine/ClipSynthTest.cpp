// The synthesised sounds both front ends play.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/ClipSynth.h"

namespace {

using engine::SynthesizeClip;

// Synthesises five clips at one sample rate, one of them under a made-up name, and checks their
// peak level, their order by length and that two of them differ.
TEST(ClipSynth, NamedClipsAreDistinctAndInRange) {
    const int rate = 44100;
    const auto move = SynthesizeClip("move", rate), win = SynthesizeClip("win", rate),
               lose = SynthesizeClip("lose", rate), click = SynthesizeClip("click", rate),
               other = SynthesizeClip("whatever", rate);
    for (const auto* clip : {&move, &win, &lose, &click, &other}) {
        ASSERT_FALSE(clip->empty());
        // Compares magnitudes, so a deep negative swing counts as the peak too. The result is
        // dereferenced, which the assertion above allows by ruling out an empty clip.
        const float peak = std::abs(*std::max_element(clip->begin(), clip->end(),
                                                      [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(peak, 0.5f);
        EXPECT_LE(peak, 1.0f);
    }
    EXPECT_LT(click.size(), move.size());
    EXPECT_LT(move.size(), win.size()) << "a fanfare is longer than a click";
    EXPECT_GT(lose.size(), static_cast<std::size_t>(rate));  // a phrase of more than a second
    EXPECT_NE(win, lose);
}

}  // namespace
