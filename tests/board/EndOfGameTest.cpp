// The end of a game: the end panel, the timed celebration and the statistics a White win earns.
#include <functional>

#include "BoardFixture.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "engine/Visuals.h"

namespace c3d::test {
namespace {

using EndOfGameTest = BoardFixture;

// One finished game and the statistics around it. An absent key and a stored 0 are different
// outcomes, hence the optionals.
struct EndCase {
    const char* why;
    const char* scene;
    bool whiteWins;
    int nextToUnlock;
    std::optional<int> storedLevel;  // "levelReached" before the game; none = absent
    std::optional<int> storedWins;   // "wonCount" before the game; none = absent
    std::optional<int> expectedLevel;
    std::optional<int> expectedWins;
};

// A White win adds to wonCount in the "AI" scene and raises levelReached in a level, never
// lowering it: with 4 to unlock, a stored 2 becomes 4 and a stored 5 stays 5. Wins by Black and
// games in "Local" leave both keys as they were.
const EndCase kEndCases[] = {
    {"White wins against the computer: one more win", "AI", true, 0, std::nullopt, std::nullopt, std::nullopt, 1},
    {"wins add up", "AI", true, 0, 3, 4, 3, 5},
    {"White wins on the shared device: no key changes", "Local", true, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"level won unlocks the next", "Level3", true, 4, 2, 6, 4, 6},
    {"level won with a higher level already reached", "Level3", true, 4, 5, std::nullopt, 5, std::nullopt},
    {"first level won on a fresh install", "Level1", true, 2, std::nullopt, std::nullopt, 2, std::nullopt},
    {"Black wins against the computer", "AI", false, 0, 2, 6, 2, 6},
    {"Black wins a level", "Level3", false, 4, 2, std::nullopt, 2, std::nullopt},
};

TEST_F(EndOfGameTest, ResultsCelebrationAndStatistics) {
    for (const EndCase& c : kEndCases) {
        SCOPED_TRACE(c.why);
        // All cases share one engine, so settings left by the previous case have to go first.
        engine.settings().DeleteAll();
        // The key is written only when the case has a value; otherwise it stays absent, as on a
        // fresh install.
        if (c.storedLevel) engine.settings().SetInt("levelReached", *c.storedLevel);
        if (c.storedWins) engine.settings().SetInt("wonCount", *c.storedWins);
        engine.settings().SetString("p1", "Ala");
        engine.settings().SetString("p2", "Olek");
        Load(c.scene, std::string("w@2,2 w@0,0 b@3,3 b@7,7"), c.nextToUnlock);
        Frames(1);
        // Sounds from loading or from the previous case would spoil the counts of "win" below.
        engine.audio().clearPlayed();
        engine::ScopedLogCapture log;

        // The deciding capture: White takes the last black piece, or Black the last white one.
        if (c.whiteWins) {
            board().g_pawns[7][7]->transform().setPosition({6.0f, 0.35f, 0.0f});
            board().VictoryW();
        } else {
            board().VictoryB();
        }
        // The same line is logged whichever side wins, so it shows that an end was declared, not
        // who won.
        EXPECT_TRUE(log->contains("Green Win"));
        EXPECT_TRUE(board().WinPanel->activeSelf());
        EXPECT_EQ(board().LevelComplete->activeSelf(), c.whiteWins);
        EXPECT_EQ(board().LevelFailed->activeSelf(), !c.whiteWins);
        EXPECT_FALSE(board().TurnPanel->activeSelf());
        EXPECT_EQ(board().WinWhiteNameText->text, "Ala");
        EXPECT_EQ(board().WinBlackNameText->text, "Olek");
        EXPECT_EQ(board().ResultWhiteText->text, c.whiteWins ? "Winner" : "Looser");
        EXPECT_EQ(board().ResultBlackText->text, c.whiteWins ? "Looser" : "Winner");
        // What the player reads on the end panel is drawn.
        for (engine::Text* t : {board().WinWhiteNameText, board().WinBlackNameText, board().ResultWhiteText,
                                board().ResultBlackText})
            EXPECT_TRUE(t->visible()) << t->gameObject().name();
        // activeSelf ignores the parents; this also requires the panel around the headline to be
        // active.
        EXPECT_TRUE((c.whiteWins ? board().LevelComplete : board().LevelFailed)->activeInHierarchy());

        engine::ParticleEmitter* mine = c.whiteWins ? board().whiteParticalsystem : board().BlackParticalsystem;
        engine::ParticleEmitter* theirs = c.whiteWins ? board().BlackParticalsystem : board().whiteParticalsystem;
        // The winner's particles are due at about 0.5 s: still off at 0.46 s, on at 0.52 s.
        Advance(0.46);
        EXPECT_FALSE(mine->emitting);
        Advance(0.06);
        EXPECT_TRUE(mine->emitting);
        EXPECT_FALSE(theirs->emitting);

        Advance(0.9);  // 1.42 s: nothing yet
        EXPECT_EQ(SoundsPlayed("win"), 0u);
        EXPECT_FALSE(board().hasplayed);
        // Together with the check at 1.42 s this places the sound, the flag and the effect's clip
        // at about 1.5 s after the end was declared.
        Advance(0.1);  // 1.52 s
        EXPECT_EQ(SoundsPlayed("win"), 1u);
        EXPECT_TRUE(board().hasplayed);
        // The two effects are components of different types, so both branches go through the game
        // object to get a common pointer type.
        auto* effect = c.whiteWins ? &board().playAnimpartical->gameObject() : &board().playAnimparticalbalck->gameObject();
        EXPECT_EQ(effect->GetComponent<engine::ClipPlayer>()->lastPlayed(),
                  c.whiteWins ? "winiinParticalanim" : "BalckParticleAnim");

        // Asks for the key first, because GetInt alone cannot tell a missing key from a stored
        // number.
        auto stored = [&](const char* key) -> std::optional<int> {
            if (!engine.settings().HasKey(key)) return std::nullopt;
            return engine.settings().GetInt(key);
        };
        EXPECT_EQ(stored("levelReached"), c.expectedLevel);
        EXPECT_EQ(stored("wonCount"), c.expectedWins);

        // A second declaration, of either side, changes nothing.
        board().VictoryB();
        board().VictoryW();
        EXPECT_EQ(log->count("Green Win"), 1u);
        // Longer than the 1.5 s celebration, so a second one, had it been started, would have
        // played its sound and added another win by now.
        Advance(2.0);
        EXPECT_EQ(SoundsPlayed("win"), 1u);
        EXPECT_EQ(stored("wonCount"), c.expectedWins);
        EXPECT_EQ(board().ResultWhiteText->text, c.whiteWins ? "Winner" : "Looser");
    }
}

TEST_F(EndOfGameTest, WinningCaptureInTheComputerGameCountsAWin) {
    Load("AI", std::string("w@2,2 b@3,3"));
    Frames(1);
    // Select makes the man active and asks for its markers, as a player's choice would; MovePawn
    // then moves the active piece.
    Select(2, 2);
    board().MovePawn(MarkerPoint(4, 4));
    // The jump over (3,3) takes Black's last piece, and the panel is up as soon as MovePawn
    // returns, before another frame runs.
    EXPECT_TRUE(board().WinPanel->activeSelf());
    Frames(1);
    // The end panel repeats the scores, saying what they count.
    EXPECT_EQ(scene().Find("EndScoreWhite")->GetComponent<engine::Text>()->text, "Captured: 1");
    EXPECT_EQ(scene().Find("EndScoreBlack")->GetComponent<engine::Text>()->text, "Captured: 0");
    EXPECT_EQ(board().EndReasonText->text, "All of Black's pieces captured");
    // The win is not counted yet: the number changes later, during the celebration.
    EXPECT_EQ(board().WinCountText->text, "0");
    Advance(1.6);
    // The default of -1 would show that the key was never written.
    EXPECT_EQ(engine.settings().GetInt("wonCount", -1), 1);
    EXPECT_EQ(board().WinCountText->text, "1") << "the wins box shows the new total when it changes";
    EXPECT_FALSE(engine.settings().HasKey("levelReached"));
}

// The end panel's button starts the same scene afresh: a tap on it (through the UI, as a
// player's) reloads the slot, and the new board starts from its first position.
TEST_F(EndOfGameTest, PlayAgainReloadsTheSceneFromItsStart) {
    Load("AI", std::string("w@2,2 b@3,3"));
    Frames(1);
    Select(2, 2);
    board().MovePawn(MarkerPoint(4, 4));
    Frames(1);
    ASSERT_TRUE(board().WinPanel->activeInHierarchy());
    // The id tells the old scene's object from its successor, which has the same name.
    const std::uint64_t finishedBoard = scene().Find("StartPoint")->id();

    engine::GameObject* again = scene().Find("PlayAgain");
    ASSERT_NE(again, nullptr);
    const engine::UiRect r = again->GetComponent<engine::Button>()->rect;
    const auto& screen = engine.screen();
    // The button's rectangle is in fractions of the screen measured from the top, the pointer in
    // pixels from the bottom. A centre at 0.6 of the height therefore becomes 0.4 times the screen
    // height.
    engine.input().queuePointerPosition({(r.x + r.w / 2) * static_cast<float>(screen.width),
                                         (1.0f - (r.y + r.h / 2)) * static_cast<float>(screen.height)});
    // Press and release are queued for separate frames, so the button sees a full tap.
    engine.input().queueButtonDown(0);
    Frames(1);
    engine.input().queueButtonUp(0);
    // Both the release and the reload it causes have to happen within these two frames.
    Frames(2);

    // An assertion that stops the test: without a new board the checks below would describe the
    // finished one.
    ASSERT_NE(scene().Find("StartPoint")->id(), finishedBoard) << "a new board was built";
    EXPECT_EQ(engine.activeSceneName(), "AI");
    // The scene's builder stores its parts again at each load, so board() now refers to the new
    // board. Pointers taken before the tap must not be used any more.
    EXPECT_FALSE(board().WinPanel->activeInHierarchy());
    EXPECT_EQ(board().whiteScore, 0);
    EXPECT_NE(LivePieceOn(2, 2), nullptr);
    EXPECT_NE(LivePieceOn(3, 3), nullptr);
}

TEST_F(EndOfGameTest, ChallengeCountsDecideTheWinner) {
    // Five white men and three black ones: three white captures win for White.
    Load("Level5", std::string("w@0,0 w@2,0 w@4,0 w@6,0 w@1,1 b@1,7 b@3,7 b@5,7"), 6);
    Frames(1);
    // Two captures are set by hand, so the next one is the third and equals the number of black
    // men at the start.
    board().whiteScore = 2;
    // Pieces are placed by moving their transforms and refilling the grid, here to put a black man
    // on (3,3) with an empty square behind it.
    board().g_pawns[5][7]->transform().setPosition({3.0f, 0.35f, 3.0f});
    board().FillArrayg_pawns();
    board().MovePawnWithoutAnimation({2.0f, 2.0f}, {4.0f, 4.0f});  // empty origin: nothing
    EXPECT_FALSE(board().once);
    // Now a white man stands on (2,2), and the same call that did nothing before becomes a
    // capture.
    board().g_pawns[4][0]->transform().setPosition({2.0f, 0.35f, 2.0f});
    board().FillArrayg_pawns();
    board().MovePawnWithoutAnimation({2.0f, 2.0f}, {4.0f, 4.0f});
    EXPECT_EQ(board().whiteScore, 3);
    // Two black men are still on row 7, so the game ends because of the capture count and not
    // because the board is empty of them.
    EXPECT_TRUE(board().once);
    EXPECT_TRUE(board().LevelComplete->activeSelf());
    Advance(1.6);
    EXPECT_EQ(engine.settings().GetInt("levelReached"), 6);
}

// The ends the games on one device add: each is declared once, says why on the end panel, and
// a win through them counts where the board's own win counts; a draw counts nowhere.
struct OtherEndCase {
    // The end is a function run on the board, and the rest is what the panel and the settings must
    // show afterwards. Settings start empty, so an absent optional means that the key was not
    // written.
    const char* why;
    const char* scene;
    std::function<void(Board&)> end;
    const char* headline;  // the object shown as the result
    const char* reason;
    const char* resultWhite;
    const char* resultBlack;
    std::optional<int> wins;  // "wonCount" afterwards (none: absent)
    std::optional<int> level;  // "levelReached" afterwards
};

// Who gains depends on the scene as well as on the result: Black resigning in "Level3" unlocks 4,
// and Black without a move in "AI" counts one win. Both draws leave the two keys absent.
const OtherEndCase kOtherEnds[] = {
    {"White resigns against the computer", "AI", [](Board& b) { b.Resign("White"); }, "LevelFailed",
     "White resigned", "Looser", "Winner", std::nullopt, std::nullopt},
    {"Black resigns a level", "Level3", [](Board& b) { b.Resign("Black"); }, "LevelComplete", "Black resigned",
     "Winner", "Looser", std::nullopt, 4},
    {"the computer has no move: the person's win counts", "AI", [](Board& b) { b.NoMoveLeft("Black"); },
     "LevelComplete", "Black has no move left", "Winner", "Looser", 1, std::nullopt},
    {"White has no move on the shared device", "Local", [](Board& b) { b.NoMoveLeft("White"); }, "LevelFailed",
     "White has no move left", "Looser", "Winner", std::nullopt, std::nullopt},
    {"a draw against the computer counts no win", "AI", [](Board& b) { b.DeclareDraw(); }, "DrawResult",
     "15 moves each without a capture", "Draw", "Draw", std::nullopt, std::nullopt},
    {"a draw in a level unlocks nothing", "Level3", [](Board& b) { b.DeclareDraw(); }, "DrawResult",
     "15 moves each without a capture", "Draw", "Draw", std::nullopt, std::nullopt},
};

TEST_F(EndOfGameTest, ResignNoMoveAndDrawEndTheGameWithTheirWords) {
    for (const OtherEndCase& c : kOtherEnds) {
        SCOPED_TRACE(c.why);
        engine.settings().DeleteAll();
        // Every scene gets 4 as the level to unlock, even "AI" and "Local", so an absent
        // levelReached there shows that the value was not used.
        Load(c.scene, std::string("w@2,2 w@0,0 b@5,5 b@7,7"), 4);
        Frames(1);
        engine.audio().clearPlayed();
        c.end(board());
        EXPECT_TRUE(board().once);
        EXPECT_TRUE(board().WinPanel->activeInHierarchy());
        EXPECT_FALSE(board().TurnPanel->activeSelf());
        // Exactly one of the three headlines may show. The lookup includes inactive objects
        // because the other two are hidden, and the names are compared as std::string since
        // comparing the char pointers would compare addresses.
        for (const char* headline : {"LevelComplete", "LevelFailed", "DrawResult"})
            EXPECT_EQ(scene().FindIncludingInactive(headline)->activeInHierarchy(), std::string(headline) == c.headline)
                << headline;
        EXPECT_EQ(board().EndReasonText->text, c.reason);
        EXPECT_TRUE(board().EndReasonText->visible());
        EXPECT_EQ(board().ResultWhiteText->text, c.resultWhite);
        EXPECT_EQ(board().ResultBlackText->text, c.resultBlack);

        // Whatever comes after the end changes nothing: the first end stands.
        board().Resign("White");
        board().NoMoveLeft("Black");
        board().DeclareDraw();
        board().VictoryW();
        EXPECT_EQ(board().EndReasonText->text, c.reason);
        // In the cases White lost or drew, the late VictoryW would have turned this text into
        // "Winner" had it been accepted.
        EXPECT_EQ(board().ResultWhiteText->text, c.resultWhite);

        Advance(2.0);
        const bool drawn = std::string(c.headline) == "DrawResult";
        // A draw gets no celebration: neither the sound nor either side's particles.
        EXPECT_EQ(SoundsPlayed("win"), drawn ? 0u : 1u);
        EXPECT_EQ(board().whiteParticalsystem->emitting || board().BlackParticalsystem->emitting, !drawn);
        auto stored = [&](const char* key) -> std::optional<int> {
            if (!engine.settings().HasKey(key)) return std::nullopt;
            return engine.settings().GetInt(key);
        };
        EXPECT_EQ(stored("wonCount"), c.wins);
        EXPECT_EQ(stored("levelReached"), c.level);
    }
}

TEST_F(EndOfGameTest, TheBoardsOwnWinSaysEveryPieceWasCaptured) {
    Start("w@2,2 b@3,3");
    Select(2, 2);
    board().MovePawn(MarkerPoint(4, 4));
    // The reason is kept both as a value on the board and as text on the panel, and the two must
    // agree.
    EXPECT_EQ(board().endReason, EndReason::AllCaptured);
    EXPECT_EQ(board().EndReasonText->text, "All of Black's pieces captured");
    EXPECT_FALSE(scene().FindIncludingInactive("DrawResult")->activeInHierarchy());
}

TEST_F(EndOfGameTest, CheckVictoryJudgesByName) {
    Start("WQ@0,0 b@7,7");
    // White has a queen left, but the check goes by the names of the men, so White counts as
    // having no pieces and Black wins.
    board().CheckVictory();
    EXPECT_TRUE(board().once);
    EXPECT_TRUE(board().LevelFailed->activeSelf());
    EXPECT_EQ(board().ResultBlackText->text, "Winner");
}

TEST_F(EndOfGameTest, CheckVictoryWithBothSidesPresentDoesNothing) {
    Start("w@0,0 b@7,7");
    // One man on each side is enough to keep the game open, and calling the check has no side
    // effect then.
    board().CheckVictory();
    EXPECT_FALSE(board().once);
    EXPECT_FALSE(board().WinPanel->activeSelf());
}

}  // namespace
}  // namespace c3d::test
