// The headless `position FEN` command: the loaded play scene again, on a position of one's own;
// and the game program's --fen and --pdn, which open a game on a position or where a record ends.
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "ComfortsFixture.h"
#include "HeadlessRunner.h"
#include "OpenPosition.h"
#include "ai/PositionText.h"
#include "comforts/PdnReplay.h"
#include "ScriptParser.h"
#include "scenes/SceneTable.h"

namespace c3d::test {
namespace {

namespace fs = std::filesystem;

TEST(PdnPositionCommand, AMalformedFenIsAScriptErrorThatNamesTheCharacter) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Characters count from 1 at the start of the FEN, not of the line. In W:W21,21:B1 the second
    // 21 begins at character 7, after W, colon, W, 2, 1 and the comma.
    constexpr Case kCases[] = {
        {"position", "usage: position FEN"},
        {"position W:W33:B1", "position: bad FEN at character 4: unknown square 33 (squares are 1 to 32)"},
        {"position X:W21:B1", "position: bad FEN at character 1: the side to move must be W or B"},
        {"position W:W21,21:B1", "position: bad FEN at character 7: square 21 is given twice"},
    };
    for (const Case& c : kCases) {
        const headless::LineResult r = headless::ParseLine(c.line, 1);
        EXPECT_FALSE(r.command) << c.line;
        EXPECT_EQ(r.error, c.error) << c.line;
    }
    // The blanks around the colons must survive: the command carries the rest of the line as
    // written, and the parser accepts it in that form.
    const headless::LineResult good = headless::ParseLine("position B : W21,22,K30 : B1,9", 3);
    ASSERT_TRUE(good.command) << good.error;
    EXPECT_EQ(good.command->kind, headless::CommandKind::Position);
    EXPECT_EQ(good.command->text, "B : W21,22,K30 : B1,9");
}

// Runs script text on the fixture's own engine, so a scene loaded by one Run is still there for
// the next and for the checks between them.
class PdnPositionScript : public ComfortsFixture {
protected:
    int Run(const std::string& text, std::string& err) {
        std::istringstream in(text);
        const headless::ScriptResult parsed = headless::ParseScript(in, "test");
        // A script that does not parse fails here; the code returned below therefore tells only
        // how the commands went. The helper returns a value, so it cannot use ASSERT_TRUE, which
        // needs a void function.
        EXPECT_TRUE(parsed.script) << parsed.error;
        std::ostringstream out, errors;
        headless::HeadlessRunner runner(*engine, {0.02f, &out, &errors, {}});
        const int code = runner.Run(*parsed.script);
        // Replaces the text of the previous run, so each check sees only the errors of its own
        // script.
        err = errors.str();
        return code;
    }
};

TEST_F(PdnPositionScript, SetsUpThePiecesAndTheSideToMoveOfTheLoadedScene) {
    // The load command finds scenes by name, so they have to be registered before the first script
    // runs.
    scenes::RegisterAll(engine->registry());
    std::string err;
    // Black to move against the computer: the computer moves first, after its pause.
    ASSERT_EQ(Run("load AI\nposition B:W21,22,K30:B9,10\nframes 2\n", err), 0) << err;
    auto* board = scene().Find("StartPoint")->GetComponent<Board>();
    ASSERT_NE(board, nullptr);
    // Squares count from 1 along the row at the top, four to a row: 21 is the first of row 2, so
    // column 0, and 30 the second of row 0, so column 2. Asking for WhitePawn lists the side's
    // queens too.
    EXPECT_EQ(SideLayout("WhitePawn"), (std::vector<std::string>{"WhitePawn@0,2", "WhitePawn@2,2", "WhiteQueen@2,0"}));
    EXPECT_EQ(SideLayout("BlackPawn"), (std::vector<std::string>{"BlackPawn@1,5", "BlackPawn@3,5"}));
    EXPECT_EQ(Game::s_player, "Black");
    EXPECT_EQ(board->NoOfBlackPawns.size(), 2u) << "the game counts against the pieces it began with";
    // Goes on in the same scene: two frames were too short for the computer's pause, and this
    // outlasts it.
    ASSERT_EQ(Run("seconds 1.2\n", err), 0) << err;
    EXPECT_EQ(Game::s_player, "White");
    EXPECT_NE(SideLayout("BlackPawn"), (std::vector<std::string>{"BlackPawn@1,5", "BlackPawn@3,5"})) << "it moved";

    // A restart brings the position back; the two-player game starts with the FEN's side too.
    ASSERT_EQ(Run("load Local\nposition B:W21:B9\nframes 2\n", err), 0) << err;
    EXPECT_EQ(Game::s_player, "Black");
    EXPECT_EQ(SideLayout("BlackPawn"), std::vector<std::string>{"BlackPawn@1,5"});

    // The FEN is valid and the menu loads, so the script parses and only its second command fails,
    // at run time. That gives code 1 and the prefix test:2, made of the script's name and the
    // line.
    EXPECT_EQ(Run("load MainManu\nposition W:W21:B1\n", err), 1);
    EXPECT_NE(err.find("test:2: position: the loaded scene is not a checkers game"), std::string::npos) << err;
}

// --- checkers3d --fen / --pdn --------------------------------------------------------------------

class PdnOpenPosition : public ComfortsFixture {
protected:
    // The base class comes first because the registry belongs to the engine it sets up.
    void SetUp() override {
        ComfortsFixture::SetUp();
        scenes::RegisterAll(engine->registry());
    }
    // The pieces on the board as "WhitePawn@C,R", both sides.
    std::vector<std::string> Layout() {
        std::vector<std::string> all = SideLayout("WhitePawn");
        for (const std::string& b : SideLayout("BlackPawn")) all.push_back(b);
        // Sorted like LayoutOf below, so the two can be compared whatever order the scene lists
        // its pieces in.
        std::sort(all.begin(), all.end());
        return all;
    }
    // The expected side of the comparison: the same strings, made from the cells alone without a
    // scene.
    static std::vector<std::string> LayoutOf(const ai::Cells& cells) {
        std::vector<std::string> out;
        for (const scenes::PieceSpec& p : scenes::PiecesOfCells(cells))
            out.push_back(p.name + "@" + std::to_string(p.column) + "," + std::to_string(p.row));
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Every published game opens where it ends, with its moves in the list and its players' names;
// Undo walks back to its start and Redo forward to its end again.
TEST_F(PdnOpenPosition, EveryPublishedGameOpensInTheGameForTwoWhereItEndsWithItsMoves) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(C3D_PDN_GAMES_DIR))
        if (entry.path().extension() == ".pdn") files.push_back(entry.path());
    // A directory is listed in no fixed order. Sorting makes the index follow the file names,
    // which the choice of every eighth game relies on.
    std::sort(files.begin(), files.end());
    // Keeps a missing or half-filled folder from passing with fewer games than expected.
    ASSERT_EQ(files.size(), 40u);
    // The loop variable must stay a reference: its address minus the start of the vector gives the
    // game's index. Game 10 has index 9, and 9 % 8 is 1, so it is among those walked back and
    // forth.
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Copied out, because the parse result is a temporary that is gone after this statement.
        // Only the first game of a file is used.
        const comforts::PdnGame record = comforts::ParsePdn(text).games.front();
        const comforts::PdnReplay replay = comforts::ReplayPdnGame(record);
        ASSERT_TRUE(replay.game);
        // The position after the last move, or the start position for a record without moves,
        // where back() would be undefined.
        const comforts::TurnState end = replay.game->moves.empty()
                                            ? comforts::TurnState{replay.game->start.cells, replay.game->start.toMove}
                                            : replay.game->moves.back().after;

