// The computer-versus-computer trials, through the scene "AivsAi" as the game builds it.
#include <signal.h>
#include <sys/resource.h>

#include "engine/Files.h"
#include "engine/Ui.h"
#include "modes/AivsAi.h"
#include "modes/ResultsFile.h"
#include "modes/TrialsSchedule.h"
#include "scenes/SceneSlots.h"
#include "ModeFixture.h"

namespace c3d::test {
namespace {

using namespace c3d::modes;

// Plays the trials in a headless engine and judges them mostly by what outlasts a scene: the
// schedule keys, the results file and the log. Start puts a builder into the trials slot and loads
// it; a finished game reloads the slot, which runs the builder again and refills `parts`. A
// changed controller pointer therefore shows that a game ended. The first frame after a load
// counts the start and plays the first move, so keys must be stored before it. Several tests
// preset i_movesWithoutKill to end a game within a few steps.
class AivsAiTest : public ModeFixture {
protected:
    // Registers the trials scene in its slot; `pieces` replaces the standard start, `prepare`
    // runs on the controller right after the scene is built (before its first frame).
    void Register(std::optional<std::string> pieces = std::nullopt, std::function<void(AivsAi&)> prepare = {}) {
        const scenes::PlaySceneOptions options = pieces ? Pieces(*pieces) : scenes::PlaySceneOptions{};
        // The builder is kept by the registry and runs again at each reload, so it holds its own
        // copies of the options and of `prepare`; references to this call's locals would dangle.
        engine->registry().Register(scenes::kTrials, std::string(scenes::kTrialsName),
                                    [this, options, prepare](engine::Scene& s) {
                                        // Each build overwrites the handles, so a pointer saved
                                        // earlier belongs to the scene that was left and is good
                                        // only for comparing.
                                        parts = scenes::BuildTrialsScene(s, scenes::kTrials, options);
                                        if (prepare) prepare(*parts.controller);
                                    });
    }
    void Start(std::optional<std::string> pieces = std::nullopt, std::function<void(AivsAi&)> prepare = {}) {
        Register(std::move(pieces), std::move(prepare));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(engine->LoadSceneNow(scenes::kTrials));
    }
    void Schedule(int white, int black, int started) {
        engine->settings().SetInt(kKeyDeepWhite, white);
        engine->settings().SetInt(kKeyDeepBlack, black);
        engine->settings().SetInt(kKeyLong, started);
    }
    std::vector<int> StoredKeys() {
        const auto& s = engine->settings();
        return {s.GetInt(kKeyDeepWhite), s.GetInt(kKeyDeepBlack), s.GetInt(kKeyLong)};
    }
    // Runs frames until the scene reloads itself (a game ended) or `maxFrames` ran.
    bool RunUntilReload(int maxFrames = 2000) {
        // One frame can both end a game and build the next scene, so the pointer is compared
        // around each frame and the loop stops at the first change.
        int loads = 0;
        for (int i = 0; i < maxFrames && loads == 0; ++i) {
            const AivsAi* before = parts.controller;
            engine->Frame(kFrame);
            if (parts.controller != before) ++loads;
        }
        return loads > 0;
    }
    AivsAi& trials() { return *parts.controller; }
    std::string ResultLines() {
        // A file that does not exist reads as empty text, so this gives an empty string before the
        // first game has ended.
        std::string text = ReadFile(std::string(kResultsFileName));
        const std::string header = HeaderLine();
        // Searching backward from position 0 can match only at the very start, so a header further
        // down would stay in the result and fail the comparison.
        if (text.rfind(header, 0) == 0) text.erase(0, header.size());
        return text;
    }

