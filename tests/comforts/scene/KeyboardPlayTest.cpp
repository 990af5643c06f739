// Playing by keyboard: the cursor, Enter, the comfort keys, and whole games with no pointer.
#include <fstream>

#include "ComfortsFixture.h"
#include "GameProcess.h"
#include "engine/Visuals.h"
#include "scenes/SceneTable.h"

namespace c3d::test {
namespace {

// --- a whole game as key presses --------------------------------------------------------------

// Writes the keys that play a game of the two players' mode: the cursor walks to a man, Enter,
// walks to the landing, Enter. The arrows go as the board is seen: from White's side while
// White is to move, from Black's (the view turns) while Black is.
class KeyScript {
public:
    std::string text;

    void Walk(Square target, bool blackView) {
        if (!shown_) {
            Key("up");  // the first arrow only shows the cursor where it stands
            shown_ = true;
        }
        while (cursor_.column != target.column) {
            const bool towardsHigher = target.column > cursor_.column;
            Key(towardsHigher != blackView ? "right" : "left");
            cursor_.column += towardsHigher ? 1 : -1;
        }
        while (cursor_.row != target.row) {
            const bool towardsHigher = target.row > cursor_.row;
            Key(towardsHigher != blackView ? "up" : "down");
            cursor_.row += towardsHigher ? 1 : -1;
        }
    }
    void Key(const std::string& name) { text += "key " + name + "\n"; }
    void Line(const std::string& line) { text += line + "\n"; }

private:
    Square cursor_{2, 2};
    bool shown_ = false;
};

struct KeyboardGame {
    std::string script;
    comforts::TurnState final;
    int moves = 0;
    bool whiteWon = false;
    bool decided = false;  // a side won (not a draw)
};

Square SquareOf(int number) {
    const auto s = comforts::SquareOfNumber(number);
    return {s->column, s->row};
}

// A game of the two players' mode to its end, captures taken whenever there is one, as keys.
KeyboardGame PlayToTheEnd(std::mt19937& rng) {
    KeyboardGame game;
    comforts::TurnState& state = game.final;
    state = {comforts::StartSetup(ai::Side::White).cells, ai::Side::White};
    KeyScript keys;
    keys.Line("# A whole game of the two players' mode played with the keyboard alone: arrows, Enter.");
    keys.Line("# Written by KeyboardPlayWholeGame (tests/comforts/scene/KeyboardPlayTest.cpp) with");
    keys.Line("# C3D_WRITE_KEYBOARD_SCRIPT=FILE; run with --frame-time 0.02.");
    keys.Line("load Local");
    keys.Line("frames 2");
    keys.Line("seconds 2.5                # the opening camera flight");
    int quiet = 0;
    for (;;) {
        auto steps = comforts::test::LegalSteps(state);
        if (steps.empty()) {  // the side to move has none: it lost
            game.decided = true;
            game.whiteWon = state.toMove == ai::Side::Black;
            break;
        }
        std::vector<std::pair<int, int>> jumps;
        for (const auto& s : steps)
            if (comforts::SquareBetween(s.first, s.second)) jumps.push_back(s);
        const auto& pool = jumps.empty() ? steps : jumps;
        const auto [from, to] = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
        const bool blackView = state.toMove == ai::Side::Black;
        keys.Walk(SquareOf(from), blackView);
        keys.Key("return");
        keys.Walk(SquareOf(to), blackView);
        keys.Key("return");
        const comforts::StepOutcome step = comforts::PlayStep(state, from, to, comforts::QueenMoves::Never);
        ++game.moves;
        quiet = step.captured ? 0 : quiet + 1;
        // The jump's clip, and for a move that passes the turn the view turning round.
        keys.Line(step.kept ? "seconds 0.8" : "seconds 1.4");
        if (state.whiteScore == 12 || state.blackScore == 12) {
            game.decided = true;
            game.whiteWon = state.whiteScore == 12;
            break;
        }
        if (!comforts::SideCanMove(state.cells, state.toMove, comforts::QueenMoves::Never)) {
            game.decided = true;
            game.whiteWon = state.toMove == ai::Side::Black;
            break;
        }
        if (quiet >= 30) break;  // fifteen moves each without a capture: a draw
    }
    keys.Line("seconds 2");
    keys.Line(game.decided ? "expect-log Green Win" : "expect-log Draw");
    keys.Line("dump");
    game.script = keys.text;
    return game;
}

// The game program on a whole game typed by keys: the board and the end panel at the end are
// the game's own result of those moves.
TEST(KeyboardPlayWholeGame, AGameOfTwoPlayersPlayedByKeyboardOnlyToItsEnd) {
    std::mt19937 rng(2026);
    KeyboardGame game = PlayToTheEnd(rng);
    for (int tries = 0; tries < 20 && !game.decided; ++tries) game = PlayToTheEnd(rng);  // a won game shows more
    ASSERT_TRUE(game.decided);
    if (const char* out = std::getenv("C3D_WRITE_KEYBOARD_SCRIPT")) std::ofstream(out) << game.script;

    std::string pattern = (fs::temp_directory_path() / "c3d-keys-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "keys.txt") << game.script;
    const auto dumps = RunGame(dir / "keys.txt", dir / "data");
    ASSERT_EQ(dumps.size(), 1u) << "the script ran to its end (" << game.moves << " moves)";
    Shown end = ShownBy(dumps.back());
    std::set<std::string> expected;
    for (int n = 1; n <= comforts::kSquareCount; ++n) {
        const int code = comforts::CodeAt(game.final.cells, n);
        if (code <= 0) continue;
        const Square s = SquareOf(n);
        expected.insert(std::string(code == ai::Constants::WhitePawnNumber ? "WhitePawn" : "BlackPawn") + "@" +
                        std::to_string(s.column) + "," + std::to_string(s.row));
    }
    EXPECT_EQ(end.pieces, expected);
    EXPECT_EQ(end.widgets["ResultWhite"], game.whiteWon ? "Winner" : "Looser");
    EXPECT_EQ(end.widgets["ResultBlack"], game.whiteWon ? "Looser" : "Winner");
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// --- the keys, one by one ----------------------------------------------------------------------

class KeyboardPlayTest : public ComfortsFixture {
protected:
    void Press(const std::string& key) {
        engine->input().queueKeyDown(key);
        Frames(1);
        engine->input().queueKeyUp(key);
        Frames(1);
    }
    void Chord(const std::string& modifier, const std::string& key) {
        engine->input().queueKeyDown(modifier);
        Frames(1);
        Press(key);
        engine->input().queueKeyUp(modifier);
        Frames(1);
    }
    comforts::KeyboardPlay& keyboard() { return *comforts.keyboard; }
};

TEST_F(KeyboardPlayTest, ArrowsMoveTheCursorAsThePlayerToMoveSeesTheBoard) {
    LoadMode(Mode::Local);
    auto* cursor = scene().Find("KeyboardCursor")->GetComponent<engine::LineRenderer>();
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(cursor->visible) << "no cursor before a key is pressed";
    Press("up");
    EXPECT_TRUE(keyboard().CursorShown());
    EXPECT_TRUE(cursor->visible);
    EXPECT_EQ(keyboard().CursorSquare(), (Square{2, 2})) << "the first arrow shows where the cursor is";
    Press("up");
    Press("right");
    EXPECT_EQ(keyboard().CursorSquare(), (Square{3, 3})) << "from White's side: up is towards row 7";
    for (int i = 0; i < 10; ++i) Press("left");
    EXPECT_EQ(keyboard().CursorSquare(), (Square{0, 3})) << "the cursor stops at the edge";

    Play({2, 2}, {3, 3});  // the view turns to Black's side
    ASSERT_EQ(Game::s_player, "Black");
    keyboard().MoveCursorTo({4, 4});
    Press("up");
    Press("right");
    EXPECT_EQ(keyboard().CursorSquare(), (Square{3, 3})) << "from Black's side: up is towards row 0, right to column 0";
}

TEST_F(KeyboardPlayTest, EnterSelectsAManAndThenPlaysTheMarkerUnderTheCursor) {
    LoadMode(Mode::AI);
    Press("up");  // shows the cursor on (2, 2)
    Press("return");
    std::vector<Square> markers = Markers();
    std::sort(markers.begin(), markers.end(), [](Square a, Square b) { return a.column < b.column; });
    EXPECT_EQ(markers, (std::vector<Square>{{1, 3}, {3, 3}})) << "Enter on a man: its markers";
    EXPECT_EQ(keyboard().ObjectUnderCursor(), PieceOn(2, 2));
    Press("up");
    Press("right");
    EXPECT_EQ(keyboard().ObjectUnderCursor()->tag(), "Quad") << "a marker under the cursor is what Enter takes";
    Press("space");
    EXPECT_NE(PieceOn(3, 3), nullptr) << "Space plays it as Enter does";
    EXPECT_EQ(PieceOn(2, 2), nullptr);
    EXPECT_EQ(Game::s_player, "Black");
    Press("return");
    EXPECT_TRUE(Markers().empty()) << "keys wait during the computer's turn as taps do";
}

TEST_F(KeyboardPlayTest, ControlZUndoesControlYRedoesAndHShowsTheHint) {
    LoadMode(Mode::AI);
    const comforts::BoardState start = Picture();
    Play({2, 2}, {3, 3});
    const comforts::BoardState after = Picture();
    Chord("left ctrl", "z");
    EXPECT_EQ(Picture(), start);
    Chord("right ctrl", "y");
    EXPECT_EQ(Picture(), after);
    Chord("left ctrl", "z");
    engine->input().queueKeyDown("left ctrl");
    engine->input().queueKeyDown("left shift");
    Frames(1);
    Press("z");
    engine->input().queueKeyUp("left shift");
    engine->input().queueKeyUp("left ctrl");
    Frames(1);
    EXPECT_EQ(Picture(), after) << "Ctrl+Shift+Z redoes too";

    Press("h");
    EXPECT_TRUE(comforts.hint->Shown());
    Press("h");
    EXPECT_FALSE(comforts.hint->Shown()) << "H again hides it";
    Press("z");
    EXPECT_EQ(Picture(), after) << "z without Ctrl is no undo";
}

TEST_F(KeyboardPlayTest, TheCursorFrameRunsOutsideTheMarkersItSurrounds) {
    LoadMode(Mode::AI);
    Press("up");
    Press("return");  // markers on (1, 3) and (3, 3)
    Press("up");
    Press("right");
    Frames(1);
    auto* cursor = scene().Find("KeyboardCursor")->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(cursor->positionCount(), 5);
    const engine::GameObject* marker = keyboard().ObjectUnderCursor();
    ASSERT_NE(marker, nullptr);
    const float markerHalf = 0.5f * marker->transform().localScale.x;
    for (int i = 0; i < cursor->positionCount(); ++i) {
        const glm::vec3 p = cursor->GetPosition(i);
        const float inner = std::max(std::abs(p.x - 3.0f), std::abs(p.z - 3.0f)) - 0.5f * cursor->startWidth;
        EXPECT_GT(inner, markerHalf) << "the frame's inner edge lies outside the marker";
        EXPECT_GT(p.y, marker->transform().position().y) << "and above it";
    }
}

TEST_F(KeyboardPlayTest, SaveWritesThePdnOfTheGameToTheDataFolder) {
    LoadMode(Mode::AI);
    Play({2, 2}, {3, 3});
    Chord("left ctrl", "s");
    std::vector<fs::path> saved;
    for (const auto& e : fs::directory_iterator(folder / "games")) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);
    const std::string text = ReadFile("games/" + saved.front().filename().string());
    EXPECT_NE(text.find("[FEN \"W:W21,22,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12\"]"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("1... 22-18 2. "), std::string::npos) << text;
}

// --- the menus: Tab walks the buttons, Enter presses ---------------------------------------------

class KeyboardPlayMenus : public KeyboardPlayTest {
protected:
    void SetUp() override {
        KeyboardPlayTest::SetUp();
        scenes::RegisterAll(engine->registry());
    }
    std::string FocusedName() {
        const engine::Widget* w = engine->ui().Focused(scene());
        return w ? w->gameObject().name() : std::string("(none)");
    }
    // Tab until `name` has the focus; the names passed on the way, in order.
    std::vector<std::string> TabTo(const std::string& name, int most = 40) {
        std::vector<std::string> passed;
        for (int i = 0; i < most && FocusedName() != name; ++i) {
            Press("tab");
            passed.push_back(FocusedName());
        }
        EXPECT_EQ(FocusedName(), name) << "Tab never reached it";
        return passed;
    }
};

TEST_F(KeyboardPlayMenus, TabWalksTheMenuInReadingOrderAndEnterPressesTheFocusedButton) {
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kMainMenu));
    Advance(1.0);
    EXPECT_EQ(FocusedName(), "(none)") << "no focus before Tab";
    const std::vector<std::string> walk = TabTo("OpenStatistics");
    ASSERT_GE(walk.size(), 2u);
    EXPECT_EQ(walk[walk.size() - 2], "OpenSettings") << "Settings and Statistics share a row, left first";
    // Every button of one pass comes once, and the walk goes round.
    std::vector<std::string> round{FocusedName()};
    for (int i = 0; i < 40; ++i) {
        Press("tab");
        if (FocusedName() == round.front()) break;
        round.push_back(FocusedName());
    }
    ASSERT_EQ(FocusedName(), "OpenStatistics") << "Tab wraps round to where it began";
    std::vector<std::string> sorted = round;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each button once a round";
    Chord("left shift", "tab");
    EXPECT_EQ(FocusedName(), "OpenSettings") << "Shift+Tab goes back";
    Press("up");
    EXPECT_EQ(FocusedName(), "(none)") << "an arrow key ends the focus";

    TabTo("OpenSettings");
    Press("return");
    Frames(3);
    EXPECT_EQ(engine->activeSceneName(), "Settings") << "Enter pressed the focused button";
}

TEST_F(KeyboardPlayMenus, TheStrengthIsChosenByTabAndEnterAndTheBoardNeverSeesThatEnter) {
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kSettings));
    Advance(1.0);
    TabTo("Strength");
    EXPECT_EQ(TextOf("Strength"), "Hard");
    Press("return");
    EXPECT_EQ(TextOf("Strength"), "Expert");
    EXPECT_EQ(engine->settings().GetInt(comforts::kStrengthKey, -1), 3);
    Press("space");
    EXPECT_EQ(TextOf("Strength"), "Easy") << "Space presses as Enter does; the choice goes round";

    // In a game, Enter on a focused button is the button's; the board's cursor takes no Enter.
    LoadMode(Mode::AI);
    Press("up");  // the cursor shows on (2, 2), on a man of White's
    TabTo("Moves");
    Press("return");
    EXPECT_TRUE(Markers().empty()) << "the Enter went to the button, not to the man under the cursor";
    Press("up");  // back to the board: the focus ends
    Press("down");
    Press("return");
    EXPECT_FALSE(Markers().empty()) << "with no focus Enter is the board's again";
}

}  // namespace
}  // namespace c3d::test
