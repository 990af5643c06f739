// The results chart writes a picture of every pair, or says why it cannot.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "modes/ResultsChart.h"
#include "modes/ResultsFile.h"
#include "modes/ResultsTable.h"

namespace {

namespace fs = std::filesystem;
using namespace c3d::modes;

// Charts keep font caches for the whole process; they are freed once, after every test.
class ChartFonts : public ::testing::Environment {
public:
    // An environment is torn down after the last test of the program. Freeing the caches in a
    // fixture instead would pull them away between tests that still draw charts.
    void TearDown() override { ReleaseChartFonts(); }
};
// Initialising this constant registers the environment before main runs the tests. GoogleTest
// takes ownership of the object, so it is not deleted here.
[[maybe_unused]] const ::testing::Environment* const kChartFonts = ::testing::AddGlobalTestEnvironment(new ChartFonts);

class ResultsChartTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X's inside pattern, so dir is taken from it only afterwards. If that
    // fails, dir stays empty and TearDown has nothing to remove.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "c3d-chart-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed cleanup cannot hide the
        // result of the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Width and height from the PNG header.
    static std::pair<std::uint32_t, std::uint32_t> pngSize(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        // The first 24 bytes hold the signature, the start of the first chunk, and then width at
        // 16 and height at 20. Zero filling makes a missing or short file fail the letter checks
        // instead of comparing random bytes.
        unsigned char h[24] = {};
        in.read(reinterpret_cast<char*>(h), sizeof h);
        EXPECT_EQ(h[1], 'P');
        EXPECT_EQ(h[2], 'N');
        EXPECT_EQ(h[3], 'G');
        // PNG numbers have their highest byte first: 0, 0, 5, 0 reads as 5 * 256 = 1280. Each byte
        // is widened before the shift so that a high one cannot run into an int's sign bit.
        auto be = [&](int at) {
            return std::uint32_t(h[at]) << 24 | std::uint32_t(h[at + 1]) << 16 |
                   std::uint32_t(h[at + 2]) << 8 | std::uint32_t(h[at + 3]);
        };
        return {be(16), be(20)};
    }
    fs::path dir;
};

TEST_F(ResultsChartTest, PictureGrowsWithTheDepthRanges) {
    const GameResult small[] = {MakeResult(3, 3, Outcome::WhiteWins, 40)};
    // Three pairs are enough for five by five cells, because the ranges count and not the pairs:
    // White's depths run from 3 to 7 and so do Black's.
    const GameResult wide[] = {MakeResult(3, 3, Outcome::WhiteWins, 40), MakeResult(7, 3, Outcome::Draw, 0),
                               MakeResult(3, 7, Outcome::BlackWins, 12)};
    ASSERT_EQ(WriteResultsChart(Tally(small), "one pair", dir / "small.png"), std::nullopt);
    ASSERT_EQ(WriteResultsChart(Tally(wide), "five by five", dir / "wide.png"), std::nullopt);
    const auto [w1, h1] = pngSize(dir / "small.png");
    const auto [w5, h5] = pngSize(dir / "wide.png");
    EXPECT_GT(w5, w1);  // three panels each four cells wider
    EXPECT_GT(h5, h1);
    // No partly written file may remain beside the finished picture.
    EXPECT_FALSE(fs::exists(dir / "wide.png.partial"));
}

TEST_F(ResultsChartTest, RefusesAnEmptyTableAndReportsAnUnwritablePath) {
    const auto empty = WriteResultsChart(Tally({}), "nothing", dir / "empty.png");
    ASSERT_TRUE(empty.has_value());
    EXPECT_NE(empty->find("no result lines"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "empty.png"));

    const GameResult one[] = {MakeResult(3, 3, Outcome::Draw, 0)};
    // The folder is never created, so the write has to fail, and the message must name the path.
    const auto unwritable = WriteResultsChart(Tally(one), "x", dir / "missing-folder" / "c.png");
    ASSERT_TRUE(unwritable.has_value());
    EXPECT_NE(unwritable->find("missing-folder"), std::string::npos);
}

}  // namespace
