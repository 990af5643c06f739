// Resuming a game: in this process through the menu's Continue, and with the real game program
// killed (SIGKILL) after k moves and started again.
#include "ComfortsFixture.h"
#include "GameProcess.h"
#include "comforts/Journal.h"
#include "engine/SqliteSettingsStore.h"
#include "scenes/SceneTable.h"
#include "shell/GameData.h"
#include "shell/LevelCatalog.h"

namespace c3d::test {
namespace {

namespace fs = std::filesystem;

class ResumeGameProcess : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "c3d-resume-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path Script(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // A new run that opens the menu, continues the saved game and shows it.
    Shown Continue(const fs::path& data, bool expectOffer = true) {
        const std::string text = "load MainManu\nframes 10\ndump\n" +
                                 std::string(expectOffer ? "tap-object Continue\nframes 3\nseconds 2.5\ndump\n" : "") +
                                 "quit\n";
        const auto dumps = RunGame(Script("continue.txt", text), data);
        EXPECT_EQ(dumps.size(), expectOffer ? 2u : 1u);
        if (dumps.empty()) return {};
        Shown menu = ShownBy(dumps.front());
        EXPECT_EQ(menu.continueOffered, expectOffer);
        if (!expectOffer) return menu;
        return dumps.size() == 2 ? ShownBy(dumps.back()) : Shown{};
    }
    fs::path dir;
};

// A random game of the two players' mode, as taps: the moves and the position after each.
struct TappedGame {
    std::string taps;  // script lines of the first k steps
    int steps = 0;
};

TEST_F(ResumeGameProcess, AGameKilledAfterKMovesResumesAtTheLastJournalledMove) {
    // One game of random moves (both sides, captures and kept turns as they come); for each k
    // the program plays its first k steps, shows the board, and is killed there.
    std::mt19937 rng(1515);
    comforts::test::RandomGame game = comforts::test::PlayRandomGame(rng, comforts::StartSetup(ai::Side::White), 0);
    comforts::TurnState state{game.start.cells, game.start.toMove};
    std::vector<std::string> stepTaps;
    for (int i = 0; i < 14; ++i) {
        const auto steps = comforts::test::LegalSteps(state);
        ASSERT_FALSE(steps.empty());
        const auto [from, to] = steps[std::uniform_int_distribution<std::size_t>(0, steps.size() - 1)(rng)];
        const auto a = comforts::SquareOfNumber(from);
        const auto b = comforts::SquareOfNumber(to);
        stepTaps.push_back("tap-square " + std::to_string(a->column) + " " + std::to_string(a->row) + "\ntap-square " +
                           std::to_string(b->column) + " " + std::to_string(b->row) + "\nseconds 1.4\n");
        comforts::PlayStep(state, from, to, comforts::QueenMoves::Never);
    }
    for (int k : {1, 2, 3, 5, 8, 14}) {
        SCOPED_TRACE("killed after " + std::to_string(k) + " moves");
        const fs::path data = dir / ("data-" + std::to_string(k));
        std::string text = "load Local\nframes 2\nseconds 2.5\n";
        for (int i = 0; i < k; ++i) text += stepTaps[static_cast<std::size_t>(i)];
        text += "dump\nseconds 100000\n";
        const auto played = RunGame(Script("play.txt", text), data, 1);
        ASSERT_EQ(played.size(), 1u);
        const Shown before = ShownBy(played.front());
        ASSERT_EQ(before.pieces.size() + static_cast<std::size_t>(std::stoi(before.scores.substr(0, before.scores.find('-')))) +
                      static_cast<std::size_t>(std::stoi(before.scores.substr(before.scores.find('-') + 1))),
                  24u)
            << "every piece is on the board or counted";
        const Shown after = Continue(data);
        EXPECT_EQ(after, before);
    }
}

TEST_F(ResumeGameProcess, AgainstTheComputerKilledInItsPauseItMovesWhenResumed) {
    const fs::path data = dir / "data";
    // White's first move; the journal then says Black (the computer) is to move.
    const auto played =
        RunGame(Script("play.txt", "load AI\nframes 2\ntap-square 6 2\ntap-square 7 3\ndump\nseconds 100000\n"), data, 1);
    ASSERT_EQ(played.size(), 1u);
    const Shown before = ShownBy(played.front());
    const Shown after = Continue(data);
    EXPECT_EQ(after.turn, "Your move (White)") << "the computer moved after its pause";
    EXPECT_EQ(after.pieces.size(), before.pieces.size());
    EXPECT_NE(after.pieces, before.pieces);
    std::set<std::string> whiteBefore, whiteAfter;
    for (const auto& p : before.pieces) if (p.rfind("White", 0) == 0) whiteBefore.insert(p);
    for (const auto& p : after.pieces) if (p.rfind("White", 0) == 0) whiteAfter.insert(p);
    EXPECT_EQ(whiteAfter, whiteBefore) << "only Black moved";
}

TEST_F(ResumeGameProcess, ATruncatedOrCorruptedJournalIsSetAsideAndTheMenuOffersNothing) {
    const fs::path data = dir / "data";
    const auto played = RunGame(
        Script("play.txt", "load Local\nframes 2\nseconds 2.5\ntap-square 2 2\ntap-square 3 3\nseconds 1.4\n"
                           "tap-square 5 5\ntap-square 4 4\nseconds 1.4\ndump\nseconds 100000\n"),
        data, 1);
    ASSERT_EQ(played.size(), 1u);
    std::string journal;
    {
        auto store = engine::SqliteSettingsStore::open(data);
        journal = store->GetString(comforts::kJournalKey);
    }
    ASSERT_FALSE(journal.empty());
    ASSERT_TRUE(comforts::ParseJournal(journal).journal);

    const std::string damaged[] = {
        journal.substr(0, journal.size() / 2),                      // cut in the middle
        journal.substr(0, journal.rfind("end ")),                    // the last line lost
        std::string(journal).replace(journal.find("move B"), 6, "move W"),  // a byte changed
        "\x01\x02 not a journal at all",
    };
    for (const std::string& bad : damaged) {
        SCOPED_TRACE(bad.substr(0, 40));
        {
            auto store = engine::SqliteSettingsStore::open(data);
            store->SetString(comforts::kJournalKey, bad);
        }
        const Shown menu = Continue(data, false);
        std::size_t lines = 0;
        for (const std::string& l : menu.log) lines += l.rfind("saved game set aside", 0) == 0;
        EXPECT_EQ(lines, 1u) << "one line says so";
        auto store = engine::SqliteSettingsStore::open(data);
        EXPECT_FALSE(store->HasKey(comforts::kJournalKey));
        EXPECT_EQ(store->GetString(comforts::kJournalSetAsideKey), bad) << "kept aside, not lost";
    }
}

// --- in this process ------------------------------------------------------------------------------

// A position as a resumed game can know it: the journal keeps squares, not how high a man placed
// without animation stands.
comforts::BoardState OnSquares(comforts::BoardState s) {
    for (comforts::PieceState& p : s.pieces) p.height = 0.0f;
    return s;
}

class ResumeGameInProcess : public ComfortsFixture {
protected:
    void OpenOnDisk() {
        engine = std::make_unique<engine::Engine>(engine::SqliteSettingsStore::open(folder), folder);
        scenes::RegisterAll(engine->registry());
    }
};

TEST_F(ResumeGameInProcess, ContinueBringsBackPositionNamesScoresStrengthAndUndo) {
    OpenOnDisk();
    engine->settings().SetInt(comforts::kStrengthKey, 1);  // Medium: four plies
    engine->settings().SetString("p1", "Ann");
    LoadMode(Mode::AI, "w@2,2 b@3,3 b@5,5 b@6,6 w@0,0 b@7,7 w@6,0");
    Play({2, 2}, {4, 4});  // White jumps, the computer jumps back
    Play({0, 0}, {1, 1});
    const comforts::BoardState before = Picture();
    ASSERT_EQ(before.whiteScore, 1);
    ASSERT_EQ(before.blackScore, 1);
    const std::size_t played = history().Played();

    // A new run: another strength and another name chosen meanwhile; the saved game keeps its.
    engine.reset();
    OpenOnDisk();
    engine->settings().SetInt(comforts::kStrengthKey, 3);
    engine->settings().SetString("p1", "Bob");
    ASSERT_TRUE(comforts::HasSavedGame(engine->settings()));
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kMainMenu));
    Advance(1.0);  // the menu fades in
    ASSERT_NE(scene().Find("Continue"), nullptr);
    TapWidget("Continue");
    Frames(3);
    ASSERT_EQ(engine->activeSceneName(), "AI");
    auto* controller = scene().FindObjectOfType<PlayerLocal>();
    ASSERT_NE(controller, nullptr);
    auto* resumed = scene().FindObjectOfType<comforts::GameHistory>();
    ASSERT_NE(resumed, nullptr);
    play.board = scene().Find("StartPoint")->GetComponent<Board>();
    EXPECT_EQ(OnSquares(Picture()), OnSquares(before));
    EXPECT_EQ(controller->i_depth, 4) << "the game's own strength";
    EXPECT_EQ(TextOf("WhiteName"), "Ann") << "the game's own names";
    EXPECT_EQ(TextOf("WhiteScore"), "1");
    EXPECT_EQ(resumed->Played(), played);
    ASSERT_TRUE(resumed->Undo()) << "the resumed game can be taken back";
    EXPECT_EQ(resumed->Played(), 2u);
    const auto journal = comforts::LoadJournal(engine->settings());
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->journal->moves.size(), 2u) << "the journal follows the undo";
}

