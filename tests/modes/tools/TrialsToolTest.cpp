// checkers-tools trials and chart, run as a person runs them.
#include "ToolsFixture.h"

namespace c3d::test {
namespace {

using TrialsToolTest = ToolsTest;

// The same 60 games are played once with no --jobs option and once with --jobs 3, both with seed
// 3. Exit code, line count, depth columns and stored keys must match. The outcome columns are left
// uncompared, so a difference there does not fail the test.
TEST_F(TrialsToolTest, SideBySideWritesWhatTheSequentialRunWritesApartFromOutcomes) {
    const fs::path one = dir / "one";
    const fs::path two = dir / "two";
    const ToolRun a = Tools("trials --data-dir " + one.string() + " --games 60 --seed 3");
    const ToolRun b = Tools("trials --data-dir " + two.string() + " --games 60 --jobs 3 --seed 3");
    ASSERT_EQ(a.code, 0) << a.output;
    ASSERT_EQ(b.code, 0) << b.output;
    const auto ra = Results(one);
    const auto rb = Results(two);
    ASSERT_EQ(ra.size(), 60u);
    ASSERT_EQ(rb.size(), 60u);
    for (std::size_t i = 0; i < ra.size(); ++i) {
        EXPECT_EQ(ra[i].deepWhite, rb[i].deepWhite) << i;
        EXPECT_EQ(ra[i].deepBlack, rb[i].deepBlack) << i;
        EXPECT_EQ(ra[i].deepWhite, 3 + static_cast<int>(i) / 25) << i;  // 25 per pair, White's depth first
    }
    // After 60 games two pairs of 25 are done and 10 games of the third are counted, so White's
    // depth is 3 + 2 = 5, Black's is still 3 and the count is 10.
    EXPECT_EQ(Keys(one), (std::vector<int>{5, 3, 10}));
    EXPECT_EQ(Keys(two), Keys(one));
    // rfind with position 0 can only match at the very start, so this asks whether the file begins
    // with the header.
    EXPECT_EQ(Read(one / "wyniki.csv").rfind(modes::HeaderLine(), 0), 0u);
    EXPECT_NE(b.output.find("60/625 games"), std::string::npos) << b.output;
}

TEST_F(TrialsToolTest, ARunResumesWhereTheStoreLeftOffAndStopsAtTheSeriesEnd) {
    ASSERT_EQ(Tools("trials --data-dir " + dir.string() + " --games 20").code, 0);
    const ToolRun more = Tools("trials --data-dir " + dir.string() + " --games 10");
    ASSERT_EQ(more.code, 0) << more.output;
    EXPECT_EQ(Results(dir).size(), 30u);
    const std::string text = Read(dir / "wyniki.csv");
    EXPECT_EQ(text.find(modes::HeaderLine(), 1), std::string::npos) << "one header only";
    // 20 + 10 = 30 games is one full pair plus 5, so White's depth has moved from 3 to 4. A second
    // run that started over would have left 3, 3, 10.
    EXPECT_EQ(Keys(dir), (std::vector<int>{4, 3, 5}));

    {  // the last game of the series is next: 624 games recorded and counted
        // Truncating drops the 30 lines written above. The enclosing block matters too: the file
        // is flushed and closed, and the store released, before the tool opens the same folder.
        std::ofstream file(dir / "wyniki.csv", std::ios::binary | std::ios::trunc);
        file << modes::HeaderLine();
        for (int i = 0; i < modes::kSeriesGames - 1; ++i) {
            const modes::DepthPair pair = modes::PairOfGame(i);
            file << modes::FormatResultLine({pair.deepWhite, pair.deepBlack, 0, 0, 0, 0});
        }
        auto store = engine::SqliteSettingsStore::open(dir);
        // These keys must tell the same story as the file. Depths 7 and 7 are the 25th and last
        // pair, so 24 pairs of 25 games plus 24 more make 624, the number of lines just written.
        store->SetInt(modes::kKeyDeepWhite, 7);
        store->SetInt(modes::kKeyDeepBlack, 7);
        store->SetInt(modes::kKeyLong, 24);
    }
    // Five games are asked for but one remains, so the run has to stop at the series end and still
    // exit with 0.
    const ToolRun last = Tools("trials --data-dir " + dir.string() + " --games 5");
    ASSERT_EQ(last.code, 0) << last.output;
    EXPECT_EQ(Results(dir).size(), 625u) << "only one game was left";
    EXPECT_EQ(last.output.find("settings store counted"), std::string::npos) << "they agreed: " << last.output;
    // Starting a finished series again is no error: it exits with 0, says so and adds no line.
    const ToolRun over = Tools("trials --data-dir " + dir.string());
    EXPECT_EQ(over.code, 0) << over.output;
    EXPECT_NE(over.output.find("series is complete"), std::string::npos) << over.output;
    EXPECT_EQ(Results(dir).size(), 625u);
}

// A folder stands where the results file belongs, so it can be neither read nor appended to. The
// tool must notice this before playing, because a game counted in the store without a line in the
// file would leave the two disagreeing.
TEST_F(TrialsToolTest, AResultsFileThatCannotBeReadStopsTheRunBeforeAnyGame) {
    // Before, each run here started (and counted) a game whose line could not be written.
    fs::create_directories(dir / "wyniki.csv");
    // Both one job and several are tried, since each has to make the check before its first game.
    for (const char* jobs : {"1", "2"}) {
        const ToolRun run = Tools("trials --data-dir " + dir.string() + " --games 3 --jobs " + jobs);
        EXPECT_EQ(run.code, 1) << jobs << ": a failed write is a failure, not bad input";
        EXPECT_NE(run.output.find("wyniki.csv\" is a folder"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("nothing was played"), std::string::npos) << run.output;
    }
    EXPECT_EQ(Keys(dir), (std::vector<int>{0, 0, 0})) << "no place in the series was used up";
}

// The schedule's depths run from 3 to 7, so a stored White depth of 12 cannot come from a trials
// run. It is refused as bad input with code 2, unlike the failed write above, which gives 1, and
// no results file is left behind.
TEST_F(TrialsToolTest, RefusesScheduleKeysTheTrialsNeverWrite) {
    {
        auto store = engine::SqliteSettingsStore::open(dir);
        store->SetInt(modes::kKeyDeepWhite, 12);
        store->SetInt(modes::kKeyDeepBlack, 3);
    }
    const ToolRun run = Tools("trials --data-dir " + dir.string() + " --games 1");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("never writes"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir / "wyniki.csv"));
}

TEST_F(TrialsToolTest, ChartDrawsAResultsFileAndNamesTheLineOfABadOne) {
    ASSERT_EQ(Tools("trials --data-dir " + dir.string() + " --games 30").code, 0);
    const ToolRun chart = Tools("chart " + (dir / "wyniki.csv").string() + " --out " + (dir / "c.png").string());
    ASSERT_EQ(chart.code, 0) << chart.output;
    // A PNG file starts with the byte 0x89 followed by the letters PNG, hence the substring from
    // index 1.
    EXPECT_EQ(Read(dir / "c.png").substr(1, 3), "PNG");

    std::ofstream(dir / "bad.csv") << modes::HeaderLine() << ";3;3;1;0;40;0\n;3;3;1;0;forty;0\n";
    const ToolRun bad = Tools("chart " + (dir / "bad.csv").string() + " --out " + (dir / "bad.png").string());
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.output.find("bad.csv:3:"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("MOVES WHITE"), std::string::npos) << bad.output;
    EXPECT_FALSE(fs::exists(dir / "bad.png"));
}

}  // namespace
}  // namespace c3d::test