    scenes::TrialsScene parts;
};

TEST_F(AivsAiTest, FreshStoreFirstGameIsThreeAgainstThree) {
    Start();
    Frames(1);
    EXPECT_EQ(trials().i_deep_white, 3);
    EXPECT_EQ(trials().i_deep_black, 3);
    EXPECT_EQ(StoredKeys(), (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(trials().i_number_of_moves, 1) << "the first frame plays White's first move";
    // The side to move is class-wide and has already passed to Black after the single move of this
    // frame.
    EXPECT_EQ(AivsAi::s_player, "Black");
}

TEST_F(AivsAiTest, ScheduleTransitionsAtTwentyFiveGames) {
    struct Case {
        std::string_view why;
        std::vector<int> before;
        std::vector<int> after;
        bool plays;
    };
    const Case cases[] = {
        {"White 6 moves on to 7", {6, 3, 25}, {7, 3, 1}, true},
        {"White 7 wraps to 3, Black rises", {7, 4, 25}, {3, 5, 1}, true},
        {"before 25 nothing moves on", {6, 3, 24}, {6, 3, 25}, true},
        {"after (7,7) the series is over", {7, 7, 25}, {3, 8, 1}, false},
    };
    for (const Case& c : cases) {
        // The keys have to be in the store before the first frame, which reads them and adds the
        // start: {6, 3, 24} becomes {6, 3, 25} and still plays 6 against 3.
        Schedule(c.before[0], c.before[1], c.before[2]);
        Start();
        Frames(1);  // places the men (and plays White's first move while the series runs)
        const auto white = SideLayout("WhitePawn");
        // One frame plays one side's move, so these two bring Black's reply and White's second
        // move, which changes White's layout.
        Frames(2);
        // Three frames have run by now, yet the count has risen once: a start is counted per
        // scene, not per frame.
        EXPECT_EQ(StoredKeys(), c.after) << c.why;
        EXPECT_EQ(trials().SeriesOver(), !c.plays) << c.why;
        EXPECT_EQ(SideLayout("WhitePawn") != white, c.plays) << c.why << ": a move is played only while the series runs";
        if (c.plays) {
            EXPECT_EQ(trials().i_deep_white, c.after[0]) << c.why;
            EXPECT_EQ(trials().i_deep_black, c.after[1]) << c.why;
            EXPECT_FLOAT_EQ(parts.whiteDepth->value(), static_cast<float>(c.after[0])) << c.why << ": the slider shows the game's depth";
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder / kResultsFileName)) << "no game ended";
}

TEST_F(AivsAiTest, DrawAtTheStepAfterFifteenQuietPairs) {
    // From the start, the first few moves cannot capture: starting the count at 13, 14 or 15
    // ends the game at the third, second or first step, without playing that step's move.
    for (int quiet : {13, 14, 15}) {
        // Results are appended, so a line left by the round before would spoil the comparison with
        // a single line.
        std::filesystem::remove(folder / kResultsFileName);
        Schedule(3, 4, 1);
        Start(std::nullopt, [quiet](AivsAi& t) { t.i_movesWithoutKill = quiet; });
        // Each quiet step adds one to the count: 13 gives step 3, 14 step 2 and 15 step 1, where
        // the loop below does not run at all.
        const int expectedStep = 16 - quiet;
        for (int step = 1; step < expectedStep; ++step) {
            Frames(1);
            ASSERT_EQ(engine->activeSceneSlot(), scenes::kTrials);
            EXPECT_FALSE(std::filesystem::exists(folder / kResultsFileName)) << quiet << " step " << step;
        }
        // The pointer and the number of moves are taken before the last frame, because after it
        // `parts` describes the next game.
        AivsAi* playing = parts.controller;
        const int movesBefore = playing->i_number_of_moves;
        Frames(1);
        EXPECT_EQ(movesBefore, expectedStep - 1) << quiet;
        // After the two depths come White's and Black's win marks and then their moves. A draw
        // leaves all four at 0, even where two moves were played before it.
        EXPECT_EQ(ResultLines(), ";3;4;0;0;0;0\n") << quiet;
        EXPECT_NE(parts.controller, playing) << "the scene was reloaded through its slot";
        EXPECT_EQ(engine->activeSceneSlot(), scenes::kTrials);
    }
}

TEST_F(AivsAiTest, SideThatCannotMoveLosesAndTheWinnerGetsBothSidesMoves) {
    struct Case {
        std::string_view why;
        std::string pieces;
        std::vector<int> schedule;
        std::string line;
    };
    // In the first row White steps once and Black is stuck at the second step: White's win mark is
    // 1 and its moves are 1. In the second Black wins before a move is made, so its mark is 1 and
    // the moves stay 0.
    const Case cases[] = {
        // White's queens fence Black's only man in the corner; White's man steps once.
        {"Black unable to move after White's first move", "b@0,7 WQ@1,6 WQ@2,5 w@6,0", {5, 3, 2}, ";5;3;1;0;1;0\n"},
        // White has only queens, which never move: White loses at once.
        {"White unable to move at the first step", "WQ@0,0 b@7,7", {4, 6, 2}, ";4;6;0;1;0;0\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(folder / kResultsFileName);
        Schedule(c.schedule[0], c.schedule[1], c.schedule[2]);
        Start(c.pieces);
        // Ten frames are more than either game needs; the limit only stops a game that fails to
        // end.
        ASSERT_TRUE(RunUntilReload(10)) << c.why;
        EXPECT_EQ(ResultLines(), c.line) << c.why;
    }
}

TEST_F(AivsAiTest, HeaderIsWrittenOnceAndEachGameAddsOneLine) {
    // This runs for each rebuilt scene too, so each game begins with a count of 15 and ends in its
    // first frame without a move.
    Start(std::nullopt, [](AivsAi& t) { t.i_movesWithoutKill = 15; });
    Frames(1);  // the first game ends at once; the reload builds the next (also prepared)
    Frames(1);
    Frames(1);
    const std::string text = ReadFile(std::string(kResultsFileName));
    EXPECT_EQ(text, HeaderLine() + ";3;3;0;0;0;0\n;3;3;0;0;0;0\n;3;3;0;0;0;0\n");
    EXPECT_EQ(StoredKeys(), (std::vector<int>{3, 3, 3})) << "three games started and ended; the fourth's set-up is still to run";
}

TEST_F(AivsAiTest, APromotedManIsRenamedAtOnceAlsoInTheMiddleOfAChain) {
    // White's only man jumps (2,6) landing on row 7 at (3,7), then jumps (4,6) back to (5,5).
    Schedule(3, 3, 1);
    // The man on (0,2) is not part of the chain, so Black still has a man after both jumps.
    Start("w@1,5 b@2,6 b@4,6 b@0,2");
    Frames(1);
    // The man ends on row 5, away from the promotion row, so the queen's name can only come from
    // the landing on row 7 in between.
    engine::GameObject* man = PieceOn(5, 5);
    ASSERT_NE(man, nullptr) << "the whole chain was played in one step";
    EXPECT_EQ(man->name(), "WhiteQueen");
    EXPECT_EQ(PieceOn(2, 6), nullptr);
    EXPECT_EQ(PieceOn(4, 6), nullptr);
    EXPECT_EQ(trials().i_movesWithoutKill, 0) << "each jump resets the quiet count";
}

TEST_F(AivsAiTest, SliderChangesTheRunningGameOnlyAndTheLineRecordsIt) {
    Schedule(3, 4, 1);
    Start();
    Frames(1);
    parts.whiteDepth->setValue(5.0f);
    EXPECT_EQ(trials().i_deep_white, 5);
    EXPECT_TRUE(log->contains("WHITE: 5"));
    // Depth 2 lies below the schedule's lowest depth of 3, but the slider may still set it for the
    // running game.
    parts.blackDepth->setValue(2.0f);
    EXPECT_EQ(trials().i_deep_black, 2);
    EXPECT_TRUE(log->contains("BLACK: 2"));
    // The count is set on the running game, so the next frame ends it while the slider's depths
    // are in force.
    trials().i_movesWithoutKill = 15;
    Frames(1);
    EXPECT_EQ(ResultLines(), ";5;2;0;0;0;0\n");
    // The frame before only built the next scene; this one runs its set-up, which takes the depths
    // from the stored keys.
    Frames(1);
    EXPECT_EQ(trials().i_deep_white, 3) << "the next game takes the schedule's depths again";
    EXPECT_EQ(trials().i_deep_black, 4);
}

TEST_F(AivsAiTest, PauseHoldsTheGameAndRestartReloadsTheSlot) {
    Start();
    Frames(1);
    const auto white = SideLayout("WhitePawn");
    const auto black = SideLayout("BlackPawn");
    trials().StartStopMove();
    Frames(5);
    EXPECT_EQ(SideLayout("WhitePawn"), white);
    EXPECT_EQ(SideLayout("BlackPawn"), black);
    trials().StartStopMove();
    Frames(1);
    // White moved in the first frame, so the first move after the pause has to be Black's.
    EXPECT_NE(SideLayout("BlackPawn"), black);

    AivsAi* before = parts.controller;
    trials().RestartScene();
    // The restart is only asked for by the call; the scene is replaced during the next frame.
    Frames(1);
    EXPECT_NE(parts.controller, before);
    EXPECT_EQ(engine->activeSceneSlot(), scenes::kTrials);
}

TEST_F(AivsAiTest, UnwritableResultsFileEndsTheStepWithOneErrorAndNoReload) {
    // A directory of that name makes the open fail whatever rights the user running the tests has.
    std::filesystem::create_directory(folder / kResultsFileName);  // cannot be appended to
    Start(std::nullopt, [](AivsAi& t) { t.i_movesWithoutKill = 15; });
    AivsAi* playing = parts.controller;
    Frames(1);  // the step that ends the game
    const auto white = SideLayout("WhitePawn");
    Frames(5);
    EXPECT_EQ(parts.controller, playing) << "no reload";
    // With b_temp false no further step is taken, so the finished game is not ended and reported
    // again in the next frames.
    EXPECT_FALSE(trials().b_temp);
    EXPECT_EQ(SideLayout("WhitePawn"), white) << "no further move";
    // The five extra frames would bring more errors if the failed append were tried again, so the
    // number is checked as well as the text.
    std::size_t errors = 0;
    for (const auto& line : log->lines()) {
        if (line.level != engine::LogLevel::Error) continue;
        ++errors;
        EXPECT_NE(line.text.find("wyniki.csv"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("Is a directory"), std::string::npos) << line.text;
    }
    EXPECT_EQ(errors, 1u);
}

TEST_F(AivsAiTest, AStartTheScheduleCannotStorePlaysNothing) {
    // Before, the game was played and appended while the store kept counting nothing: the same
    // place of the series was played again and again.
    engine = std::make_unique<engine::Engine>(
        engine::makeReadOnlySettingsStore(engine::makeMemorySettingsStore(), "the disk is full"), folder);
    // The scene is registered with the engine that was just put in place, so loading has to come
    // after the replacement.
    Start();
    Frames(1);
    const auto white = SideLayout("WhitePawn");
    // Two empty layouts would be equal too, and the comparison below would then prove nothing
    // about moves.
    ASSERT_FALSE(white.empty());
    Frames(5);
    EXPECT_TRUE(trials().ScheduleFailed());
    EXPECT_FALSE(trials().b_temp);
    EXPECT_EQ(SideLayout("WhitePawn"), white) << "no move";
    EXPECT_FALSE(std::filesystem::exists(folder / kResultsFileName)) << "no line";
    std::size_t errors = 0;
    for (const auto& line : log->lines()) {
        if (line.level != engine::LogLevel::Error) continue;
        ++errors;
        EXPECT_EQ(line.text, "Trials: no game is played because the schedule cannot be stored: the disk is full");
    }
    EXPECT_EQ(errors, 1u);
}

TEST_F(AivsAiTest, AFullDiskLeavesNoPartialLine) {
    // The file size limit lets only part of the next line through: the append is taken back.
    Start(std::nullopt, [](AivsAi& t) { t.i_movesWithoutKill = 15; });
    // The first game writes the header and its line before the limit is set, so there is real
    // content to preserve.
    Frames(1);
    const std::string before = ReadFile(std::string(kResultsFileName));
    ASSERT_FALSE(before.empty());

    // A write past the size limit raises SIGXFSZ, which by default ends the process; ignored, it
    // lets the write fail with an error the program can handle.
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without special rights.
    rlimit tight = saved;
    // The next line, ";3;3;0;0;0;0\n", has 13 bytes, of which the limit lets 5 through.
    tight.rlim_cur = static_cast<rlim_t>(before.size() + 5);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The second game ends in the first of these frames; the other two show that nothing more is
    // tried after the failure.
    Frames(3);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &old, nullptr);

    // The limit and the signal's handling are put back before the checks, so a failing check does
    // not carry them into later tests. Equal contents mean that even the 5 bytes that fitted were
    // removed.
    EXPECT_EQ(ReadFile(std::string(kResultsFileName)), before);
    EXPECT_FALSE(trials().b_temp);
    EXPECT_TRUE(log->contains("SAVE"));
}

}  // namespace
}  // namespace c3d::test
