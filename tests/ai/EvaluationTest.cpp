// The static value, checked on both evaluations (State's and the bit-set one), which must
// agree to the bit.
#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <utility>

#include <gtest/gtest.h>

#include "ai/Evaluation.h"
#include "ai/FastEvaluation.h"
#include "ai/StepGainClasses.h"
#include "ai/PositionText.h"
#include "ai/State.h"
#include "Cells.h"

namespace c3d::ai {
namespace {

using namespace test;

class ViewerGuard {
public:
    explicit ViewerGuard(std::string viewer) : saved_(Evaluation::s_viewer) {
        Evaluation::s_viewer = std::move(viewer);
    }
    ~ViewerGuard() { Evaluation::s_viewer = saved_; }

private:
    std::string saved_;
};

float LiteralValue(const Cells& cells, bool whiteView) {
    State state(cells);
    state.CountValue(whiteView);
    return state.GetValue();
}

struct ValueCase {
    const char* why;
    Cells position;
    double fromWhite;  // the exact float, written as a double
};

TEST(Evaluation, ValuesAreExactFloatSumsInCellOrder) {
    const ValueCase kCases[] = {
        {"start: the order of additions leaves a tiny remainder",
         *ParsePositionText(kStartPositionText).cells, 1.9073486328125e-06},
        {"white man on its home corner", CellsWith({{31, W}}), 1.35f},
        {"white man on the crowning row: 1.55 rounded up by the sum", CellsWith({{0, W}}),
         1.5500000715255737},
        {"white man in the middle", CellsWith({{14, W}}), 1.2374999523162842},
        {"black man on the crowning row, seen from White", CellsWith({{34, B}}),
         -1.5500000715255737},
        {"black man on its start row one in from the edge", CellsWith({{6, B}}), -1.175f},
        {"queens count nothing", CellsWith({{0, WQ}, {34, BQ}, {14, BQ}}), 0.0},
    };
    for (const ValueCase& c : kCases) {
        const float expected = static_cast<float>(c.fromWhite);
        EXPECT_EQ(LiteralValue(c.position, true), expected) << c.why;
        EXPECT_EQ(LiteralValue(c.position, false), -expected) << c.why;
        const Bitboard board = Bitboard::FromCells(c.position);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(StaticValue(board, true)),
                  std::bit_cast<std::uint32_t>(LiteralValue(c.position, true))) << c.why;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(StaticValue(board, false)),
                  std::bit_cast<std::uint32_t>(LiteralValue(c.position, false))) << c.why;
    }
}

// The fast search skips a static child when its exact sum, widened by kSumErrorBound, cannot
// reach the best float sum found; that is sound only while the bound holds for every set of men.
TEST(Evaluation, FloatSumsStayWithinTheBoundOfTheExactSums) {
    std::mt19937_64 rng(5);
    double worst = 0.0;
    for (int n = 0; n < 20000; ++n) {
        // Dense sets too (up to all 32 squares), where the partial sums are largest.
        const std::uint64_t men = rng() & (n % 4 == 0 ? kPlayableCells : rng() & kPlayableCells);
        for (const bool white : {true, false}) {
            double exact = 0.0;
            for (std::uint64_t m = men; m != 0; m &= m - 1) {
                const auto cell = static_cast<std::size_t>(std::countr_zero(m));
                exact += white ? ManWorths().white[cell] : ManWorths().black[cell];
            }
            const double error = std::abs(double(ManSumCache::SideSum(men, white)) - exact);
            worst = std::max(worst, error);
            ASSERT_LE(error, kSumErrorBound) << std::hex << men << (white ? " white" : " black");
        }
    }
    EXPECT_GT(worst, 0.0) << "the sample should contain sums that round";
    EXPECT_EQ(ManSumCache::SideSum(kPlayableCells, true),
              StaticValue(Bitboard{kPlayableCells, 0, 0, 0}, true));
}

// A node over static children values only the steps of the best gain class its men can take;
// that is exact only if every step on the board is in exactly one class, with the same gain
// there as its worth change, and the classes lie more than twice the rounding bound apart.
TEST(Evaluation, StepGainClassesAreDisjointAndFarApart) {
    for (const Side side : {Side::White, Side::Black}) {
        const auto& worth = side == Side::White ? ManWorths().white : ManWorths().black;
        const std::vector<StepGainClass>& classes = StepGainClasses(side);
        ASSERT_GT(classes.size(), 3u);
        double previousMax = -1e9;
        std::size_t steps = 0;
        for (const StepGainClass& c : classes) {
            double low = 1e9, high = -1e9;
            for (const auto& [mask, shift] : {std::pair{c.minus4, -4}, {c.minus5, -5}, {c.plus4, 4}, {c.plus5, 5}}) {
                for (std::uint64_t m = mask; m != 0; m &= m - 1, ++steps) {
                    const int from = std::countr_zero(m);
                    ASSERT_TRUE(InTable(from + shift)) << from << " " << shift;
                    const double gain = worth[static_cast<std::size_t>(from + shift)] -
                                        worth[static_cast<std::size_t>(from)];
                    low = std::min(low, gain);
                    high = std::max(high, gain);
                }
            }
            EXPECT_LE(high - low, 2.0 * kSumErrorBound * 32) << "one class holds one gain (up to ties)";
            EXPECT_GT(low - previousMax, 2.0 * kSumErrorBound) << "classes are far apart";
            previousMax = high;
        }
        std::size_t realSteps = 0;
        for (int from = 0; from < kCellCount; ++from) {
            for (const int shift : {-4, -5, 4, 5}) realSteps += InTable(from) && InTable(from + shift);
        }
        EXPECT_EQ(steps, realSteps) << "every step is in exactly one class";
    }
}

TEST(Evaluation, OnlyTheTextWhiteViewsFromWhitesSide) {
    const Cells oneWhiteMan = CellsWith({{31, W}});
    struct Case { const char* viewer; float value; bool bPlayer; };
    const Case kCases[] = {{"White", 1.35f, true}, {"Black", -1.35f, false},
                           {"", -1.35f, false}, {"white", -1.35f, false}};
    for (const Case& c : kCases) {
        ViewerGuard viewer(c.viewer);
        State state(oneWhiteMan);
        state.CountValue();
        EXPECT_EQ(state.GetValue(), c.value) << '"' << c.viewer << '"';
        EXPECT_EQ(state.b_player, c.bPlayer) << '"' << c.viewer << '"';
    }
}

}  // namespace
}  // namespace c3d::ai
