// Undo and redo in the game against the computer and the game for two, through the scenes the
// game builds, moves made by taps.
#include <map>
#include <sstream>

#include "ComfortsFixture.h"
#include "scenes/SceneTable.h"

namespace c3d::test {
namespace {

// One line of a case: "move C,R C,R" (tap the man, tap the marker, let the game settle),
// "tap C,R C,R" (the same without settling), "wait S", "mark NAME" (keep the position),
// "same NAME" (the position is exactly the one kept), "undo" / "redo" (must act),
// "no-undo" / "no-redo" (must be refused, changing nothing).
struct UndoCase {
    const char* why;
    Mode mode;
    const char* pieces;  // empty: the standard start
    std::vector<const char*> script;
};

const UndoCase kUndoCases[] = {
    {"against the computer one undo takes back its reply and the person's move", Mode::AI, "",
     {"mark start", "move 2,2 3,3", "mark after", "undo", "same start", "redo", "same after", "undo", "same start",
      "no-undo"}},
    {"captures of both sides come back with their pieces and scores", Mode::AI,
     "w@2,2 b@3,3 b@5,5 b@6,6 w@0,0 b@7,7",
     {"mark start", "move 2,2 4,4", "mark after", "undo", "same start", "redo", "same after"}},
    {"a continued capture goes back whole, mid-chain or finished", Mode::AI, "w@2,2 b@3,3 b@5,5 b@7,7 b@0,6 w@0,0",
     {"mark start", "move 2,2 4,4", "mark mid", "undo", "same start", "redo", "same mid", "move 4,4 6,6",
      "mark after", "undo", "same start", "redo", "same after"}},
    {"no undo while the computer is to move", Mode::AI, "",
     {"mark start", "tap 2,2 3,3", "no-undo", "wait 1.1", "undo", "same start"}},
    {"a game that has ended cannot be taken back", Mode::AI, "w@2,2 b@3,3",
     {"move 2,2 4,4", "mark end", "no-undo", "same end"}},
    {"two players: one turn at a time, either side", Mode::Local, "",
     {"mark start", "move 2,2 3,3", "mark one", "move 5,5 4,4", "mark two", "undo", "same one", "undo", "same start",
      "no-undo", "redo", "same one", "redo", "same two", "no-redo"}},
    {"two players: a kept turn that goes on with another man is one turn", Mode::Local,
     "w@2,2 b@3,3 b@5,5 w@6,0 b@6,2 b@0,6",
     {"mark start", "move 2,2 4,4", "move 6,0 7,1", "mark after", "undo", "same start", "redo", "same after"}},
    {"two players: no undo while the move is animated and the view turns", Mode::Local, "",
     {"mark start", "tap 2,2 3,3", "no-undo", "wait 1.3", "undo", "same start"}},
    {"a new move after an undo drops what could be redone", Mode::Local, "",
     {"move 2,2 3,3", "undo", "move 0,2 1,3", "no-redo"}},
};

void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.why; }

Square ParseSquare(const std::string& word) {
    const auto comma = word.find(',');
    return {std::stoi(word.substr(0, comma)), std::stoi(word.substr(comma + 1))};
}

class UndoTest : public ComfortsFixture, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoTest, RestoresTheExactPosition) {
    const UndoCase& c = GetParam();
    LoadMode(c.mode, c.pieces);
    std::map<std::string, comforts::BoardState> kept;
    for (const char* line : c.script) {
        std::istringstream words(line);
        std::string verb, a, b;
        words >> verb >> a >> b;
        SCOPED_TRACE(line);
        if (verb == "move" || verb == "tap") {
            Play(ParseSquare(a), ParseSquare(b), verb == "move");
        } else if (verb == "wait") {
            Advance(std::stod(a));
        } else if (verb == "mark") {
            kept[a] = Picture();
        } else if (verb == "same") {
            EXPECT_EQ(Picture(), kept.at(a));
        } else if (verb == "undo" || verb == "redo") {
            EXPECT_TRUE(verb == "undo" ? history().CanUndo() : history().CanRedo());
            EXPECT_TRUE(verb == "undo" ? history().Undo() : history().Redo());
            if (c.mode == Mode::Local) Advance(0.6);  // the view turns to the side to move
            else Frames(1);
        } else if (verb == "no-undo" || verb == "no-redo") {
            // (A piece may be on its way: the grid is ahead of the scene then, so no Picture.)
            const comforts::BoardState before = comforts::CaptureBoardState(board());
            EXPECT_FALSE(verb == "no-undo" ? history().CanUndo() : history().CanRedo());
            EXPECT_FALSE(verb == "no-undo" ? history().Undo() : history().Redo());
            EXPECT_EQ(comforts::CaptureBoardState(board()), before);
        } else {
            FAIL() << "unknown step";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Undo, UndoTest, ::testing::ValuesIn(kUndoCases),
                         [](const ::testing::TestParamInfo<UndoCase>& p) { return "case" + std::to_string(p.index); });

using UndoPlay = ComfortsFixture;

TEST_F(UndoPlay, ARestoredPositionPlaysOnAsAnyOther) {
    // White jumps, the computer jumps back; after the undo the captured pieces are real pieces
    // again: White can jump the same man once more, and the scores count from the restored ones.
    LoadMode(Mode::AI, "w@2,2 b@3,3 b@5,5 b@6,6 w@0,0 b@7,7");
    Play({2, 2}, {4, 4});
    ASSERT_EQ(board().whiteScore, 1);
    ASSERT_EQ(board().blackScore, 1);
    ASSERT_TRUE(history().Undo());
    EXPECT_EQ(board().whiteScore, 0);
    EXPECT_EQ(TextOf("WhiteScore"), "0") << "the score box shows the restored score";
    Play({2, 2}, {4, 4});
    EXPECT_EQ(board().whiteScore, 1);
    EXPECT_EQ(TextOf("WhiteScore"), "1");
    EXPECT_EQ(PieceOn(3, 3) ? PieceOn(3, 3)->name() : "", "BlackPawn") << "the computer's reply again";
    EXPECT_EQ(history().Played(), 2u);
}

// A challenge level is the game against the computer on a position of its own: its moves are
// taken back the same way, its goal and clock stay.
TEST_F(UndoPlay, ALevelIsTakenBackAsTheGameAgainstTheComputerIs) {
    scenes::RegisterAll(engine->registry());
    ASSERT_TRUE(engine->LoadSceneNow(scenes::levelSlot(11)));
    Frames(2);
    play.board = scene().Find("StartPoint")->GetComponent<Board>();
    comforts.history = scene().FindObjectOfType<comforts::GameHistory>();
    ASSERT_NE(comforts.history, nullptr) << "the level has the comforts";
    const comforts::BoardState start = Picture();
    for (int m = 0; m < 2; ++m) {
        const auto steps = LegalSteps();
        ASSERT_FALSE(steps.empty());
        Play(steps.back().first, steps.back().second);
        ASSERT_FALSE(board().GameOver());
    }
    const comforts::BoardState after = Picture();
    ASSERT_EQ(history().Played(), 4u) << "two moves and the computer's two replies";
    ASSERT_TRUE(history().Undo());
    ASSERT_TRUE(history().Undo());
    EXPECT_FALSE(history().Undo());
    EXPECT_EQ(Picture(), start);
    ASSERT_TRUE(history().Redo());
    ASSERT_TRUE(history().Redo());
    EXPECT_EQ(Picture(), after);
    EXPECT_EQ(engine->activeSceneSlot(), scenes::levelSlot(11));
    EXPECT_NE(scene().Find("LevelGoal"), nullptr);
}

TEST_F(UndoPlay, TheUndoButtonAndControlZDoWhatUndoDoes) {
    LoadMode(Mode::AI);
    const comforts::BoardState start = Picture();
    EXPECT_FALSE(scene().Find("Undo")->GetComponent<engine::Button>()->interactable) << "nothing to undo yet";
    Play({2, 2}, {3, 3});
    Frames(1);
    EXPECT_TRUE(scene().Find("Undo")->GetComponent<engine::Button>()->interactable);
    TapWidget("Undo");
    EXPECT_EQ(Picture(), start);
    TapWidget("Redo");
    EXPECT_NE(Picture(), start);
    engine->input().queueKeyDown("left ctrl");
    Frames(1);
    engine->input().queueKeyDown("z");
    Frames(1);
    engine->input().queueKeyUp("z");
    engine->input().queueKeyUp("left ctrl");
    Frames(1);
    EXPECT_EQ(Picture(), start);
}

// Many random games, every move made by taps, then undone all the way: the start comes back.
TEST_F(UndoPlay, RandomGamesUndoneAllTheWayBackReturnToTheStart) {
    std::mt19937 rng(15);
    for (int game = 0; game < 12; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        const bool local = game % 3 == 2;
        Game::s_player = "White";
        engine->settings().SetInt(comforts::kStrengthKey, 0);  // Easy: two plies
        engine->settings().SetInt(comforts::kPauseKey, 2);     // no pause: the reply comes at once
        LoadMode(local ? Mode::Local : Mode::AI);
        const comforts::BoardState start = Picture();
        const int moves = local ? 12 : 25;
        for (int m = 0; m < moves && !board().GameOver(); ++m) {
            const auto steps = LegalSteps();
            ASSERT_FALSE(steps.empty());
            const auto [from, to] = steps[std::uniform_int_distribution<std::size_t>(0, steps.size() - 1)(rng)];
            Play(from, to, false);
            if (local) Advance(1.3);
            else Frames(3);  // the computer's reply, one frame after the person's move
        }
        if (board().GameOver()) continue;  // a finished game is not taken back
        ASSERT_GT(history().Played(), 0u);
        int undos = 0;
        while (history().Undo()) {
            if (local) Advance(0.6);  // the view turns to the side to move, taking taps and undo meanwhile
            else Frames(1);
            ++undos;
            ASSERT_LT(undos, 200);
        }
        EXPECT_EQ(history().Played(), 0u);
        EXPECT_EQ(Picture(), start);
    }
}

}  // namespace
}  // namespace c3d::test
