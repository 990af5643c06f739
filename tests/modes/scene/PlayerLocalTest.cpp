// The game against the computer, driven by taps through the scene "AI" as the game builds it.
#include <algorithm>
#include <random>

#include "ai/AI.h"
#include "engine/Ui.h"
#include "engine/Visuals.h"
#include "modes/PlayControls.h"
#include "modes/PlayerLocal.h"
#include "modes/ThinkingIndicator.h"
#include "scenes/SceneSlots.h"
#include "ModeFixture.h"

namespace c3d::test {
namespace {

class PlayerLocalTest : public ModeFixture {
protected:
    void LoadAi(std::optional<std::string> pieces = std::nullopt) {
        scenes::PlaySceneOptions options = pieces ? Pieces(*pieces) : scenes::PlaySceneOptions{};
        Load(scenes::kAI, std::string(scenes::kAIName), [this, options](engine::Scene& s) { parts = scenes::BuildAiScene(s, options); });
        Frames(1);  // the first frame: set-up of board, turn controller and this controller
    }
    PlayerLocal& controller() { return *parts.controller; }
    Board& board() { return *parts.play.board; }
    bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }
    bool T1() { return Shown(parts.play.whiteTurn); }
    bool T2() { return Shown(parts.play.blackTurn); }
    bool Thinking() { return Shown(parts.thinking); }

    scenes::AiScene parts;
};

TEST_F(PlayerLocalTest, TapIsTakenInItsFrameAndActedOnInTheNextPhysicsStep) {
    LoadAi();
    ASSERT_TRUE(T1());
    ASSERT_FALSE(T2());
    ASSERT_FALSE(Thinking());

    Press(PiecePoint(2, 2));
    EXPECT_EQ(board().GetActivePawn(), PieceOn(2, 2)) << "the board is told in the frame of the tap";
    EXPECT_TRUE(controller().click);
    EXPECT_TRUE(Markers().empty()) << "markers come with the next physics step";
    Frames(1);
    EXPECT_FALSE(controller().click);
    std::vector<Square> markers = Markers();
    std::sort(markers.begin(), markers.end(), [](Square a, Square b) { return a.column < b.column; });
    EXPECT_EQ(markers, (std::vector<Square>{{1, 3}, {3, 3}}));
}

TEST_F(PlayerLocalTest, ComputerMovesOneSecondAfterThePersonWithThinkingShownMeanwhile) {
    LoadAi();
    const auto blackBefore = SideLayout("BlackPawn");
    TapPiece(2, 2);
    Press(MarkerPoint(3, 3));
    EXPECT_NE(PieceOn(2, 2), nullptr) << "still where it was in the tap's frame";
    Frames(1);  // the move
    EXPECT_NE(PieceOn(3, 3), nullptr);
    EXPECT_EQ(PieceOn(2, 2), nullptr);
    EXPECT_EQ(Game::s_player, "Black");
    EXPECT_FALSE(T1());
    EXPECT_TRUE(T2());
    EXPECT_TRUE(Thinking());
    EXPECT_TRUE(Markers().empty());

    // The thinking label animates while the computer waits.
    auto* label = parts.thinking->GetComponent<engine::Text>();
    ASSERT_NE(label, nullptr);
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        if (texts.empty() || texts.back() != label->text) texts.push_back(label->text);
    }
    EXPECT_GE(texts.size(), 3u) << "the dots count up during the pause";

    Advance(0.9 - 41 * kFrame);  // 0.9 s after the move
    EXPECT_EQ(SideLayout("BlackPawn"), blackBefore) << "no computer move before a second has passed";
    EXPECT_EQ(Game::s_player, "Black");
    Advance(0.12);
    EXPECT_NE(SideLayout("BlackPawn"), blackBefore) << "the computer has moved";
    EXPECT_EQ(Game::s_player, "White");
    EXPECT_TRUE(T1());
    EXPECT_FALSE(T2());
    EXPECT_FALSE(Thinking());
    EXPECT_FALSE(board().A_Kill());
}

