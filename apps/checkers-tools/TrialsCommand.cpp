// checkers-tools trials --data-dir DIR [--games N] [--jobs J] [--seed S]: plays the trials'
// series headless, game after game, exactly as the trials scene reloading itself would: the
// schedule advances in DIR's settings store and every game appends its line to DIR/wyniki.csv.
// See docs/trials.md.
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "Commands.h"
#include "ToolOptions.h"
#include "engine/DataFolder.h"
#include "engine/DataFolderLock.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/QuotedText.h"
#include "engine/Random.h"
#include "engine/SqliteSettingsStore.h"
#include "modes/AivsAi.h"
#include "modes/ResultsFile.h"
#include "modes/ResultsRecord.h"
#include "modes/TrialsSchedule.h"
#include "scenes/SceneSlots.h"
#include "scenes/SceneTable.h"

namespace c3d::tools {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Scratch folders of the --jobs workers, inside the locked data folder: whatever a killed run
// leaves there is removed by the next run, which holds the lock and so cannot meet a live worker.
constexpr std::string_view kWorkerFolder = "trial-workers";

struct TrialsOptions {
    std::string dataDir;
    int games = 0;  // 0: the rest of the series
    int jobs = 1;
    std::optional<std::uint64_t> seed;
};

// Ctrl-C asks for a stop after the current game; a second one ends the process at once.
std::atomic<bool> g_stopRequested{false};

extern "C" void OnInterrupt(int) {
    if (g_stopRequested.exchange(true)) {
        ::signal(SIGINT, SIG_DFL);
        ::raise(SIGINT);
        return;
    }
    static const char kNote[] = "\ncheckers-tools trials: stopping after the current game (Ctrl-C again to quit at once)\n";
    [[maybe_unused]] const auto n = ::write(STDERR_FILENO, kNote, sizeof kNote - 1);
}

[[noreturn]] void fail(const std::string& message, int code) {
    std::cerr << "checkers-tools trials: " << message << '\n';
    throw CLI::RuntimeError(code);
}

// A rough cost of one game of a pair, for the estimate: the fast search's work about doubles
// per ply over these depths, and each side searches half the moves.
double GameCost(int deepWhite, int deepBlack) {
    auto ply = [](int depth) {
        double c = 1.0;
        for (int i = 0; i < depth; ++i) c *= 2.0;
        return c;
    };
    return ply(deepWhite) + ply(deepBlack);
}

std::string Seconds(double s) {
    char buffer[32];
    if (s < 120.0) std::snprintf(buffer, sizeof buffer, "%.1f s", s);
    else std::snprintf(buffer, sizeof buffer, "%d min %02d s", static_cast<int>(s) / 60, static_cast<int>(s) % 60);
    return buffer;
}

// The progress line: games done of the series, the pair just played, elapsed and estimate.
class Progress {
public:
    Progress(std::vector<modes::TrialStart> plan, int doneBefore)
        : plan_(std::move(plan)), doneBefore_(doneBefore), started_(Clock::now()) {
        for (const auto& g : plan_) totalCost_ += GameCost(g.deepWhite, g.deepBlack);
        tty_ = ::isatty(STDERR_FILENO) != 0;
    }
    void GameDone(std::size_t index) {
        doneCost_ += GameCost(plan_[index].deepWhite, plan_[index].deepBlack);
        const std::size_t done = index + 1;
        const bool pairEnds = done == plan_.size() || plan_[done].deepWhite != plan_[index].deepWhite ||
                              plan_[done].deepBlack != plan_[index].deepBlack;
        if (!tty_ && !pairEnds) return;  // a log file gets one line per pair
        const double elapsed = std::chrono::duration<double>(Clock::now() - started_).count();
        const double left = doneCost_ > 0.0 ? elapsed * (totalCost_ - doneCost_) / doneCost_ : 0.0;
        std::fprintf(stderr, "%s%d/%d games, White depth %d vs Black depth %d, elapsed %s, about %s left%s",
                     tty_ ? "\r" : "", doneBefore_ + static_cast<int>(done), modes::kSeriesGames,
                     plan_[index].deepWhite, plan_[index].deepBlack, Seconds(elapsed).c_str(),
                     Seconds(left).c_str(), tty_ ? "   " : "\n");
        std::fflush(stderr);
    }
    void Finish() {
        if (tty_) std::fputc('\n', stderr);
    }
    [[nodiscard]] double Elapsed() const { return std::chrono::duration<double>(Clock::now() - started_).count(); }

private:
    std::vector<modes::TrialStart> plan_;
    int doneBefore_;
    Clock::time_point started_;
    double totalCost_ = 0.0;
    double doneCost_ = 0.0;
    bool tty_ = false;
};

// The pairs the next `games` scene starts will play, worked out on the schedule's keys.
std::vector<modes::TrialStart> PlanGames(const engine::SettingsStore& store, int games) {
    modes::ScheduleKeys keys = modes::ReadSchedule(store);
    std::vector<modes::TrialStart> plan;
    for (int i = 0; i < games; ++i) {
        keys = modes::AdvanceSchedule(keys);
        const modes::TrialStart s{keys.deepWhite, keys.deepBlack, {}};
        if (s.seriesOver()) break;
        plan.push_back(s);
    }
    return plan;
}

// How the store's schedule reads as a count of games (the keys were checked at start).
int Recorded(const engine::SettingsStore& store) { return modes::GamesStarted(store).value_or(0); }

std::string RecordedText(int games, const fs::path& folder) {
    return std::to_string(games) + " of " + std::to_string(modes::kSeriesGames) + " games are recorded in " +
           engine::QuotedPath(folder / modes::kResultsFileName);
}

// After a game was started (counted in the store) but its line could not be written: counts it
// back out, so the store says what the file holds. Best effort: when the store cannot take this
// either, the next run's check of the record does it.
void UncountUnwrittenGame(engine::SettingsStore& store, int recorded) {
    (void)modes::WriteSchedule(store, modes::KeysAfter(recorded));
}

enum class GameEnd { Finished, ScheduleFailed, ResultFailed };

// Plays the loaded trials scene until it asks for its reload (the game's line is then written)
// or goes idle without one (its start or its line could not be stored). The reload itself is
// left to the caller: the next scene's set-up must not run when the run stops here.
GameEnd PlayOneGame(engine::Engine& engine, int& loads) {
    const int before = loads;
    while (true) {
        const AivsAi* trials = engine.scene().FindObjectOfType<AivsAi>();
        if (trials && trials->ScheduleFailed()) return GameEnd::ScheduleFailed;
        engine.Frame(engine::Time::kFixedDeltaTime);
        if (loads != before) return GameEnd::Finished;
        trials = engine.scene().FindObjectOfType<AivsAi>();
        if (trials && trials->ScheduleFailed()) return GameEnd::ScheduleFailed;
        if (!trials || (!trials->b_temp && !engine.pendingSceneLoad())) return GameEnd::ResultFailed;
    }
}

// One engine on the data folder, its scene table and a counter of scene loads.
struct TrialsEngine {
    std::unique_ptr<engine::Engine> engine;
    int loads = 0;
    TrialsEngine(std::unique_ptr<engine::SettingsStore> store, const fs::path& folder)
        : engine(std::make_unique<engine::Engine>(std::move(store), folder)) {
        scenes::RegisterAll(engine->registry());
        engine->onSceneLoaded([this](const std::string&) { ++loads; });
    }
};

int RunSequential(const TrialsOptions& o, TrialsEngine& te, const std::vector<modes::TrialStart>& plan,
                  Progress& progress, const fs::path& folder) {
    engine::Engine& engine = *te.engine;
    if (o.seed) engine::Random::Seed(*o.seed);
    const int before = Recorded(engine.settings());
    if (!engine.LoadSceneNow(scenes::kTrials)) fail("no trials scene is registered", 1);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        // Before the game's set-up (its first frame) counts it: a stop leaves it uncounted.
        if (g_stopRequested) break;
        const int recorded = before + static_cast<int>(i);
        switch (PlayOneGame(engine, te.loads)) {
            case GameEnd::Finished: break;
            case GameEnd::ScheduleFailed:
                fail("the schedule could not be stored (see the error above), so game " +
                         std::to_string(recorded + 1) + " was not played; " + RecordedText(recorded, folder),
                     1);
            case GameEnd::ResultFailed:
                UncountUnwrittenGame(engine.settings(), recorded);
                fail("the result of game " + std::to_string(recorded + 1) +
                         " could not be written (see the error above); the run stops here; " +
                         RecordedText(recorded, folder),
                     1);
        }
        progress.GameDone(i);
    }
    return 0;
}

