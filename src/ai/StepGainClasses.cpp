/*
 * Builds, once per side, the simple steps grouped by how much they change the side's sum of man
 * worths. Build lists the steps between real cells, sorts them by gain and cuts the sorted list
 * where neighbouring gains are far enough apart. The sort is what allows the grouping to compare
 * neighbours only.
 */
#include "ai/StepGainClasses.h"

#include <algorithm>
#include <cstdint>

#include "ai/FastEvaluation.h"

namespace c3d::ai {
namespace {

struct Step {
    double gain;
    int from;
    int shift;
};

std::vector<StepGainClass> Build(Side side) {
    const std::array<double, kCellCount>& worth =
        side == Side::White ? ManWorths().white : ManWorths().black;
    // Every step that stays on real squares, in all four directions: the masks of a position
    // select the directions its side may take.
    std::vector<Step> steps;
    for (int from = 0; from < kCellCount; ++from) {
        if (!InTable(from)) continue;
        for (const int shift : {-4, -5, 4, 5}) {
            const int to = from + shift;
            if (!InTable(to)) continue;
            steps.push_back({worth[static_cast<std::size_t>(to)] - worth[static_cast<std::size_t>(from)],
                             from, shift});
        }
    }
    std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.gain < b.gain; });
    std::vector<StepGainClass> classes;
    double last = 0.0;
    for (const Step& step : steps) {
        // The gap is measured from the previous step, not from the first of the class, so close
        // gains chain: with a limit of 1, gains 0, 0.8 and 1.6 share a class and 2.7 opens the
        // next.
        if (classes.empty() || step.gain - last > 2.0 * kSumErrorBound) classes.emplace_back();
        last = step.gain;
        StepGainClass& c = classes.back();
        std::uint64_t& mask = step.shift == -4 ? c.minus4
                              : step.shift == -5 ? c.minus5
                              : step.shift == 4  ? c.plus4
                                                 : c.plus5;
        mask |= CellBit(step.from);
    }
    return classes;
}

}  // namespace

const std::vector<StepGainClass>& StepGainClasses(Side side) {
    // Both lists are built on the first call, whichever side is asked for; later calls return the
    // same objects.
    static const std::vector<StepGainClass> white = Build(Side::White);
    static const std::vector<StepGainClass> black = Build(Side::Black);
    return side == Side::White ? white : black;
}

}  // namespace c3d::ai
