// checkers-tools trials under kills, full disks, unwritable stores and a second run at once: no
// result is lost, doubled or counted twice. Every case runs the real tool on real files.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>
#include <thread>

#include "ToolsFixture.h"
#include "engine/DataFolderLock.h"

namespace c3d::test {
namespace {

using namespace std::chrono_literals;
using TrialsIntegrityTest = ToolsTest;

std::size_t CountLinesWith(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (std::string_view(text).substr(start, end - start).find(part) != std::string_view::npos) ++count;
        start = end + 1;
    }
    return count;
}

// --- a store that cannot be written -------------------------------------------------------

TEST_F(TrialsIntegrityTest, AStoreThatCannotBeWrittenStopsTheRunBeforeAnyGame) {
    // Before, the run went on with a memory store: games were appended and none was counted.
    fs::create_directories(dir / "settings.sqlite3");
    for (const char* jobs : {"1", "2"}) {
        const ToolRun run = Run({"trials", "--data-dir", dir.string(), "--games", "3", "--jobs", jobs});
        EXPECT_EQ(run.code, 1) << run.output;
        EXPECT_NE(run.output.find("settings.sqlite3"), std::string::npos) << run.output;
        EXPECT_TRUE(Results(dir).empty()) << jobs << ": no game without its place in the schedule";
    }
}

TEST_F(TrialsIntegrityTest, AFullDiskStopsTheRunWithTheFileAndTheStoreInStep) {
    // A file size limit makes the disk "full" for the tool alone: the store's log and the
    // results file stop growing at some game, and the run must stop there, saying why once.
    for (const char* jobs : {"1", "3"}) {
        const fs::path folder = dir / (std::string("jobs-") + jobs);
        fs::create_directories(folder);
        SpawnOptions full;
        full.fileSizeLimit = 100 * 1024;
        const ToolRun run = Run({"trials", "--data-dir", folder.string(), "--games", "200", "--seed", "1",
                                 "--jobs", jobs},
                                full);
        EXPECT_EQ(run.code, 1) << run.output;
        // The store's log meets the limit first (a page per game against a line per game).
        EXPECT_EQ(CountLinesWith(run.output, "File too large"), 1u) << "the reason once, not once per game: " << run.output;
        EXPECT_EQ(CountLinesWith(run.output, "settings.sqlite3\": disk I/O error (File too large)"), 1u) << run.output;
        const int recorded = static_cast<int>(Results(folder).size());
        EXPECT_GT(recorded, 0);
        EXPECT_LT(recorded, 200);
        ExpectTheRecordIsTheSeriesPrefix(folder, recorded);

        // With room again, the series goes on from there.
        const ToolRun rest = Run({"trials", "--data-dir", folder.string(), "--games", std::to_string(200 - recorded)});
        ASSERT_EQ(rest.code, 0) << rest.output;
        ExpectTheRecordIsTheSeriesPrefix(folder, 200);
    }
}

TEST_F(TrialsIntegrityTest, AResultThatCannotBeAppendedUsesNoPlaceInTheSeries) {
    // Here only the results file meets the size limit: blank lines (which a results file may
    // hold) fill it to just under it, while the store's log, new in every run, stays far below.
    // Before, each failed append used the game's place up: the store counted a game the file
    // never got, and the series ended short of lines.
    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(jobs);
        const fs::path folder = dir / (std::string("jobs-") + jobs);
        fs::create_directories(folder);
        WriteSeriesPrefix(folder, 10);
        const modes::ScheduleKeys ten = modes::KeysAfter(10);
        StoreKeys(folder, ten.deepWhite, ten.deepBlack, ten.started);
        std::ofstream(folder / "wyniki.csv", std::ios::binary | std::ios::app) << std::string(200000, '\n');
        SpawnOptions full;
        full.fileSizeLimit = fs::file_size(folder / "wyniki.csv") + 70;  // four or five more lines
        const ToolRun run = Run({"trials", "--data-dir", folder.string(), "--games", "20", "--jobs", jobs}, full);
        EXPECT_EQ(run.code, 1) << run.output;
        EXPECT_EQ(CountLinesWith(run.output, "Cannot append the trial's result"), 1u) << run.output;
        EXPECT_EQ(CountLinesWith(run.output, "could not be written"), 1u) << run.output;
        const int recorded = static_cast<int>(Results(folder).size());
        EXPECT_GE(recorded, 14);
        EXPECT_LE(recorded, 15);
        ExpectTheRecordIsTheSeriesPrefix(folder, recorded);

        const ToolRun rest = Run({"trials", "--data-dir", folder.string(), "--games", std::to_string(30 - recorded)});
        ASSERT_EQ(rest.code, 0) << rest.output;
        EXPECT_EQ(rest.output.find("settings store counted"), std::string::npos) << "nothing to repair: " << rest.output;
        ExpectTheRecordIsTheSeriesPrefix(folder, 30);
    }
}