// --- side by side: forked workers play runs of games, results committed in sequential order ---

// Consecutive games of one pair that one worker plays in a row (short enough to keep the
// workers evenly busy, long enough that starting a process is not the cost).
constexpr std::size_t kChunkGames = 5;

struct Chunk {
    std::size_t first = 0;
    std::size_t count = 0;
};

std::vector<Chunk> SplitIntoChunks(const std::vector<modes::TrialStart>& plan) {
    std::vector<Chunk> chunks;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const bool samePair = !chunks.empty() && chunks.back().count < kChunkGames &&
                              plan[i].deepWhite == plan[i - 1].deepWhite && plan[i].deepBlack == plan[i - 1].deepBlack;
        if (samePair) ++chunks.back().count;
        else chunks.push_back({i, 1});
    }
    return chunks;
}

struct Worker {
    pid_t pid = -1;
    int pipe = -1;
    std::size_t next = 0;  // index of the game whose line comes next
    std::size_t end = 0;
    std::string buffer;
};

std::atomic<bool> g_workerStop{false};
extern "C" void OnWorkerStop(int) { g_workerStop = true; }

// Exit codes of a worker, for the parent's message.
enum WorkerExit : int {
    kWorkerDone = 0,
    kWorkerNoFolder = 3,
    kWorkerGameFailed = 4,
    kWorkerBadResult = 5,
    kWorkerPipeFailed = 6,
    kWorkerOrphaned = 7,
};

