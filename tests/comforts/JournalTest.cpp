// The game journal's text: what it holds, and what makes it one that cannot be resumed.
#include <gtest/gtest.h>

#include <random>

#include "ai/PositionText.h"
#include "comforts/Journal.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "RandomGames.h"

namespace c3d::comforts {
namespace {

// A short exchange with both kinds of move; the flag marks a capture. White steps to 18, Black
// steps to 15, White takes that man by landing on 11, and Black takes back from 8 to 15. One man
// is lost on each side.
Journal SampleJournal() {
    Journal j;
    j.slot = 2;
    j.scene = "AI";
    j.depth = 4;
    j.white = "Ann Lee";
    j.black = "Computer";
    j.start = StartSetup(ai::Side::White);
    j.moves = {{ai::Side::White, {{22, 18}, false}}, {ai::Side::Black, {{11, 15}, false}},
               {ai::Side::White, {{18, 11}, true}}, {ai::Side::Black, {{8, 15}, true}}};
    return j;
}

TEST(ResumeGameJournal, ReadsBackWhatItWritesWithThePositionAfterEveryMove) {
    const Journal j = SampleJournal();
    const std::string text = FormatJournal(j);
    EXPECT_NE(text.find("\nmove W 18x11\n"), std::string::npos) << text;
    const LoadedJournal loaded = ParseJournal(text);
    ASSERT_TRUE(loaded.journal) << loaded.error;
    EXPECT_EQ(*loaded.journal, j);
    // The states include the start, so four moves give five, and states[n] is the position after n
    // moves. This check must stop the test, since the lines below index into the list.
    ASSERT_EQ(loaded.states.size(), 5u);
    EXPECT_EQ(loaded.states.back().sideToMove, "White");
    EXPECT_EQ(loaded.states.back().whiteScore, 1);
    EXPECT_EQ(loaded.states.back().blackScore, 1);
    EXPECT_EQ(loaded.states[2].quietMoves, 2) << "two moves without a capture";
    EXPECT_EQ(loaded.states[3].quietMoves, 0);
    // The text runs from square 1 to square 32. Squares 8, 11 and 22 are empty, and Black's man
    // stands on 15.
    EXPECT_EQ(ai::FormatPositionText(TurnStateOf(loaded.states.back()).cells),
              "bbbbbbb.bb.b..b.....w.wwwwwwwwww");
}

// When a side keeps the turn, two moves in a row belong to it, so the side is stored with each
// move and cannot be worked out by alternating. The fixed seed makes a failing game come back, and
// i in the message tells which one it was.
TEST(ResumeGameJournal, RandomGamesWithKeptTurnsReadBack) {
    std::mt19937 rng(4);
    for (int i = 0; i < 100; ++i) {
        const test::RandomGame game = test::PlayRandomGame(rng, StartSetup(ai::Side::White), 10 + i);
        Journal j;
        j.slot = 1;
        j.scene = "Local";
        j.start = game.start;
        for (const WrittenMove& m : game.moves) j.moves.push_back({m.side, m.move});
        const LoadedJournal loaded = ParseJournal(FormatJournal(j));
        ASSERT_TRUE(loaded.journal) << loaded.error;
        EXPECT_EQ(TurnStateOf(loaded.states.back()).cells, game.final.cells) << i;
        EXPECT_EQ(loaded.states.back().sideToMove, ai::SideText(game.final.toMove)) << i;
        EXPECT_EQ(loaded.states.back().a_kill, game.final.kept) << i;
    }
}

// Each row spoils one thing in a journal that otherwise reads well, so the reason has to name that
// fault and not just report a failure.
TEST(ResumeGameJournal, AJournalThatDoesNotReplayIsRefusedWithItsReason) {
    const std::string good = FormatJournal(SampleJournal());
    // Changes the first match in a copy, leaving the good text for the next row. The searched text
    // must be present: otherwise find returns npos and replace throws.
    auto replace = [&](std::string from, std::string to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    struct Case {
        const char* why;
        std::string text;
        const char* reason;  // part of the error
    };
    // A change may show up only later. Black's 11-16 is a legal step, but White's next move 18x11
    // then finds nobody on 15 to take, so the replay fails there. A journal cut cleanly between
    // two moves is still noticed, because its closing end position is gone.
    const Case kCases[] = {
        {"empty", "", "not a game journal"},
        {"another version", replace("journal 1", "journal 2"), "another version"},
        {"cut short", good.substr(0, good.find("move B 8x15")), "cut short"},
        {"cut in a move", good.substr(0, good.find("move B 8x15") + 8), "names only one square"},
        {"a move changed", replace("move B 11-15", "move B 11-16"), "does not replay"},
        {"an illegal move", replace("move W 18x11", "move W 18x9"), "does not replay"},
        {"the wrong side", replace("move B 11-15", "move W 11-15"), "not the move of the side whose turn it was"},
        {"a bad square", replace("22-18", "22-33"), "unknown square 33"},
        {"a bad start", replace("start W:W21", "start W:W41"), "bad start position"},
        {"a depth no game plays at", replace("depth 4", "depth 13"), "depth is not one a game plays at"},
        {"no depth at all", replace("depth 4", "depth 0"), "depth is not one a game plays at"},
        {"a stray line", replace("scene AI", "scene AI\nwhatever 3"), "unknown entry 'whatever'"},
        {"no slot", replace("slot 2\n", ""), "lacks its slot"},
        {"the end changed", replace(" White\n", " Black\n"), "do not lead to its end position"},
    };
    for (const Case& c : kCases) {
        const LoadedJournal loaded = ParseJournal(c.text);
        EXPECT_FALSE(loaded.journal) << c.why;
        EXPECT_NE(loaded.error.find(c.reason), std::string::npos) << c.why << ": " << loaded.error;
    }
}

// The step from 22 to 9 cannot be played, so loading refuses the journal. It moves the text to a
// second key and empties the first, so the same journal is not tried again at the next load, nor
// offered as a saved game.
TEST(ResumeGameJournal, ABadJournalInTheStoreIsSetAsideWithOneLine) {
    auto store = engine::makeMemorySettingsStore();
    engine::ScopedLogCapture log;
    const std::string bad = "checkers3d journal 1\nslot 2\nscene AI\nstart W:W22:B9\nmove W 22-9\n";
    store->SetString(kJournalKey, bad);
    EXPECT_FALSE(LoadJournal(*store));
    EXPECT_FALSE(store->HasKey(kJournalKey));
    EXPECT_EQ(store->GetString(kJournalSetAsideKey), bad) << "kept, not lost";
    std::size_t lines = 0;
    // Each comparison adds 1 when the phrase is found and 0 otherwise, so the total is the number
    // of matching log lines.
    for (const engine::LogLine& line : log->lines()) lines += line.text.find("saved game set aside") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    EXPECT_FALSE(HasSavedGame(*store));

    // A refused journal does not block the key: a new one can be written and is offered again
    // until it is cleared.
    WriteJournal(*store, SampleJournal());
    EXPECT_TRUE(HasSavedGame(*store));
    ClearJournal(*store);
    EXPECT_FALSE(HasSavedGame(*store));
}

}  // namespace
}  // namespace c3d::comforts
