// The results file's lines: what the trials write and what the chart reads back.
#include <gtest/gtest.h>

#include <string_view>
#include <variant>

#include "modes/ResultsFile.h"
#include "modes/ResultsTable.h"

namespace {

using c3d::modes::FormatResultLine;
using c3d::modes::GameResult;
using c3d::modes::MakeResult;
using c3d::modes::Outcome;
using c3d::modes::ParseResults;
using c3d::modes::ResultsParseError;

TEST(ResultsFile, LinesAsTheTrialsWriteThem) {
    // The literal pins the exact bytes, including the empty first column and the space after the
    // later semicolons, so that new lines still fit under the header of existing files.
    EXPECT_EQ(c3d::modes::HeaderLine(),
              ";DEEP WHITE; DEEP BLACK; WHITE WIN; BLACK WIN; MOVES WHITE; MOVES BLACK\n");
    struct Case {
        std::string_view why;
        GameResult result;
        std::string_view line;
    };
    // A draw drops its move count, so the 57 passed in is written as 0. For a win the flag and the
    // count always sit on the winner's side: 123 moves won by Black give 0;1;0;123.
    const Case cases[] = {
        {"draw keeps every count at 0", MakeResult(3, 4, Outcome::Draw, 57), ";3;4;0;0;0;0\n"},
        {"White's win puts both sides' moves in White's column", MakeResult(5, 3, Outcome::WhiteWins, 40), ";5;3;1;0;40;0\n"},
        {"Black's win puts them in Black's column", MakeResult(7, 6, Outcome::BlackWins, 123), ";7;6;0;1;0;123\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatResultLine(c.result), c.line) << c.why;
}

TEST(ResultsFile, ReadsBackWhatItWrites) {
    // The draw is made with 0 moves, the value its line holds, so all three games can compare
    // equal after the round trip.
    const GameResult games[] = {MakeResult(3, 3, Outcome::WhiteWins, 41),
                                MakeResult(3, 3, Outcome::Draw, 0),
                                MakeResult(4, 3, Outcome::BlackWins, 66)};
    std::string text = c3d::modes::HeaderLine();
    for (const GameResult& g : games) text += FormatResultLine(g);
    const auto parsed = ParseResults(text);
    // Asserted first because std::get throws when the variant holds the other type.
    ASSERT_TRUE(std::holds_alternative<std::vector<GameResult>>(parsed));
    EXPECT_EQ(std::get<std::vector<GameResult>>(parsed),
              std::vector<GameResult>(std::begin(games), std::end(games)));
}

TEST(ResultsFile, ToleratesWindowsLineEndsJoinedFilesAndBlankLines) {
    // Two files put one after the other leave a second header in the middle. Headers and blank
    // lines are skipped wherever they occur, so two games remain from five lines.
    const std::string text =
        ";DEEP WHITE; DEEP BLACK; WHITE WIN; BLACK WIN; MOVES WHITE; MOVES BLACK\r\n"
        ";3;3;1;0;40;0\r\n"
        "\n"
        ";DEEP WHITE; DEEP BLACK; WHITE WIN; BLACK WIN; MOVES WHITE; MOVES BLACK\n"
        ";3;4;0;0;0;0";  // no final line end
    const auto parsed = ParseResults(text);
    ASSERT_TRUE(std::holds_alternative<std::vector<GameResult>>(parsed));
    EXPECT_EQ(std::get<std::vector<GameResult>>(parsed).size(), 2u);
}

TEST(ResultsFile, MalformedLinesNameTheirLineNumber) {
    struct Case {
        std::string_view why;
        std::string_view badLine;
        std::string_view reasonContains;
    };
    // The reasons name the column by its header title, so a reader can find the field. Spaces
    // follow the semicolons in the header but are refused in front of a number, as in "; 3".
    const Case cases[] = {
        {"missing empty first column", "3;3;1;0;40;0", "starts with \";\""},
        {"too few fields", ";3;3;1;0;40", "5 fields"},
        {"too many fields", ";3;3;1;0;40;0;9", "more than 6"},
        {"text in a number", ";3;x;1;0;40;0", "DEEP BLACK is \"x\""},
        {"empty field", ";3;3;;0;40;0", "WHITE WIN is \"\""},
        {"spaces are not numbers", ";3; 3;1;0;40;0", "DEEP BLACK"},
        {"fraction", ";3;3;1;0;40.5;0", "MOVES WHITE"},
        {"number too large for an int", ";3;3;1;0;99999999999;0", "MOVES WHITE"},
        {"win flag other than 0/1", ";3;3;2;0;40;0", "0 or 1"},
        {"two winners", ";3;3;1;1;40;0", "both sides"},
        {"negative moves", ";3;3;0;1;0;-4", "negative"},
        {"absurd depth", ";300;3;0;1;0;4", "outside 0..99"},
    };
    for (const Case& c : cases) {
        const std::string text = c3d::modes::HeaderLine() + ";3;3;0;0;0;0\n" + std::string(c.badLine) + "\n;3;3;0;0;0;0\n";
        const auto parsed = ParseResults(text);
        ASSERT_TRUE(std::holds_alternative<ResultsParseError>(parsed)) << c.why;
        const auto& error = std::get<ResultsParseError>(parsed);
        EXPECT_EQ(error.line, 3u) << c.why;
        EXPECT_NE(error.reason.find(c.reasonContains), std::string::npos) << c.why << ": " << error.reason;
    }
}

TEST(ResultsTable, CountsOutcomesPerPairAndTheDepthRanges) {
    // Two pairs are played, (3, 3) three times and (5, 4) once. The ranges are taken over all
    // games, White 3 to 5 and Black 3 to 4, so they span six pairs, of which four have no entry.
    const GameResult games[] = {MakeResult(3, 3, Outcome::WhiteWins, 41), MakeResult(3, 3, Outcome::Draw, 0),
                                MakeResult(3, 3, Outcome::WhiteWins, 30), MakeResult(5, 4, Outcome::BlackWins, 66)};
    const auto table = c3d::modes::Tally(games);
    EXPECT_EQ(table.games, 4);
    EXPECT_EQ(table.minWhite, 3);
    EXPECT_EQ(table.maxWhite, 5);
    EXPECT_EQ(table.minBlack, 3);
    EXPECT_EQ(table.maxBlack, 4);
    const auto* even = table.find(3, 3);
    // Stops the test here when the pair is missing, before the pointer is used.
    ASSERT_NE(even, nullptr);
    EXPECT_EQ(even->games, 3);
    EXPECT_EQ(even->whiteWins, 2);
    EXPECT_EQ(even->draws, 1);
    EXPECT_EQ(even->blackWins, 0);
    EXPECT_EQ(table.find(5, 4)->blackWins, 1);
    // The pair (4, 3) lies inside both ranges but was never played: find answers null rather than
    // an entry full of zeros, so callers must check the pointer.
    EXPECT_EQ(table.find(4, 3), nullptr);
}

}  // namespace