std::string WorkerProblem(int status) {
    if (WIFSIGNALED(status)) return "was ended by signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status)) return "ended abnormally";
    switch (WEXITSTATUS(status)) {
        case kWorkerNoFolder: return "could not make its scratch folder";
        case kWorkerGameFailed: return "could not write a game's result in its scratch folder (see the error above)";
        case kWorkerBadResult: return "wrote something other than one result line";
        case kWorkerPipeFailed: return "could not send a result";
        default: return "exited with code " + std::to_string(WEXITSTATUS(status));
    }
}

// In the worker (just forked, SIGINT and SIGUSR1 still blocked): plays `count` games of the pair
// in a private folder under `scratch`, each on a memory store primed so that the scene's set-up
// plays exactly that pair; prints each game's result line as it ends. SIGUSR1 asks it to stop
// after the current game; it dies with its parent.
[[noreturn]] void WorkerMain(const modes::TrialStart& pair, std::size_t count, std::uint64_t seed, int out,
                             const fs::path& scratch, pid_t parent, const sigset_t& unblock) {
    ::signal(SIGINT, SIG_IGN);  // the parent decides when to stop
    struct sigaction stop {};
    stop.sa_handler = OnWorkerStop;
    ::sigemptyset(&stop.sa_mask);
    ::sigaction(SIGUSR1, &stop, nullptr);
    // A worker whose parent was killed has no one to send its results to.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(kWorkerOrphaned);
    // Only now may the stop request arrive: before, it would have ended the process.
    ::sigprocmask(SIG_SETMASK, &unblock, nullptr);

    engine::Random::Seed(seed);
    std::string pattern = (scratch / "worker-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) ::_exit(kWorkerNoFolder);
    const fs::path folder = pattern;
    int code = kWorkerDone;
    {
        auto store = engine::makeMemorySettingsStore();
        engine::SettingsStore& keys = *store;
        keys.SetInt(modes::kKeyDeepWhite, pair.deepWhite);
        keys.SetInt(modes::kKeyDeepBlack, pair.deepBlack);
        TrialsEngine te(std::move(store), folder);
        for (std::size_t game = 0; game < count && !g_workerStop && code == kWorkerDone; ++game) {
            keys.SetInt(modes::kKeyLong, 1);  // the set-up then plays this pair again
            if (!(game == 0 ? te.engine->LoadSceneNow(scenes::kTrials) : true) ||
                PlayOneGame(*te.engine, te.loads) != GameEnd::Finished) {
                code = kWorkerGameFailed;
                break;
            }
            const fs::path file = folder / modes::kResultsFileName;
            const modes::FileText text = modes::ReadResultsFile(file);
            std::error_code ec;
            fs::remove(file, ec);
            auto parsed = modes::ParseResults(text.text.value_or(std::string()));
            const auto* games = std::get_if<std::vector<modes::GameResult>>(&parsed);
            if (!text.text || !games || games->size() != 1) {
                code = kWorkerBadResult;
                break;
            }
            const std::string line = modes::FormatResultLine(games->front());
            if (::write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) code = kWorkerPipeFailed;
        }
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    ::_exit(code);
}

int RunParallel(const TrialsOptions& o, engine::Engine& engine, const std::vector<modes::TrialStart>& plan,
                Progress& progress, const fs::path& folder, engine::DataFolderLock& lock) {
    const std::uint64_t seedBase = o.seed ? *o.seed : std::random_device{}();
    const std::vector<Chunk> chunks = SplitIntoChunks(plan);
    const fs::path scratch = folder / kWorkerFolder;
    std::error_code made;
    fs::create_directories(scratch, made);
    if (made)
        fail("cannot make the workers' folder " + engine::QuotedPath(scratch) + ": " + made.message(), 1);
    const int before = Recorded(engine.settings());
    std::vector<Worker> running;
    std::map<std::size_t, modes::GameResult> finished;  // done, waiting for earlier games
    std::size_t nextChunk = 0;
    std::size_t committed = 0;  // games whose start and line are in the store and the file
    std::string failure;
    bool workersTold = false;

    auto launch = [&](const Chunk& chunk) {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        std::cout.flush();
        std::cerr.flush();
        // The worker must not see a stop request before its handler is in place (SIGUSR1's
        // default would end it, and the parent would take that for a failure): both signals
        // stay blocked across the fork until the worker has set itself up.
        sigset_t block, previous;
        ::sigemptyset(&block);
        ::sigaddset(&block, SIGUSR1);
        ::sigaddset(&block, SIGINT);
        ::sigprocmask(SIG_BLOCK, &block, &previous);
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            for (const Worker& w : running) ::close(w.pipe);
            lock.closeInChild();  // the folder stays locked by the parent alone
            WorkerMain(plan[chunk.first], chunk.count, seedBase + chunk.first, fds[1], scratch, parent, previous);
        }
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            return false;
        }
        running.push_back({pid, fds[0], chunk.first, chunk.first + chunk.count, {}});
        return true;
    };
    // The schedule step and the line of game `committed`, as the scene would have made them.
    auto commit = [&](const modes::GameResult& result) {
        const int recorded = before + static_cast<int>(committed);
        const modes::TrialStart start = modes::StartNextTrial(engine.settings());
        if (!start.stored()) {
            engine::Log::Error("Trials: no game is played because the schedule cannot be stored: " +
                               start.storeError);
            failure = "the schedule could not be stored (see the error above), so game " +
                      std::to_string(recorded + 1) + " was not recorded";
            return false;
        }
        if (start.deepWhite != plan[committed].deepWhite || start.deepBlack != plan[committed].deepBlack) {
            UncountUnwrittenGame(engine.settings(), recorded);
            failure = "the settings store changed under the run";
            return false;
        }
        if (const engine::FileResult written = modes::AppendResult(engine.files(), result); !written) {
            engine::Log::Error("Cannot append the trial's result to \"" + std::string(modes::kResultsFileName) +
                               "\": " + written.error);
            UncountUnwrittenGame(engine.settings(), recorded);
            failure = "the result of game " + std::to_string(recorded + 1) +
                      " could not be written (see the error above)";
            return false;
        }
        progress.GameDone(committed);
        ++committed;
        return true;
    };
    // Takes the complete lines a worker has sent; false when one is not a result line.
    auto takeLines = [&](Worker& w) {
        std::size_t newline;
        while ((newline = w.buffer.find('\n')) != std::string::npos) {
            auto parsed = modes::ParseResults(std::string_view(w.buffer).substr(0, newline + 1));
            const auto* games = std::get_if<std::vector<modes::GameResult>>(&parsed);
            if (!games || games->size() != 1 || w.next >= w.end) return false;
            finished[w.next++] = games->front();
            w.buffer.erase(0, newline + 1);
        }
        return true;
    };

    while (failure.empty()) {
        if (g_stopRequested && !workersTold) {
            for (const Worker& w : running) ::kill(w.pid, SIGUSR1);
            workersTold = true;
        }
        while (!g_stopRequested && nextChunk < chunks.size() && running.size() < static_cast<std::size_t>(o.jobs)) {
            if (!launch(chunks[nextChunk])) {
                failure = "cannot start a worker process";
                break;
            }
            ++nextChunk;
        }
        if (running.empty()) break;  // every chunk played, or stopped and every worker done

        std::vector<pollfd> fds;
        for (const Worker& w : running) fds.push_back({w.pipe, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            failure = "waiting for the workers failed";
            break;
        }
        for (std::size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = running[i];
            char buffer[4096];
            const ssize_t n = ::read(w.pipe, buffer, sizeof buffer);
            if (n > 0) {
                w.buffer.append(buffer, static_cast<std::size_t>(n));
                if (!takeLines(w)) failure = "a worker sent something other than a result line";
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // The worker is done: it must have played its games, unless asked to stop.
            ::close(w.pipe);
            int status = 0;
            while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
            }
            const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == kWorkerDone && w.buffer.empty();
            if (!clean)
                failure = "the worker of games " + std::to_string(before + w.next + 1) + " to " +
                          std::to_string(before + w.end) + " " +
                          (w.buffer.empty() ? WorkerProblem(status) : std::string("sent a torn line"));
            else if (w.next != w.end && !g_stopRequested)
                failure = "the worker of games " + std::to_string(before + w.next + 1) + " to " +
                          std::to_string(before + w.end) + " stopped before its last game";
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
        while (failure.empty() && finished.count(committed)) {
            const modes::GameResult result = finished[committed];
            finished.erase(committed);
            if (!commit(result)) break;
        }
        // After a stop, games finished beyond a gap stay unrecorded: the file and the store
        // only ever hold an unbroken prefix of the sequential run.
    }
    for (Worker& w : running) {
        ::kill(w.pid, SIGUSR1);
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        ::close(w.pipe);
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    if (!failure.empty())
        fail(failure + "; " + RecordedText(before + static_cast<int>(committed), folder), 1);
    return 0;
}

// Brings the store's schedule in line with the results file before anything is played (see
// ResultsRecord.h); says in one line what it did, or stops.
void CheckTheRecord(engine::Engine& engine, const fs::path& folder, int started) {
    const fs::path file = folder / modes::kResultsFileName;
    std::optional<std::string> text;
    std::error_code ec;
    // Anything there (a folder, a dangling link) is read, so that the reason it is no record shows.
    if (fs::symlink_status(file, ec).type() != fs::file_type::not_found) {
        modes::FileText read = modes::ReadResultsFile(file);
        if (!read.text) fail(read.error + "; nothing was played", 1);
        text = std::move(read.text);
    }
    const modes::RecordRepair plan = modes::PlanRecordRepair(text, started, engine::QuotedPath(file));
    switch (plan.kind) {
        case modes::RecordRepair::Kind::None: return;
        case modes::RecordRepair::Kind::Refuse: fail(plan.note, 1);
        case modes::RecordRepair::Kind::Repair: break;
    }
    // The file first: if the run is killed in between, the next run finds the same schedule
    // disagreement and repairs it again.
    if (plan.cutFileTo) {
        fs::resize_file(file, *plan.cutFileTo, ec);
        if (ec) fail("cannot cut the torn last line off " + engine::QuotedPath(file) + ": " + ec.message(), 1);
    }
    if (plan.endLastLine) {
        if (const engine::FileResult added = engine.files().AppendText(modes::kResultsFileName, modes::kLineEnd); !added)
            fail("cannot end the last line of " + engine::QuotedPath(file) + ": " + added.error, 1);
    }
    if (plan.schedule) {
        if (const engine::WriteResult stored = modes::WriteSchedule(engine.settings(), *plan.schedule); !stored)
            fail("cannot correct the schedule: " + stored.error, 1);
    }
    std::cerr << "checkers-tools trials: " << plan.note << '\n';
}

}  // namespace

void addTrialsCommand(CLI::App& app) {
    auto options = std::make_shared<TrialsOptions>();
    CLI::App* command = app.add_subcommand(
        "trials", "play the computer-versus-computer series headless into DIR/wyniki.csv");
    command->add_option("--data-dir", options->dataDir, "folder of the settings store and wyniki.csv")->required();
    command->add_option("--games", options->games, "games to play (default: the rest of the series)")
        ->check(CLI::Range(1, modes::kSeriesGames));
    command->add_option("--jobs", options->jobs, "games played side by side (default 1)")->check(CLI::Range(1, 64));
    addSeedOption(*command, "--seed", options->seed, "seed of the tie-break draws (default: random)");
    command->callback([options] {
        const TrialsOptions& o = *options;
        // From here on Ctrl-C means "stop after the current game" (none while starting up).
        g_stopRequested = false;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        ::sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, nullptr);
        engine::Log::AddSink(std::make_shared<engine::StderrSink>(engine::LogLevel::Warning));
        // A file size limit must show as a failed write (with its reason), not end the run.
        ::signal(SIGXFSZ, SIG_IGN);
        const fs::path folder = o.dataDir;
        if (const engine::FileResult made = engine::createDataFolder(folder); !made)
            fail("--data-dir " + engine::QuotedPath(folder) + ": " + made.error, 2);

        // One writer per folder: a second run would count games into the same schedule.
        engine::DataFolderLockAttempt locked = engine::DataFolderLock::Acquire(folder, "checkers-tools trials");
        if (locked.heldBy)
            fail("the data folder " + engine::QuotedPath(folder) + " is in use by " + locked.heldBy->describe() +
                     "; only one program may write it at a time",
                 1);
        if (!locked.lock) fail("cannot lock the data folder: " + locked.error, 1);
        std::error_code ec;
        fs::remove_all(folder / kWorkerFolder, ec);  // left by a run that was killed

        // The schedule must persist: a memory store would replay the series from its start.
        engine::SqliteSettingsStore::Opened opened = engine::SqliteSettingsStore::tryOpen(folder);
        if (!opened.store) fail("the settings store: " + opened.error, 1);
        TrialsEngine te(std::move(opened.store), folder);
        engine::Engine& engine = *te.engine;
        const auto started = modes::GamesStarted(engine.settings());
        if (!started)
            fail("the settings store in " + engine::QuotedPath(folder) + " holds trial keys (\"i_deep_white\", " +
                     "\"i_deep_black\", \"long\") that the schedule never writes; delete them to start a new series",
                 2);
        CheckTheRecord(engine, folder, *started);
        const int recorded = Recorded(engine.settings());
        const int remaining = modes::kSeriesGames - recorded;
        if (remaining <= 0) {
            std::cout << "The series is complete: all " << modes::kSeriesGames << " games are recorded in "
                      << (folder / modes::kResultsFileName).string() << '\n';
            return;
        }
        const int games = o.games > 0 ? std::min(o.games, remaining) : remaining;
        const std::vector<modes::TrialStart> plan = PlanGames(engine.settings(), games);
        Progress progress(plan, recorded);

        if (o.jobs <= 1) RunSequential(o, te, plan, progress, folder);
        else RunParallel(o, engine, plan, progress, folder, *locked.lock);
        progress.Finish();

        const int now = Recorded(engine.settings());
        std::cout << (now - recorded) << " games played in " << Seconds(progress.Elapsed()) << " (" << o.jobs
                  << (o.jobs == 1 ? " job" : " jobs") << "); " << now << " of " << modes::kSeriesGames
                  << " recorded in " << (folder / modes::kResultsFileName).string()
                  << (g_stopRequested ? " (stopped on request)" : "") << '\n';
        ::signal(SIGINT, SIG_DFL);
    });
}

}  // namespace c3d::tools
