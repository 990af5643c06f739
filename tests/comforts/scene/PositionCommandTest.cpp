// The headless `position FEN` command: the loaded play scene again, on a position of one's own.
#include <sstream>

#include "ComfortsFixture.h"
#include "HeadlessRunner.h"
#include "ScriptParser.h"
#include "scenes/SceneTable.h"

namespace c3d::test {
namespace {

TEST(PdnPositionCommand, AMalformedFenIsAScriptErrorThatNamesTheCharacter) {
    struct Case {
        const char* line;
        const char* error;
    };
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
    const headless::LineResult good = headless::ParseLine("position B : W21,22,K30 : B1,9", 3);
    ASSERT_TRUE(good.command) << good.error;
    EXPECT_EQ(good.command->kind, headless::CommandKind::Position);
    EXPECT_EQ(good.command->text, "B : W21,22,K30 : B1,9");
}

class PdnPositionScript : public ComfortsFixture {
protected:
    int Run(const std::string& text, std::string& err) {
        std::istringstream in(text);
        const headless::ScriptResult parsed = headless::ParseScript(in, "test");
        EXPECT_TRUE(parsed.script) << parsed.error;
        std::ostringstream out, errors;
        headless::HeadlessRunner runner(*engine, {0.02f, &out, &errors, {}});
        const int code = runner.Run(*parsed.script);
        err = errors.str();
        return code;
    }
};

TEST_F(PdnPositionScript, SetsUpThePiecesAndTheSideToMoveOfTheLoadedScene) {
    scenes::RegisterAll(engine->registry());
    std::string err;
    // Black to move against the computer: the computer moves first, after its pause.
    ASSERT_EQ(Run("load AI\nposition B:W21,22,K30:B9,10\nframes 2\n", err), 0) << err;
    auto* board = scene().Find("StartPoint")->GetComponent<Board>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(SideLayout("WhitePawn"), (std::vector<std::string>{"WhitePawn@0,2", "WhitePawn@2,2", "WhiteQueen@2,0"}));
    EXPECT_EQ(SideLayout("BlackPawn"), (std::vector<std::string>{"BlackPawn@1,5", "BlackPawn@3,5"}));
    EXPECT_EQ(Game::s_player, "Black");
    EXPECT_EQ(board->NoOfBlackPawns.size(), 2u) << "the game counts against the pieces it began with";
    ASSERT_EQ(Run("seconds 1.2\n", err), 0) << err;
    EXPECT_EQ(Game::s_player, "White");
    EXPECT_NE(SideLayout("BlackPawn"), (std::vector<std::string>{"BlackPawn@1,5", "BlackPawn@3,5"})) << "it moved";

    // A restart brings the position back; the two-player game starts with the FEN's side too.
    ASSERT_EQ(Run("load Local\nposition B:W21:B9\nframes 2\n", err), 0) << err;
    EXPECT_EQ(Game::s_player, "Black");
    EXPECT_EQ(SideLayout("BlackPawn"), std::vector<std::string>{"BlackPawn@1,5"});

    EXPECT_EQ(Run("load MainManu\nposition W:W21:B1\n", err), 1);
    EXPECT_NE(err.find("test:2: position: the loaded scene is not a checkers game"), std::string::npos) << err;
}

}  // namespace
}  // namespace c3d::test
