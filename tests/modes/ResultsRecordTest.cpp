// Bringing the trials' schedule in line with the results file: what each disagreement leads to.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "modes/ResultsFile.h"
#include "modes/ResultsRecord.h"

namespace {

using namespace c3d::modes;
using Kind = RecordRepair::Kind;

// The file of the series' first `games` games (all draws), header first.
std::string SeriesFile(int games) {
    // The text is the header plus one whole line for each game, so a row below can damage it at a
    // known byte.
    std::string text = HeaderLine();
    for (int i = 0; i < games; ++i) {
        // PairOfGame counts from 0: indexes 0 to 24 give 3 against 3, and index 25 starts White 4
        // against Black 3.
        const DepthPair pair = PairOfGame(i);
        text += FormatResultLine({pair.deepWhite, pair.deepBlack, 0, 0, 0, 0});
    }
    return text;
}

TEST(ResultsRecord, WhatEachDisagreementLeadsTo) {
    struct Case {
        std::string_view why;
        // No value means there is no file at all, which a row keeps apart from a file holding only
        // the header.
        std::optional<std::string> file;
        int started;
        Kind kind;
        int games;                          // results after the repair
        // No value means the plan must leave the schedule alone; 0 is a real target, a schedule
        // put back to its beginning.
        std::optional<int> scheduleAt;      // games the repaired schedule counts
        // The length in bytes to keep: 0 empties the file, as for a torn header, and no value
        // means no cut.
        std::optional<std::size_t> cutTo;
        bool endLine;
        std::string_view note;              // a part of the note
    };
    const std::string thirty = SeriesFile(30);
    const std::string header = HeaderLine();
    const Case cases[] = {
        {"no file, no games", std::nullopt, 0, Kind::None, 0, std::nullopt, std::nullopt, false, ""},
        {"a header alone", header, 0, Kind::None, 0, std::nullopt, std::nullopt, false, ""},
        {"agreeing counts", thirty, 30, Kind::None, 30, std::nullopt, std::nullopt, false, ""},
        {"a killed game", thirty, 31, Kind::Repair, 30, 30, std::nullopt, false, "back to game 31 (the game without a line is played again)"},
        {"many unwritten games", thirty, 100, Kind::Repair, 30, 30, std::nullopt, false, "the 70 games without a line"},
        {"a store behind the file", thirty, 12, Kind::Repair, 30, 30, std::nullopt, false, "forward to game 31"},
        {"no file but counted games", std::nullopt, 5, Kind::Repair, 0, 0, std::nullopt, false, "back to game 1"},
        {"a whole pair with its next start torn", SeriesFile(25), 0, Kind::Repair, 25, 25, std::nullopt, false, "forward to game 26"},
        {"a torn last line", thirty + ";4;3;0;1", 31, Kind::Repair, 30, 30, thirty.size(), false, "torn line of 8 bytes"},
        {"a torn header", std::string(";DEEP WH"), 0, Kind::Repair, 0, std::nullopt, 0, false, "torn line"},
        {"a last line without its end", thirty.substr(0, thirty.size() - 1), 30, Kind::Repair, 30, std::nullopt, std::nullopt, true, "had no line end"},
        {"a whole series", SeriesFile(625), 625, Kind::None, 625, std::nullopt, std::nullopt, false, ""},
        {"a slider-played game agrees by count and is left alone", header + ";7;3;1;0;5;0\n", 1, Kind::None, 1, std::nullopt, std::nullopt, false, ""},
        {"results that are not the series in order", header + ";7;3;1;0;5;0\n", 2, Kind::Refuse, 0, std::nullopt, std::nullopt, false,
         "result 1 is White 7 against Black 3 where the series plays White 3 against Black 3"},
        {"more than a series", SeriesFile(626), 625, Kind::Refuse, 0, std::nullopt, std::nullopt, false, "more than the 625 games"},
        {"a line that is no result", thirty + "oops\n", 31, Kind::Refuse, 0, std::nullopt, std::nullopt, false, "F:32: a result line starts with"},
        {"a long tail that is no line", thirty + std::string(200, 'x'), 30, Kind::Refuse, 0, std::nullopt, std::nullopt, false, "long line without a line end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const RecordRepair plan = PlanRecordRepair(c.file, c.started, "F");
        ASSERT_EQ(plan.kind, c.kind) << plan.note;
        // A refused plan carries only its note, so the games column of those rows is not compared.
        if (c.kind == Kind::Refuse) {
            EXPECT_NE(plan.note.find(c.note), std::string::npos) << plan.note;
            EXPECT_NE(plan.note.find("nothing was changed"), std::string::npos) << plan.note;
            EXPECT_FALSE(plan.schedule);
            EXPECT_FALSE(plan.cutFileTo);
            continue;
        }
        EXPECT_EQ(plan.games, c.games);
        EXPECT_EQ(plan.cutFileTo, c.cutTo);
        EXPECT_EQ(plan.endLastLine, c.endLine);
        // Presence is settled first because the count below is read out of both optionals.
        ASSERT_EQ(plan.schedule.has_value(), c.scheduleAt.has_value());
        if (plan.schedule) {
            EXPECT_EQ(GamesStarted(*plan.schedule), *c.scheduleAt);
        }
        // Searching for an empty part would succeed in whatever note there is, so a plan with
        // nothing to do is checked for an empty one.
        if (c.kind == Kind::None) {
            EXPECT_TRUE(plan.note.empty()) << plan.note;
        } else {
            EXPECT_NE(plan.note.find(c.note), std::string::npos) << plan.note;
        }
    }
}

}  // namespace
