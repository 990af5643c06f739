// The fifteen challenge levels: their files, a win for White in every one (a proof against every
// reply of the computer for the small ones, a game won against the computer for the large ones),
// levels played through their scenes, unlocking, the countdown, and damaged files.
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "LevelPlayer.h"
#include "LevelSolver.h"
#include "ShellFixture.h"
#include "ai/AI.h"
#include "ai/Evaluation.h"
#include "comforts/Strength.h"
#include "board/Board.h"
#include "board/PawnGrid.h"
#include "engine/Camera.h"
#include "engine/Random.h"
#include "shell/GameData.h"
#include "shell/LevelCatalog.h"
#include "shell/LevelFile.h"
#include "shell/MainManu.h"
#include "shell/StoreKeys.h"
#include "shell/Timeout.h"

namespace c3d::test {
namespace {

using namespace c3d::scenes;
namespace keys = c3d::shell::keys;

const shell::LevelCatalog& GameLevels() {
    static const shell::LevelCatalog catalog = shell::LevelCatalog::Load(shell::FindGameDataFolder());
    return catalog;
}

ai::Cells CellsOf(const shell::LevelDefinition& level) {
    ai::Cells cells(ai::kCellCount, ai::Constants::Empty);
    for (int padding : {8, 17, 26}) cells[static_cast<std::size_t>(padding)] = ai::Constants::Padding;
    for (const shell::LevelPiece& p : level.pieces)
        cells[static_cast<std::size_t>(ai::CellOfSquare(p.column, p.row))] = ai::CellCodeForName(p.name);
    return cells;
}

// --- the files ------------------------------------------------------------------------------------

TEST(LevelFiles, EveryLevelReadsAndUnlocksTheNextOne) {
    ASSERT_TRUE(shell::FindGameDataFolder().has_value());
    for (int n = 1; n <= shell::kLevels; ++n) {
        const shell::LevelDefinition* level = GameLevels().level(n);
        ASSERT_NE(level, nullptr) << GameLevels().entry(n).error;
        EXPECT_EQ(level->unlocks, std::min(n + 1, shell::kLevels)) << "level " << n;
        EXPECT_FALSE(level->title.empty());
        EXPECT_FALSE(level->goal.empty());
        for (int other = 1; other < n; ++other) EXPECT_NE(GameLevels().level(other)->title, level->title) << n;
    }
}

// The small levels are puzzles (forced wins, whatever the computer's depth); from level 9 on
// each is a game, and the computer never plays weaker than in the level before; the last
// level plays at the strength the game against the computer has by default.
TEST(LevelFiles, TheComputerGetsStrongerUpToTheGamesOwnStrength) {
    for (int n = 10; n <= shell::kLevels; ++n)
        EXPECT_GE(GameLevels().level(n)->depth, GameLevels().level(n - 1)->depth) << "level " << n;
    EXPECT_EQ(GameLevels().level(shell::kLevels)->depth, comforts::kDefaultDepth);
}

TEST(LevelFiles, MalformedFilesNameTheLineAndWhatIsWrong) {
    const std::string head = "title: T\ngoal: G\ncontroller: computer\ndepth: 2\nunlocks: 3\n";
    const std::string rows7 = ". b . . . . . .\n. . . . . . . .\n. . . . . . . .\n. . . . . . . .\n"
                              ". . . . . . . .\n. . . . . . . .\n. . . . . . . .\n";
    const std::string good = head + "board:\n" + rows7 + "w . . . . . . .\n";
    ASSERT_TRUE(shell::ParseLevel(*std::make_unique<std::istringstream>(good), "good.txt").level);
    const struct {
        std::string why;
        std::string text;
        std::string error;
    } cases[] = {
        {"unknown key", "colour: red\n" + good, "x.txt:1: unknown key 'colour'"},
        {"a key twice", "title: A\n" + good, "x.txt:2: 'title' is given twice"},
        {"no colon", "title T\n", "x.txt:1: expected 'key: value'"},
        {"depth out of range", "title: T\ngoal: G\ncontroller: computer\ndepth: 12\n", "x.txt:4: depth '12' is not"},
        {"an unknown controller", "controller: robot\n", "x.txt:1: controller 'robot' is unknown"},
        {"time too short", "time: 3\n", "x.txt:1: time '3'"},
        {"a cell that is no piece", head + "board:\n" + ". x . . . . . .\n", "x.txt:7: 'x' is no cell"},
        {"a piece on a light square", head + "board:\nb . . . . . . .\n", "x.txt:7: the piece in column 0 stands on a light square"},
        {"a short row", head + "board:\n. b . .\n", "x.txt:7: a board row has eight cells, this one 4"},
        {"too few rows", head + "board:\n. b . . . . . .\n", "x.txt:7: the board has 1 rows; it needs eight"},
        {"a missing key", "title: T\ngoal: G\ncontroller: computer\ndepth: 2\nboard:\n" + rows7 + "w . . . . . . .\n",
         "x.txt:13: 'unlocks:' is missing"},
        {"no white piece", head + "board:\n" + rows7 + ". . . . . . . .\n", "x.txt:14: the board has no white piece"},
        {"a title too long for its button", "title: " + std::string(30, 'x') + "\n", "x.txt:1: the title is longer"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        const shell::LevelParse parsed = shell::ParseLevel(in, "x.txt");
        EXPECT_FALSE(parsed.level) << c.why;
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << c.why << " gave: " << parsed.error;
    }
}

// --- White wins every level ------------------------------------------------------------------------

// The small levels: a forced win, whatever the computer replies, within this many White moves.
struct ProvenLevel {
    int number;
    int whiteMoves;
};
constexpr ProvenLevel kProvenLevels[] = {{1, 2}, {2, 3}, {3, 4}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}};

TEST(LevelWins, EverySmallLevelIsAForcedWinForWhite) {
    for (const ProvenLevel& p : kProvenLevels) {
        const ai::Cells start = CellsOf(*GameLevels().level(p.number));
        LevelSolver solver;
        EXPECT_EQ(solver.MovesToWin(start, 0, p.whiteMoves), p.whiteMoves)
            << "level " << p.number << ": no forced win in " << p.whiteMoves << " moves, or a shorter one";
    }
}

// One game of the level against the game's own computer (its search at the level's depth, its
// random choices drawn after `seed`), White played by LevelPlayer. 1: White won, 0 drawn, -1 lost.
int PlayAgainstTheComputer(const shell::LevelDefinition& level, std::uint64_t seed, int playerDepth, int* plies) {
    engine::Random::Seed(seed);
    LevelPlayer white(playerDepth);
    ai::AI computer;
    ai::Cells c = CellsOf(level);
    int quiet = 0;
    *plies = 0;
    while (*plies < 1000) {
        const auto m = white.Choose(c, quiet);
        if (!m) return -1;
        c = m->after;
        quiet = m->capture ? 0 : quiet + 1;
        ++*plies;
        if (Count(c, false) == 0 || BlackMoves(c).empty()) return 1;
        if (quiet >= kQuietMovesForDraw) return 0;
        ai::Evaluation::s_viewer = "Black";
        const ai::SearchReport report = computer.Analyse(c, "Black", level.depth);
        const ai::Cells after = report.children[*report.chosen].position;
        quiet = Count(after, true) < Count(c, true) ? 0 : quiet + 1;
        c = after;
        ++*plies;
        if (Count(c, true) == 0 || WhiteMoves(c).empty()) return -1;
        if (quiet >= kQuietMovesForDraw) return 0;
    }
    return 0;
}

struct PlayedLevel {
    int number;
    std::uint64_t seed;
};
constexpr PlayedLevel kPlayedLevels[] = {{9, 1}, {10, 1}, {11, 4}, {12, 3}, {13, 5}, {14, 1}, {15, 2}};

TEST(LevelWins, EveryLargeLevelIsWonAgainstTheComputer) {
    for (const PlayedLevel& p : kPlayedLevels) {
        int plies = 0;
        EXPECT_EQ(PlayAgainstTheComputer(*GameLevels().level(p.number), p.seed, 4, &plies), 1)
            << "level " << p.number << " (seed " << p.seed << ") after " << plies << " plies";
    }
}

// --- levels played in their scenes ---------------------------------------------------------------

class LevelScene : public ShellFixture {
protected:
    Board& TheBoard() { return *Widget<Board>("StartPoint"); }
    ai::Cells Position() { return ai::ConvertToInt1D(LiveCopy(TheBoard().g_pawns)); }
    // Taps the board square of `cell` where a finger would: the point 0.3 above the square (as
    // the headless runner's tap-square does).
    void TapSquare(int cell) {
        const float height = 0.3f;
        const glm::vec2 square = ai::ConvertToVector2(cell);
        const glm::vec3 world{square.x, height, square.y};
        const glm::vec3 s = engine->mainCamera()->WorldToScreenPoint(world);
        engine->input().queuePointerPosition({s.x, s.y});
        engine->input().queueButtonDown(0);
        Frames(1);
        engine->input().queueButtonUp(0);
        Frames(3);  // a tap is acted on in the next physics step, which a 1/60 s frame may not have
    }
    // White's move as a person makes it: the man, then each landing's marker.
    void PlayWhite(const SolverMove& m) {
        TapSquare(m.path.front());
        for (std::size_t i = 1; i < m.path.size(); ++i) TapSquare(m.path[i]);
    }
    // Plays the level to its end with `choose` for White; returns the plies played.
    int PlayToTheEnd(const std::function<std::optional<SolverMove>(const ai::Cells&, int)>& choose) {
        int plies = 0;
        while (!TheBoard().GameOver() && plies < 400) {
            const auto m = choose(Position(), TheBoard().quietMoves.count());
            if (!m) break;
            PlayWhite(*m);
            EXPECT_EQ(Position(), m->after) << "the scene did not play White's move " << plies;
            if (Position() != m->after) break;
            Advance(1.2);  // the computer's pause and move
            plies += 2;
        }
        Advance(2.0);  // the end's bookkeeping (1.5 s after it)
        return plies;
    }
};

TEST_F(LevelScene, LevelOnePlayedByItsProofIsWonAndOpensLevelTwo) {
    Load(levelSlot(1));
    Frames(2);
    EXPECT_EQ(Widget<engine::Text>("LevelComplete")->text, "Level complete");
    LevelSolver solver;
    PlayToTheEnd([&solver](const ai::Cells& c, int quiet) { return solver.WinningMove(c, quiet, 2); });
    ASSERT_TRUE(TheBoard().GameOver());
    EXPECT_TRUE(Shown("LevelComplete"));
    EXPECT_EQ(store().GetInt(keys::kLevelReached), 2);
    EXPECT_EQ(store().GetInt(keys::kGamesWon), 0) << "a level is no game against the computer";
    // The advert after the game's end came meanwhile: closed, as a player would.
    ASSERT_TRUE(Shown("AdVideo") || Shown("AdInterstitial"));
    TapWidget(Shown("AdVideo") ? "AdVideoClose" : "AdInterstitialClose");
    EXPECT_TRUE(Pressable("NextLevel"));
    TapWidget("NextLevel");
    EXPECT_EQ(engine->activeSceneSlot(), levelSlot(2));
}

TEST_F(LevelScene, TheSceneAndThePositionModelPlayTheSameGame) {
    // Level 9 in its scene, White choosing as in EveryLargeLevelIsWonAgainstTheComputer: the
    // computer's replies in the scene are the ones the model met, so the model's win is the
    // scene's win.
    engine::Random::Seed(1);
    Load(levelSlot(9));
    Frames(2);
    LevelPlayer white(4);
    PlayToTheEnd([&white](const ai::Cells& c, int quiet) { return white.Choose(c, quiet); });
    EXPECT_TRUE(TheBoard().GameOver());
    EXPECT_TRUE(Shown("LevelComplete"));
    EXPECT_EQ(store().GetInt(keys::kLevelReached), 10);
}

TEST_F(LevelScene, ABlackWinNeverRaisesTheCounterAndAnOldLevelNeverLowersIt) {
    store().SetInt(keys::kLevelReached, 7);
    for (const bool whiteWins : {false, true}) {
        Load(levelSlot(3));  // unlocks 4
        Frames(2);
        whiteWins ? TheBoard().VictoryW() : TheBoard().VictoryB();
        Advance(2.0);
        EXPECT_EQ(store().GetInt(keys::kLevelReached), 7) << (whiteWins ? "winning level 3 again" : "a black win");
    }
    store().SetInt(keys::kLevelReached, 2);
    Load(levelSlot(3));
    Frames(2);
    TheBoard().VictoryB();
    Advance(2.0);
    EXPECT_EQ(store().GetInt(keys::kLevelReached), 2) << "a black win raised the counter";
    Load(levelSlot(3));
    Frames(2);
    EXPECT_FALSE(Shown("NextLevel")) << "a lost level offers the next one";
    Load(levelSlot(3));
    Frames(2);
    TheBoard().VictoryW();
    Advance(2.0);
    EXPECT_EQ(store().GetInt(keys::kLevelReached), 4);
    EXPECT_TRUE(Shown("NextLevel"));
}

TEST_F(LevelScene, TheLastLevelWonSaysEveryLevelIsDoneAndOffersNoNextOne) {
    store().SetInt(keys::kLevelReached, 15);
    Load(levelSlot(15));
    Frames(2);
    TheBoard().VictoryW();
    Advance(2.0);
    EXPECT_TRUE(Shown("LevelComplete"));
    EXPECT_EQ(Widget<engine::Text>("LevelComplete")->text, "All levels complete");
    EXPECT_FALSE(Shown("NextLevel"));
    EXPECT_EQ(store().GetInt(keys::kLevelReached), 15);
}

TEST_F(LevelScene, TheCountdownEndsTheLevelUnlessTheGameEndedFirst) {
    Load(levelSlot(10));  // three minutes
    Frames(1);
    EXPECT_EQ(Widget<engine::Text>("TimeOutText")->text, "03 : 00");
    Advance(60.0);
    EXPECT_EQ(Widget<engine::Text>("TimeOutText")->text, "02 : 00");
    EXPECT_FALSE(Shown("TimeoutPanel"));
    Advance(120.5);
    EXPECT_TRUE(Shown("TimeoutPanel"));
    EXPECT_TRUE(Pressable("TimeoutRetry"));
    TapWidget("TimeoutRetry");
    Frames(1);
    EXPECT_EQ(engine->activeSceneSlot(), levelSlot(10));
    EXPECT_FALSE(Shown("TimeoutPanel"));
    Frames(1);
    TheBoard().VictoryW();
    Advance(200.0);
    EXPECT_FALSE(Shown("TimeoutPanel")) << "the clock ran on after the level was won";
}

TEST_F(LevelScene, TheCountdownStandsStillWhileTheGamesMenuShows) {
    Load(levelSlot(10));  // three minutes
    Frames(1);
    TapWidget("OpenGameMenu");
    ASSERT_TRUE(Shown("ExitPanel"));
    Advance(30.0);
    EXPECT_EQ(Widget<engine::Text>("TimeOutText")->text, "03 : 00") << "the clock ran behind the menu";
    TapWidget("ExitNo");
    Advance(60.0);
    EXPECT_EQ(Widget<engine::Text>("TimeOutText")->text, "02 : 00");
    Key("escape");
    Advance(130.0);  // more than the two minutes left
    EXPECT_FALSE(Shown("TimeoutPanel")) << "time ran out behind the back key's panel";
}

TEST(LevelCatalogTest, ADamagedFileClosesOnlyItsLevelAndTheMenuSaysSo) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("c3d-levels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "levels");
    const std::filesystem::path source = *shell::FindGameDataFolder() / "levels";
    for (int n = 1; n <= shell::kLevels; ++n)
        std::filesystem::copy_file(source / shell::LevelCatalog::FileName(n), folder / "levels" / shell::LevelCatalog::FileName(n));
    { std::ofstream(folder / "levels" / "level04.txt", std::ios::app) << "colour: red\n"; }
    std::filesystem::remove(folder / "levels" / "level05.txt");

    engine::ScopedLogCapture log;
    auto catalog = std::make_shared<const shell::LevelCatalog>(shell::LevelCatalog::Load(folder));
    EXPECT_NE(catalog->entry(4).error.find("level04.txt:16: unknown key 'colour'"), std::string::npos) << catalog->entry(4).error;
    EXPECT_NE(catalog->entry(5).error.find("level05.txt: cannot be read"), std::string::npos) << catalog->entry(5).error;
    EXPECT_TRUE(log->contains(catalog->entry(4).error));

    engine::Engine engine(nullptr, folder);
    RegisterAll(engine.registry(), catalog);
    shell::InstallAppShell(engine);
    EXPECT_EQ(engine.registry().Get(levelSlot(4)), nullptr);
    EXPECT_NE(engine.registry().Get(levelSlot(6)), nullptr);
    engine.settings().SetInt(keys::kLevelReached, 15);
    ASSERT_TRUE(engine.LoadSceneNow(kMainMenu));
    engine.Frame(kFrame);
    for (int n : {4, 5}) {
        auto* b = engine.scene().FindIncludingInactive("Level" + std::to_string(n))->GetComponent<engine::Button>();
        EXPECT_FALSE(b->interactable) << n;
        EXPECT_NE(b->label.find("(file damaged)"), std::string::npos) << b->label;
    }
    EXPECT_TRUE(engine.scene().FindIncludingInactive("Level6")->GetComponent<engine::Button>()->interactable);
    ASSERT_TRUE(engine.LoadSceneNow(levelSlot(6)));  // the other levels play
    engine.Frame(kFrame);
    EXPECT_EQ(engine.activeSceneName(), "Level6");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace
}  // namespace c3d::test