        // No FEN and no chosen scene: a record alone selects the game for two. This comes before
        // the scene is loaded, since the load is what puts the position on the board.
        const app::OpenPositionResult opened = app::OpenPosition(engine->registry(), "", file.string(), std::nullopt);
        ASSERT_TRUE(opened.slot) << opened.error;
        EXPECT_EQ(*opened.slot, scenes::kLocal);
        EXPECT_NE(opened.opened.find(std::to_string(replay.game->moves.size()) + " moves"), std::string::npos)
            << opened.opened;
        ASSERT_TRUE(engine->LoadSceneNow(*opened.slot));
        Frames(2);
        Advance(1.0);  // the opening flight
        auto* history = scene().FindObjectOfType<comforts::GameHistory>();
        ASSERT_NE(history, nullptr);
        EXPECT_EQ(Layout(), LayoutOf(end.cells));
        EXPECT_EQ(Game::s_player, ai::SideText(end.toMove));
        ASSERT_EQ(history->Played(), replay.game->moves.size()) << "the record's moves are the game's";
        if (const comforts::PdnTag* white = record.Tag("White")) EXPECT_EQ(TextOf("WhiteName"), white->value);
        // The walk back and forth on every eighth game: 02 (declined kept turns), 10, 18, 26, 34 (from
        // a FEN, with a king's jumps).
        if ((&file - files.data()) % 8 != 1) continue;
        while (history->Undo()) Advance(0.6);
        // Undo returns false once nothing is left to take back, which ends the loop above. The
        // time advanced after each step lets the pieces settle before the next.
        EXPECT_EQ(history->Played(), 0u);
        EXPECT_EQ(Layout(), LayoutOf(replay.game->start.cells)) << "undo walks back to the record's start";
        while (history->Redo()) Advance(0.6);
        EXPECT_EQ(Layout(), LayoutOf(end.cells)) << "and redo forward to its end";
    }
}