// Whether `user` may write in `folder` (every folder above it must let it through).
bool UserCanWrite(const fs::path& folder, std::pair<uid_t, gid_t> user) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(user.second, user.second, user.second) != 0 ||
            ::setresuid(user.first, user.first, user.first) != 0)
            ::_exit(1);
        ::_exit(::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(TrialsIntegrityTest, AReadOnlyStoreStopsTheRunBeforeAnyGame) {
    // A store file that opens but takes no write. Before, the run exited 0 and appended games
    // that nothing counted. File modes do not bind root: as root, the tool runs as "nobody".
    ASSERT_EQ(Run({"trials", "--data-dir", dir.string(), "--games", "5", "--seed", "1"}).code, 0);
    SpawnOptions options;
    if (::geteuid() == 0) options.user = std::pair<uid_t, gid_t>{65534, 65534};
    fs::permissions(dir, fs::perms::all);
    fs::permissions(dir / "wyniki.csv", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                            fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    fs::permissions(dir / "checkers3d.lock", fs::status(dir / "wyniki.csv").permissions());
    fs::permissions(dir / "settings.sqlite3", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (options.user && !UserCanWrite(dir, *options.user)) GTEST_SKIP() << "\"nobody\" cannot reach " << dir;
    const std::string before = Read(dir / "wyniki.csv");
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        const ToolRun run = Run({"trials", "--data-dir", dir.string(), "--games", "3", "--jobs", jobs}, options);
        EXPECT_EQ(run.code, 1) << run.output;
        EXPECT_EQ(CountLinesWith(run.output, "settings.sqlite3\": attempt to write a readonly database"), 1u)
            << run.output;
        EXPECT_NE(run.output.find("5 of 625 games are recorded"), std::string::npos) << run.output;
        EXPECT_EQ(Read(dir / "wyniki.csv"), before) << "no game without its place in the schedule";
    }
    ExpectTheRecordIsTheSeriesPrefix(dir, 5);
}

// --- two runs on one folder ----------------------------------------------------------------

TEST_F(TrialsIntegrityTest, TwoRunsStartedAtOnceOnOneFolderExactlyOneWrites) {
    ChildProcess first(ToolArguments({"trials", "--data-dir", dir.string(), "--games", "300", "--seed", "1"}),
                       dir.parent_path() / (dir.filename().string() + "-first"));
    ChildProcess second(ToolArguments({"trials", "--data-dir", dir.string(), "--games", "300", "--seed", "2"}),
                        dir.parent_path() / (dir.filename().string() + "-second"));
    const ChildExit a = first.Wait();
    const ChildExit b = second.Wait();
    const std::string outA = first.Output();
    const std::string outB = second.Output();
    fs::remove(dir.parent_path() / (dir.filename().string() + "-first"));
    fs::remove(dir.parent_path() / (dir.filename().string() + "-second"));
    ASSERT_TRUE(a.exited && b.exited) << outA << outB;
    ASSERT_EQ(std::multiset<int>({a.code, b.code}), (std::multiset<int>{0, 1})) << outA << "\n---\n" << outB;
    const bool firstWon = a.code == 0;
    const std::string& loser = firstWon ? outB : outA;
    const pid_t winner = firstWon ? first.pid() : second.pid();
    EXPECT_NE(loser.find("is in use by checkers-tools trials (pid " + std::to_string(winner) + ")"),
              std::string::npos)
        << loser;
    ExpectTheRecordIsTheSeriesPrefix(dir, 300);
}

TEST_F(TrialsIntegrityTest, AFolderHeldByAnotherProgramIsLeftAlone) {
    auto held = engine::DataFolderLock::Acquire(dir, "the test");
    ASSERT_TRUE(held.lock);
    const ToolRun run = Run({"trials", "--data-dir", dir.string(), "--games", "3"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find("is in use by the test (pid " + std::to_string(::getpid()) + ")"), std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(dir / "wyniki.csv"));
    EXPECT_FALSE(fs::exists(dir / "settings.sqlite3"));
}

// --- the record checked at start -----------------------------------------------------------

TEST_F(TrialsIntegrityTest, AtStartTheStoreIsBroughtInLineWithTheFile) {
    struct Case {
        std::string_view why;
        int lines;                     // series games in the file
        std::string_view extra;        // appended after them
        bool dropLastLineEnd;          // the last line lost its "\n"
        std::optional<modes::ScheduleKeys> keys;  // none: no keys stored
        std::string_view note;         // part of the one line the run writes
    };
    const Case cases[] = {
        {"a game started but killed before its line is played again", 30, "", false, modes::KeysAfter(31),
         "set the schedule back to game 31 (the game without a line is played again)"},
        {"several games without lines", 30, "", false, modes::KeysAfter(40), "the 10 games without a line"},
        {"a store that lost its keys follows the file", 30, "", false, std::nullopt,
         "set the schedule forward to game 31"},
        {"a pair change left half done by an older build", 25, "", false, modes::ScheduleKeys{3, 3, 0},
         "set the schedule forward to game 26"},
        {"a line torn by a kill is cut off", 30, ";4;3;0;1;0;", false, modes::KeysAfter(31),
         "ended in a torn line of 11 bytes"},
        {"a last line without its line end keeps its result", 30, "", true, modes::KeysAfter(30),
         "had no line end: added it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path folder = dir / "case";
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteSeriesPrefix(folder, c.lines);
        {
            std::string text = Read(folder / "wyniki.csv");
            if (c.dropLastLineEnd) text.pop_back();
            text += c.extra;
            std::ofstream(folder / "wyniki.csv", std::ios::binary | std::ios::trunc) << text;
        }
        if (c.keys) StoreKeys(folder, c.keys->deepWhite, c.keys->deepBlack, c.keys->started);

        const ToolRun run = Run({"trials", "--data-dir", folder.string(), "--games", "2"});
        ASSERT_EQ(run.code, 0) << run.output;
        EXPECT_EQ(CountLinesWith(run.output, c.note), 1u) << run.output;
        ExpectTheRecordIsTheSeriesPrefix(folder, c.lines + 2);
    }
}

TEST_F(TrialsIntegrityTest, ADisagreementNoKillExplainsStopsAndChangesNothing) {
    struct Case {
        std::string_view why;
        int lines;
        std::string_view extra;
        modes::ScheduleKeys keys;
        std::string_view reason;
    };
    const Case cases[] = {
        {"results that are not the series' games in order", 30, ";5;5;1;0;9;0\n", modes::KeysAfter(33),
         "result 31 is White 5 against Black 5 where the series plays White 4 against Black 3"},
        {"more results than a series has", 625, ";3;3;0;0;0;0\n", modes::KeysAfter(625), "more than the 625 games"},
        {"a line that is no result", 30, "hello\n", modes::KeysAfter(31), "wyniki.csv\":32:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path folder = dir / "case";
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteSeriesPrefix(folder, c.lines);
        std::ofstream(folder / "wyniki.csv", std::ios::binary | std::ios::app) << c.extra;
        StoreKeys(folder, c.keys.deepWhite, c.keys.deepBlack, c.keys.started);
        const std::string before = Read(folder / "wyniki.csv");

        const ToolRun run = Run({"trials", "--data-dir", folder.string(), "--games", "2"});
        EXPECT_EQ(run.code, 1) << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("nothing was changed"), std::string::npos) << run.output;
        EXPECT_EQ(Read(folder / "wyniki.csv"), before);
        EXPECT_EQ(Keys(folder), (std::vector<int>{c.keys.deepWhite, c.keys.deepBlack, c.keys.started}));
    }
}

// --- kills at random moments ---------------------------------------------------------------

TEST_F(TrialsIntegrityTest, KilledAtRandomMomentsAndResumedTheRecordEndsExact) {
    // 20 SIGKILLs at random moments of a 200-game series (start-up, set-up, games, appends,
    // schedule steps, workers), each followed by a resumed run; then a run to the end. Every
    // other kill waits for the run's first new line, so that it lands among the games however
    // slowly the tool starts (a sanitizer build takes longer than the others' 60 ms).
    constexpr int kGames = 200;
    constexpr int kKills = 20;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> fromStartMs(0, 60);
    std::uniform_int_distribution<int> amongGamesMs(0, 20);
    const fs::path results = dir / modes::kResultsFileName;
    const auto fileSize = [&] {
        std::error_code ec;
        const auto size = fs::file_size(results, ec);
        return ec ? std::uintmax_t{0} : size;
    };
    int repairs = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const int recorded = static_cast<int>(Results(dir).size());
        if (recorded >= kGames) break;
        const std::string jobs = kill % 3 == 2 ? "3" : "1";
        const std::uintmax_t sizeBefore = fileSize();
        ChildProcess run(ToolArguments({"trials", "--data-dir", dir.string(), "--games",
                                        std::to_string(kGames - recorded), "--jobs", jobs}),
                         dir.parent_path() / (dir.filename().string() + "-soak"));
        if (kill % 2 == 1) {
            const auto until = std::chrono::steady_clock::now() + 30s;
            while (fileSize() <= sizeBefore && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(1ms);
            std::this_thread::sleep_for(std::chrono::milliseconds(amongGamesMs(random)));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(fromStartMs(random)));
        }
        run.Signal(SIGKILL);
        (void)run.Wait();
        repairs += static_cast<int>(CountLinesWith(run.Output(), "set the schedule back"));
    }
    const int recorded = static_cast<int>(Results(dir).size());
    ChildProcess last(ToolArguments({"trials", "--data-dir", dir.string(), "--games", std::to_string(kGames - recorded)}),
                      dir.parent_path() / (dir.filename().string() + "-soak"));
    const ChildExit end = last.Wait();
    const std::string output = last.Output();
    fs::remove(dir.parent_path() / (dir.filename().string() + "-soak"));
    ASSERT_TRUE(end.exited && end.code == 0) << output;
    repairs += static_cast<int>(CountLinesWith(output, "set the schedule back"));
    EXPECT_GT(repairs, 0) << "no kill landed inside a game: the soak did not test what it should";

    ExpectTheRecordIsTheSeriesPrefix(dir, kGames);
    std::map<std::pair<int, int>, int> perPair;
    for (const modes::GameResult& r : Results(dir)) ++perPair[{r.deepWhite, r.deepBlack}];
    EXPECT_EQ(perPair.size(), 8u);
    for (const auto& [pair, games] : perPair) EXPECT_EQ(games, modes::kGamesPerPair) << pair.first << "/" << pair.second;
    EXPECT_FALSE(fs::exists(dir / "trial-workers")) << "the workers' scratch folders are gone";
}

// --- --jobs: stop requests and killed runs -------------------------------------------------

TEST_F(TrialsIntegrityTest, InterruptingARunWithJobsIsNeverAFailure) {
    // Ctrl-C a few milliseconds after the start reaches workers that are still being forked
    // (64 of them, one per chunk of 5 games): a worker must never die of the stop request.
    // Every other run is interrupted only once the tool has locked its folder (its handler is
    // in place by then), so that the stop reaches the forking however slowly the tool starts.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayUs(8000, 30000);
    std::uniform_int_distribution<int> afterLockUs(0, 20000);
    int handled = 0;
    for (int i = 0; i < 30; ++i) {
        const fs::path folder = dir / std::to_string(i);
        ChildProcess run(ToolArguments({"trials", "--data-dir", folder.string(), "--games", "320", "--jobs", "64"}),
                         dir / ("output-" + std::to_string(i)));
        if (i % 2 == 1) {
            const auto until = std::chrono::steady_clock::now() + 30s;
            while (Read(folder / "checkers3d.lock").empty() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(200us);
            std::this_thread::sleep_for(std::chrono::microseconds(afterLockUs(random)));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        }
        run.Signal(SIGINT);
        const ChildExit end = run.Wait();
        const std::string output = run.Output();
        // Before the tool has started (still loading), Ctrl-C ends it as it ends any program.
        if (!end.exited) {
            EXPECT_EQ(end.signal, SIGINT) << output;
            continue;
        }
        ++handled;
        EXPECT_EQ(end.code, 0) << output;
        EXPECT_EQ(output.find("failed"), std::string::npos) << output;
        if (fs::exists(folder / "wyniki.csv")) ExpectTheRecordIsTheSeriesPrefix(folder, static_cast<int>(Results(folder).size()));
    }
    EXPECT_GE(handled, 15) << "the stop request reached too few started runs to test them";
}

TEST_F(TrialsIntegrityTest, AKilledRunWithJobsLeavesNothingTheNextRunDoesNotClearUp) {
    const fs::path temporary = dir / "tmp";
    const fs::path folder = dir / "data";
    fs::create_directories(temporary);
    SpawnOptions options;
    options.environment = {{"TMPDIR", temporary.string()}};
    ChildProcess run(ToolArguments({"trials", "--data-dir", folder.string(), "--games", "300", "--jobs", "4"}),
                     dir / "output", options);
    // Kill it while its workers play (their scratch folders exist then).
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (Results(folder).size() < 20 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(2ms);
    run.Signal(SIGKILL);
    (void)run.Wait();

    // The workers die with their parent and nothing of theirs is in the temporary folder.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(fs::is_empty(temporary)) << fs::begin(fs::directory_iterator(temporary))->path();

    const int recorded = static_cast<int>(Results(folder).size());
    const ToolRun next = Run({"trials", "--data-dir", folder.string(), "--games", std::to_string(300 - recorded),
                              "--jobs", "4"},
                             options);
    ASSERT_EQ(next.code, 0) << "the folder is free again: " << next.output;
    EXPECT_FALSE(fs::exists(folder / "trial-workers"));
    EXPECT_TRUE(fs::is_empty(temporary));
    ExpectTheRecordIsTheSeriesPrefix(folder, 300);
}

// --- small ones ----------------------------------------------------------------------------

TEST_F(TrialsIntegrityTest, AnEmptyResultsFileGetsItsHeader) {
    std::ofstream(dir / "wyniki.csv").close();
    const ToolRun run = Run({"trials", "--data-dir", dir.string(), "--games", "2"});
    ASSERT_EQ(run.code, 0) << run.output;
    ExpectTheRecordIsTheSeriesPrefix(dir, 2);
}

}  // namespace
}  // namespace c3d::test