TEST_F(PlayerLocalTest, TapsDuringTheComputersTurnAreDroppedNotQueued) {
    LoadAi();
    TapPiece(2, 2);
    TapMarker(3, 3);
    ASSERT_EQ(Game::s_player, "Black");
    engine::GameObject* selected = board().GetActivePawn();
    TapPiece(1, 1);  // a white piece, during the wait
    EXPECT_EQ(board().GetActivePawn(), selected);
    EXPECT_FALSE(controller().click);
    EXPECT_TRUE(Markers().empty());
    TapPiece(5, 5);  // a black piece
    EXPECT_EQ(board().GetActivePawn(), selected);
    Advance(1.0);
    ASSERT_EQ(Game::s_player, "White");
    EXPECT_TRUE(Markers().empty()) << "the dropped taps show nothing once the turn is back";
    EXPECT_EQ(board().GetActivePawn(), selected);
}

TEST_F(PlayerLocalTest, ContinuedCaptureKeepsWhitesTurnAndNoComputerMove) {
    // White jumps (3,3) landing on (4,4), from where (5,5) can be jumped too.
    LoadAi("w@2,2 b@3,3 b@5,5 b@7,7 b@0,6");
    TapPiece(2, 2);
    TapMarker(4, 4);
    EXPECT_EQ(PieceOn(3, 3), nullptr) << "the jumped piece is removed";
    EXPECT_EQ(Game::s_player, "White");
    EXPECT_TRUE(T1());
    EXPECT_FALSE(T2());
    EXPECT_FALSE(Thinking());
    // The man that goes on stays selected with its markers shown, its square glowing.
    EXPECT_EQ(board().GetActivePawn(), PieceOn(4, 4));
    std::vector<Square> markers = Markers();
    EXPECT_NE(std::find(markers.begin(), markers.end(), Square{6, 6}), markers.end()) << "the next jump is marked";
    engine::GameObject* glow = scene().Find("SelectedSquare");
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->GetComponent<engine::MeshRenderer>()->visible);
    EXPECT_EQ(SquareOf(glow->transform().position()), (Square{4, 4}));
    const auto black = SideLayout("BlackPawn");
    Advance(1.5);
    EXPECT_EQ(SideLayout("BlackPawn"), black) << "no computer move while White goes on";

    TapMarker(6, 6);  // one tap: the man is already selected
    EXPECT_EQ(PieceOn(5, 5), nullptr);
    EXPECT_NE(PieceOn(6, 6), nullptr);
    EXPECT_EQ(Game::s_player, "Black") << "no further capture from (6,6): the turn passes";
    EXPECT_FALSE(board().A_Kill());
    EXPECT_TRUE(Thinking());
}

TEST_F(PlayerLocalTest, APlainStepInAKeptTurnPassesTheTurnEvenNextToAPieceItCouldJump) {
    // After (2,2)x(4,4) White may go on from (4,4); instead the man on (6,0) steps to (7,1),
    // from where it could jump (6,2). The earlier capture must not keep the turn for that step.
    LoadAi("w@2,2 b@3,3 b@5,5 w@6,0 b@6,2 b@0,6");
    TapPiece(2, 2);
    TapMarker(4, 4);
    ASSERT_EQ(Game::s_player, "White") << "the capture can go on";
    ASSERT_TRUE(board().A_Kill());

    TapPiece(6, 0);
    TapMarker(7, 1);
    ASSERT_NE(PieceOn(7, 1), nullptr);
    EXPECT_EQ(Game::s_player, "Black") << "a plain step never keeps the turn";
    EXPECT_FALSE(board().A_Kill());
    EXPECT_TRUE(T2());
    EXPECT_TRUE(Thinking());
}

TEST_F(PlayerLocalTest, TheComputerLeftWithoutAMoveLosesInsteadOfPassing) {
    // After (0,0)-(1,1) Black's only man, on (7,7), is walled in by (6,6) and (5,5).
    LoadAi("w@0,0 w@6,6 w@5,5 b@7,7");
    TapPiece(0, 0);
    TapMarker(1, 1);
    EXPECT_TRUE(board().GameOver());
    EXPECT_FALSE(Thinking()) << "no computer's turn after the end";
    EXPECT_EQ(TextOf("LevelComplete"), "You win");
    EXPECT_EQ(TextOf("EndReason"), "Black has no move left");
    EXPECT_EQ(TextOf("TurnPanel"), "(hidden)");
    Advance(1.6);
    EXPECT_EQ(engine->settings().GetInt("wonCount"), 1) << "a win is a win";
    EXPECT_EQ(TextOf("WinCount"), "1");
    TapPiece(1, 1);
    EXPECT_TRUE(Markers().empty()) << "a finished game takes no more taps";
}