TEST_F(PdnOpenPosition, AFenOpensTheChosenGameAndBadInputSaysWhatIsWrong) {
    // With a scene given, the FEN opens there instead of in the game for two.
    const app::OpenPositionResult ai = app::OpenPosition(engine->registry(), "B:W21,22:B9,10", "", scenes::kAI);
    ASSERT_TRUE(ai.slot) << ai.error;
    ASSERT_TRUE(engine->LoadSceneNow(*ai.slot));
    Frames(2);
    EXPECT_EQ(engine->activeSceneName(), "AI");
    EXPECT_EQ(Layout(), (std::vector<std::string>{"BlackPawn@1,5", "BlackPawn@3,5", "WhitePawn@0,2", "WhitePawn@2,2"}));
    EXPECT_EQ(Game::s_player, "Black") << "the computer moves first";

    const fs::path bad = folder / "bad.pdn";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before anything reads it. The third line's second move, 19-24, starts at column 10 and tries
    // to move the piece Black has just put on 19, which gives the 3:10 expected below.
    std::ofstream(bad) << "[Event \"x\"]\n1. 11-15 24-20\n2. 15-19 19-24\n";
    struct Case {
        const char* why;
        std::string fen, pdn;
        std::optional<int> scene;
        std::string error;
    };
    // Each case gives either a FEN or a record. The last one names a record that is itself
    // illegal, yet expects the complaint about the scene, so the scene has to be checked before
    // the moves. The device must be turned down before it is read, as /dev/zero never ends.
    const Case kCases[] = {
        {"an unknown square", "W:W33:B1", "", std::nullopt, "--fen: bad FEN at character 4: unknown square 33 (squares are 1 to 32)"},
        {"an illegal move", "", bad.string(), std::nullopt,
         bad.string() + ":3:10: illegal move 19-24: square 19 holds a Black piece (White to move)"},
        {"no such file", "", (folder / "none.pdn").string(), std::nullopt,
         "--pdn: cannot read \"" + (folder / "none.pdn").string() + "\": No such file or directory"},
        {"a device", "", "/dev/zero", std::nullopt, "--pdn: \"/dev/zero\" is not a regular file (a device, pipe or socket)"},
        {"not a game", "W:W21:B1", "", scenes::kMainMenu,
         "--fen: --scene must name a checkers game (slot 0 holds no checkers play scene)"},
        {"a game without a move list", "", bad.string(), scenes::kTrials,
         "--pdn: --scene must name the game for two or the game against the computer"},
    };
    for (const Case& c : kCases) {
        const app::OpenPositionResult r = app::OpenPosition(engine->registry(), c.fen, c.pdn, c.scene);
        EXPECT_FALSE(r.slot) << c.why;
        EXPECT_EQ(r.error, c.error) << c.why;
    }

    // The game program says it on standard error and exits with code 2.
    const fs::path err = folder / "err.txt";
    // A data folder of its own keeps the run away from the player's settings, and the single frame
    // ends the program soon even if it wrongly accepts the record.
    const std::string command = std::string(CHECKERS3D_BINARY) + " --headless --frames 1 --data-dir '" +
                                (folder / "data").string() + "' --pdn '" + bad.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code. WEXITSTATUS means something only after
    // a normal exit, so this has to hold first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(err);
    std::string line;
    std::getline(in, line);
    // The same message OpenPosition gave above, with the program's name in front.
    EXPECT_EQ(line, "checkers3d: " + bad.string() + ":3:10: illegal move 19-24: square 19 holds a Black piece (White to move)");
}

}  // namespace
}  // namespace c3d::test