// A challenge level plays at its own depth, which may be none of the strengths (level 14's is
// five plies): Continue brings back the level, its position and that depth.
TEST_F(ResumeGameInProcess, ALevelResumesWithItsOwnDepth) {
    const shell::LevelCatalog catalog = shell::LevelCatalog::Load(shell::FindGameDataFolder());
    int number = 0;
    for (int n = scenes::kLevelCount; n >= 1 && number == 0; --n) {
        const shell::LevelDefinition* level = catalog.level(n);
        if (level && level->depth > 1 && comforts::StrengthName(level->depth).rfind("depth ", 0) == 0) number = n;
    }
    ASSERT_NE(number, 0) << "a level whose depth is none of the strengths";
    const int depth = catalog.level(number)->depth;
    OpenOnDisk();
    engine->settings().SetInt(comforts::kStrengthKey, 3);  // Expert: the level keeps its own depth
    ASSERT_TRUE(engine->LoadSceneNow(scenes::levelSlot(number)));
    Frames(2);
    play.board = scene().Find("StartPoint")->GetComponent<Board>();
    ASSERT_EQ(scene().FindObjectOfType<PlayerLocal>()->i_depth, depth);
    const auto steps = LegalSteps();
    ASSERT_FALSE(steps.empty());
    Play(steps.front().first, steps.front().second);
    ASSERT_FALSE(board().GameOver());
    const comforts::BoardState before = Picture();
    const auto saved = comforts::LoadJournal(engine->settings());
    ASSERT_TRUE(saved) << "the level's game is journalled and reads back";
    EXPECT_EQ(saved->journal->depth, depth);

    engine.reset();
    OpenOnDisk();
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kMainMenu));
    Advance(1.0);
    ASSERT_NE(scene().Find("Continue"), nullptr);
    TapWidget("Continue");
    Frames(3);
    ASSERT_EQ(engine->activeSceneSlot(), scenes::levelSlot(number));
    play.board = scene().Find("StartPoint")->GetComponent<Board>();
    // The board's capture flag stays set after the computer's capture; a resumed game sets it
    // from what the side to move can do, as a position made from notation has it.
    EXPECT_EQ(OnSquares(Picture()), OnSquares(comforts::BoardStateOf(comforts::TurnStateOf(before), before.quietMoves)));
    EXPECT_EQ(scene().FindObjectOfType<PlayerLocal>()->i_depth, depth) << "the level's depth, not the strength";
}

TEST_F(ResumeGameInProcess, AFinishedGameLeavesNothingToContinue) {
    OpenOnDisk();
    LoadMode(Mode::AI);
    Play({2, 2}, {3, 3});
    ASSERT_TRUE(comforts::HasSavedGame(engine->settings()));
    board().Resign("White");
    Frames(1);
    ASSERT_TRUE(board().GameOver());
    EXPECT_FALSE(comforts::HasSavedGame(engine->settings())) << "a game that ended is not continued";
}

}  // namespace
}  // namespace c3d::test