TEST_F(PlayerLocalTest, TheComputerLeavingThePersonWithoutAMoveWins) {
    // White steps (2,2)-(3,3); Black must jump it from (4,4), leaving White a queen that cannot
    // move.
    LoadAi("w@2,2 WQ@7,1 b@4,4 b@0,6");
    TapPiece(2, 2);
    TapMarker(3, 3);
    ASSERT_EQ(Game::s_player, "Black");
    Advance(1.05);
    EXPECT_EQ(PieceOn(3, 3), nullptr) << "the computer jumped";
    EXPECT_TRUE(board().GameOver());
    EXPECT_EQ(TextOf("LevelFailed"), "The computer wins");
    EXPECT_EQ(TextOf("EndReason"), "White has no move left");
    EXPECT_EQ(board().ResultWhiteText->text, "Looser");
    EXPECT_FALSE(Thinking());
}

TEST_F(PlayerLocalTest, AGameWhoseFirstPositionLeavesThePersonNoMoveIsLostAtOnce) {
    LoadAi("w@0,0 b@1,1 b@2,2 b@7,7");
    EXPECT_TRUE(board().GameOver());
    EXPECT_EQ(TextOf("EndReason"), "White has no move left");
}

TEST_F(PlayerLocalTest, ResigningDuringTheComputersPauseEndsTheGameAndTheComputerNeverMoves) {
    LoadAi();
    TapPiece(2, 2);
    TapMarker(3, 3);
    ASSERT_TRUE(Thinking());
    const auto black = SideLayout("BlackPawn");
    TapWidget("Resign");
    EXPECT_EQ(TextOf("Resign"), PlayControls::kResignAsk) << "the first press only asks";
    EXPECT_FALSE(board().GameOver());
    TapWidget("Resign");
    EXPECT_TRUE(board().GameOver());
    EXPECT_FALSE(Thinking()) << "the thinking label goes with the end";
    EXPECT_EQ(TextOf("LevelFailed"), "The computer wins");
    EXPECT_EQ(TextOf("EndReason"), "White resigned");
    EXPECT_EQ(TextOf("Resign"), "(hidden)") << "nothing is left to resign";
    Advance(1.5);
    EXPECT_EQ(SideLayout("BlackPawn"), black) << "no computer move after the end";
}

TEST_F(PlayerLocalTest, AnUnconfirmedResignLapses) {
    LoadAi();
    TapWidget("Resign");
    ASSERT_EQ(TextOf("Resign"), PlayControls::kResignAsk);
    Advance(PlayControls::kConfirmSeconds + 0.1);
    EXPECT_EQ(TextOf("Resign"), PlayControls::kResignLabel);
    TapWidget("Resign");
    EXPECT_FALSE(board().GameOver()) << "a press after the question lapsed asks again";
}

TEST_F(PlayerLocalTest, FifteenMovesEachWithoutACaptureDrawTheGame) {
    LoadAi("w@0,0 b@7,7 w@2,0");
    board().quietMoves.Restore(2 * QuietMoves::kMovesEachSide - 2);  // 14 moves each already played
    TapPiece(0, 0);
    TapMarker(1, 1);  // White's fifteenth
    ASSERT_FALSE(board().GameOver());
    Advance(1.05);  // Black's fifteenth
    EXPECT_TRUE(board().GameOver());
    EXPECT_EQ(TextOf("DrawResult"), "Draw");
    EXPECT_EQ(TextOf("EndReason"), "15 moves each without a capture");
    EXPECT_EQ(TextOf("LevelComplete"), "(hidden)");
    EXPECT_EQ(TextOf("LevelFailed"), "(hidden)");
    EXPECT_FALSE(Thinking());
    Advance(2.0);
    EXPECT_FALSE(engine->settings().HasKey("wonCount")) << "a draw counts no win";
}

TEST_F(PlayerLocalTest, ACaptureStartsTheDrawCountAgain) {
    LoadAi("w@2,2 b@3,3 b@7,7");
    board().quietMoves.Restore(2 * QuietMoves::kMovesEachSide - 1);
    TapPiece(2, 2);
    TapMarker(4, 4);
    EXPECT_EQ(board().quietMoves.count(), 0);
    EXPECT_FALSE(board().GameOver());
}

