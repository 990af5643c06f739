/*
 * Builds the samples for a sound name: a knock of noise and sines for "move", lists of notes for
 * the other known names, and one short tone for an unknown name. Each result is scaled to a peak
 * of 0.8 as the last step, so note gains set only the balance within a clip and overlapping notes
 * cannot push it out of range.
 */
#include "engine/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

namespace {
constexpr float kTau = 6.28318530718f;

struct Note {
    float start;     // seconds
    float length;    // seconds
    float frequency; // Hz
    float gain;
};

// A soft square-ish tone (a few odd harmonics) with a quick attack and exponential decay.
void addTone(std::vector<float>& out, int rate, const Note& n) {
    const auto first = static_cast<std::size_t>(n.start * static_cast<float>(rate));
    const auto count = static_cast<std::size_t>(n.length * static_cast<float>(rate));
    // The buffer only grows and samples are added in, so notes may overlap or come in any order;
    // the last two of "win" start together and sound as a chord.
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float attack = std::min(1.0f, t / 0.008f);
        // The ramps at both ends avoid an audible jump. A note shorter than 0.03 s never reaches
        // full release level: the 0.025 s "click" starts at 0.83 and falls from there.
        const float release = std::min(1.0f, (n.length - t) / 0.03f);
        // The decay is relative to the note's length, so short and long notes alike fall to
        // exp(-2.5), about 8 percent, at their end.
        const float env = attack * release * std::exp(-2.5f * t / n.length);
        const float ph = kTau * n.frequency * t;
        const float v = std::sin(ph) + 0.30f * std::sin(3.0f * ph) + 0.12f * std::sin(5.0f * ph);
        out[first + i] += n.gain * env * v;
    }
}

std::vector<float> woodenClick(int rate) {
    std::vector<float> out(static_cast<std::size_t>(0.09f * static_cast<float>(rate)), 0.0f);
    // A fixed seed gives the same knock on each call.
    std::minstd_rand rng(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float knock = noise(rng) * std::exp(-t / 0.0025f);
        const float body = 0.7f * std::sin(kTau * 820.0f * t) * std::exp(-t / 0.018f) +
                           0.4f * std::sin(kTau * 1930.0f * t) * std::exp(-t / 0.009f);
        out[i] = 0.6f * knock + body;
    }
    return out;
}

std::vector<float> notes(int rate, std::initializer_list<Note> list) {
    std::vector<float> out;
    for (const Note& n : list) addTone(out, rate, n);
    return out;
}

void normalize(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::abs(v));
    // A silent or empty buffer has no peak to scale by, and dividing by 0 would fill it with NaN.
    if (m > 0.0f)
        for (float& v : s) v *= peak / m;
}
}  // namespace

std::vector<float> SynthesizeClip(std::string_view name, int sampleRate) {
    // The floor keeps a zero or negative rate away from the divisions and buffer sizes.
    const int rate = std::max(8000, sampleRate);
    std::vector<float> s;
    if (name == "move") {
        s = woodenClick(rate);
    } else if (name == "win") {  // C5 E5 G5, then a held C6 over G5
        s = notes(rate, {{0.00f, 0.16f, 523.25f, 1.0f}, {0.14f, 0.16f, 659.25f, 1.0f}, {0.28f, 0.16f, 783.99f, 1.0f},
                         {0.42f, 0.55f, 1046.5f, 1.0f}, {0.42f, 0.55f, 783.99f, 0.5f}});
    } else if (name == "lose") {  // G4 F4 D4, then a long low B3
        s = notes(rate, {{0.00f, 0.22f, 392.00f, 1.0f}, {0.22f, 0.22f, 349.23f, 1.0f}, {0.44f, 0.22f, 293.66f, 1.0f},
                         {0.66f, 0.60f, 246.94f, 1.0f}});
    } else if (name == "click") {
        s = notes(rate, {{0.0f, 0.025f, 2400.0f, 1.0f}});
    } else {
        s = notes(rate, {{0.0f, 0.08f, 660.0f, 1.0f}});
    }
    normalize(s, 0.8f);
    return s;
}

}  // namespace engine