TEST_F(PlayerLocalTest, RestartMidGameStartsAFreshGame) {
    Load(scenes::kAI, std::string(scenes::kAIName), [this](engine::Scene& s) { parts = scenes::BuildAiScene(s); });
    Frames(1);
    TapPiece(2, 2);
    TapMarker(3, 3);
    const std::uint64_t oldBoard = scene().Find("StartPoint")->id();
    TapWidget("Restart");
    EXPECT_EQ(TextOf("Restart"), PlayControls::kRestartAsk);
    TapWidget("Restart");
    Frames(1);
    EXPECT_NE(scene().Find("StartPoint")->id(), oldBoard);
    EXPECT_EQ(engine->activeSceneName(), "AI");
    EXPECT_EQ(Game::s_player, "White");
    EXPECT_NE(PieceOn(2, 2), nullptr) << "the standard start again";
    EXPECT_EQ(PieceOn(3, 3), nullptr);
    EXPECT_FALSE(Thinking());
    const auto black = SideLayout("BlackPawn");
    Advance(1.5);
    EXPECT_EQ(SideLayout("BlackPawn"), black) << "the old game's computer turn went with its scene";
}

TEST_F(PlayerLocalTest, SetPlayerColourBlackBlocksTapsUntilWhiteIsBack) {
    LoadAi();
    controller().SetPlayerColour("Black");
    EXPECT_EQ(Game::s_player, "Black");
    EXPECT_EQ(controller().s_playerColor, "Black");
    TapPiece(2, 2);
    EXPECT_EQ(board().GetActivePawn(), nullptr);
    EXPECT_TRUE(Markers().empty());
    const auto black = SideLayout("BlackPawn");
    Advance(1.5);
    EXPECT_EQ(SideLayout("BlackPawn"), black) << "the side change alone starts no computer move";

    controller().SetPlayerColour("White");
    TapPiece(2, 2);
    EXPECT_EQ(board().GetActivePawn(), PieceOn(2, 2));
    EXPECT_FALSE(Markers().empty());
}

TEST_F(PlayerLocalTest, ComputerSearchesFromBlacksSideEvenAfterTrialsLeftTheViewerOnWhite) {
    // After White's (0,0)-(1,1), Black's man on (7,5) can step to (6,4), where White's (5,3)
    // jumps it: the move a search seen from White's side picks, and one Black's side never does.
    LoadAi("b@7,5 b@0,6 w@5,3 w@0,0");
    TapPiece(0, 0);
    TapMarker(1, 1);
    ASSERT_EQ(Game::s_player, "Black");

    // The children the computer's search would prefer, seen from each side.
    auto best = [&](const char* viewer) {
        ai::Evaluation::s_viewer = viewer;
        ai::AI probe;
        const auto report =
            probe.Analyse(ai::ConvertToInt1D(LiveCopy(board().g_pawns)), "Black", PlayerLocal::kComputerDepth);
        float top = -1e9f;
        for (const auto& c : report.children) top = std::max(top, c.value);
        std::vector<glm::vec2> targets;
        for (const auto& c : report.children)
            if (c.value == top) targets.push_back(ai::ConvertToVector2List(c.i_moves)->back());
        return targets;
    };
    const auto asWhite = best("White");
    const auto asBlack = best("Black");
    ASSERT_EQ(asWhite, (std::vector<glm::vec2>{{6.0f, 4.0f}})) << "the fixture's position has changed";
    ASSERT_EQ(std::count(asBlack.begin(), asBlack.end(), glm::vec2(6.0f, 4.0f)), 0);

    ai::Evaluation::s_viewer = "White";  // as a finished trial leaves it
    Advance(1.0);
    ASSERT_EQ(Game::s_player, "White");
    EXPECT_EQ(PieceOn(6, 4), nullptr) << "the computer played for White";
    bool playedABlackChoice = false;
    for (const glm::vec2 t : asBlack)
        playedABlackChoice |= PieceOn(static_cast<int>(t.x), static_cast<int>(t.y)) != nullptr;
    EXPECT_TRUE(playedABlackChoice);
    EXPECT_EQ(ai::Evaluation::s_viewer, "Black");
}

TEST_F(PlayerLocalTest, AWholeGameAgainstTheComputerEndsOnTheEndPanel) {
    LoadAi();
    ASSERT_FALSE(parts.play.winPanel->activeInHierarchy());
    // The person plays White through taps and goes for the black pieces (the game has no draw,
    // so two careful sides can shuffle forever): every white piece is tapped to see its marked
    // squares; a jump is taken at once, otherwise the square nearest to a black piece.
    auto nearestBlack = [&](Square s) {
        int best = 99;
        for (engine::GameObject* b : scene().FindGameObjectsWithTag("BlackPawn"))
            if (auto q = SquareOf(b->transform().position()))
                best = std::min(best, std::max(std::abs(q->column - s.column), std::abs(q->row - s.row)));
        return best;
    };
    int moves = 0;
    while (!parts.play.winPanel->activeInHierarchy() && moves < 300) {
        ASSERT_EQ(Game::s_player, "White");
        std::optional<std::pair<Square, Square>> choice;
        int bestScore = 1000;
        for (engine::GameObject* piece : scene().FindGameObjectsWithTag("WhitePawn")) {
            const Square from = *SquareOf(piece->transform().position());
            TapPiece(from.column, from.row);
            for (const Square to : Markers()) {
                const bool jump = std::abs(to.column - from.column) == 2;
                const int score = jump ? -1 : nearestBlack(to);
                if (score < bestScore) {
                    bestScore = score;
                    choice = std::make_pair(from, to);
                }
            }
        }
        ASSERT_TRUE(choice.has_value()) << "White cannot move at all after " << moves << " moves";
        TapPiece(choice->first.column, choice->first.row);
        TapMarker(choice->second.column, choice->second.row);
        ASSERT_NE(PieceOn(choice->second.column, choice->second.row), nullptr) << "move " << moves;
        ++moves;
        if (parts.play.winPanel->activeInHierarchy()) break;
        if (Game::s_player == "White") continue;  // a capture that goes on
        Advance(1.0);
    }
    EXPECT_TRUE(parts.play.winPanel->activeInHierarchy()) << "no end after " << moves << " moves";
    EXPECT_TRUE(log->contains("Green Win"));
    EXPECT_TRUE(board().whiteScore == 12 || board().blackScore == 12);
}

// A person who jumps when a jump is offered and otherwise moves at random, against the computer:
// before the game had a draw and a no-move rule such games could shuttle for ever (with these
// seeds some end by captures, some as draws after the computer, ahead, shuttled its men). Every one must now end
// on the panel, with a reason, and nothing of the play left on the screen.
TEST_F(PlayerLocalTest, GamesAgainstTheComputerAlwaysEnd) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Game::s_player = "White";
        LoadAi();
        std::mt19937 random(seed);
        int moves = 0;
        while (!board().GameOver() && moves < 400) {
            ASSERT_EQ(Game::s_player, "White");
            std::vector<std::pair<Square, Square>> choices;
            for (engine::GameObject* piece : scene().FindGameObjectsWithTag("WhitePawn")) {
                const Square from = *SquareOf(piece->transform().position());
                TapPiece(from.column, from.row);
                for (const Square to : Markers()) choices.emplace_back(from, to);
            }
            ASSERT_FALSE(choices.empty()) << "White had no move, yet the game goes on";
            // A jump when there is one (a person takes what is offered), else any move.
            std::vector<std::pair<Square, Square>> jumps;
            for (const auto& c : choices)
                if (std::abs(c.second.column - c.first.column) == 2) jumps.push_back(c);
            const auto& pool = jumps.empty() ? choices : jumps;
            const auto [from, to] = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
            TapPiece(from.column, from.row);
            TapMarker(to.column, to.row);
            ++moves;
            if (!board().GameOver() && Game::s_player == "Black") Advance(1.0);
        }
        ASSERT_TRUE(board().GameOver()) << "no end after " << moves << " moves";
        EXPECT_TRUE(parts.play.winPanel->activeInHierarchy());
        EXPECT_FALSE(Thinking());
        EXPECT_FALSE(parts.play.turnPanel->activeInHierarchy());
        ASSERT_TRUE(board().endReason.has_value());
        const std::string reason = TextOf("EndReason");
        EXPECT_TRUE(reason != "(hidden)" && !reason.empty()) << "the panel says why the game ended";
    }
}

}  // namespace
}  // namespace c3d::test
