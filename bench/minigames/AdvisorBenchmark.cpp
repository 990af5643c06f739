// The advisor's search, fast against literal, on the benchmark games: boards of random games
// (fixed seed) on which the advisor has something to search (no column wins at once), the
// ones the game meets after the first few disks. Both forms in one run, so that the machine's
// load hits both alike; the fast form is timed from a cleared table (a search from nothing) on
// one thread, best of three, and then on several threads as the game runs it. The literal form
// runs once per board, on the first few boards (it takes tens of seconds at depth 7).
//
// --opponent times the computer opponent instead: on boards of random two-colour games it asks
// the worker (as the scene does) and measures the wall time from the request to the answer.
//
//   bench_advisor [--boards N] [--literal N] [--depth D] [--threads T] [--opponent] [--seed S]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "minigames/AdvisorSearch.h"
#include "minigames/GameController.h"
#include "minigames/RandomGames.h"
#include "minigames/SearchWorker.h"
#include "minigames/ShownBoard.h"

using namespace c3d::minigames;

namespace {

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

template <class F>
double Time(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return Milliseconds(std::chrono::steady_clock::now() - start);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double LoadAverage() {
    double load = 0.0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = 0.0;
        std::fclose(f);
    }
    return load;
}

struct Options {
    std::size_t boards = 12;
    std::size_t literal = 4;
    int depth = 7;
    int threads = SearchWorker::DefaultThreads();
    bool opponent = false;
    std::uint64_t seed = 2024;
};

int RunAdvisor(const Options& o) {
    const std::vector<MirrorBoard> boards = SearchableMirrorBoards(o.boards, o.seed);
    std::printf("advisor depth %d, %zu benchmark boards (seed %llu), literal on the first %zu; load average %.1f on %u cores\n",
                o.depth, boards.size(), static_cast<unsigned long long>(o.seed), std::min(o.literal, boards.size()),
                LoadAverage(), std::thread::hardware_concurrency());
    FastAdvisor fast;
    std::vector<double> oneThread, manyThreads, ratios;
    double literalTotal = 0.0, fastTotalOnLiteral = 0.0;
    bool same = true;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const SearchRequest request{boards[i], true, Mycell::Orange, o.depth};
        AdvisorResult result;
        double best = 1e300;
        for (int run = 0; run < 3; ++run) {
            fast.ClearTable();
            best = std::min(best, Time([&] { result = fast.Search(request, 1); }));
        }
        double bestMany = 1e300;
        for (int run = 0; run < 3; ++run) {
            fast.ClearTable();
            bestMany = std::min(bestMany, Time([&] { (void)fast.Search(request, o.threads); }));
        }
        oneThread.push_back(best);
        manyThreads.push_back(bestMany);
        std::printf("board %2zu  fast %7.2f ms (1 thread)  %7.2f ms (%d threads)  nodes %8llu  move %2d score %d",
                    i, best, bestMany, o.threads, static_cast<unsigned long long>(result.nodes), result.move,
                    result.score);
        if (i < o.literal) {
            AdvisorResult literal;
            const double ms = Time([&] { literal = LiteralSearch(request); });
            const bool equal = literal.top == result.top && literal.move == result.move && literal.score == result.score;
            same = same && equal;
            literalTotal += ms;
            fastTotalOnLiteral += best;
            ratios.push_back(ms / best);
            std::printf("  literal %9.0f ms  ratio %7.0f  %s", ms, ms / best, equal ? "same lines" : "DIFFERENT LINES");
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("fast, 1 thread:  worst %.2f ms  median %.2f ms\n",
                *std::max_element(oneThread.begin(), oneThread.end()), Median(oneThread));
    std::printf("fast, %d threads: worst %.2f ms  median %.2f ms\n", o.threads,
                *std::max_element(manyThreads.begin(), manyThreads.end()), Median(manyThreads));
    if (!ratios.empty())
        std::printf("literal / fast (1 thread): ratio of totals %.0f, smallest ratio %.0f; literal total %.1f s\n",
                    literalTotal / fastTotalOnLiteral, *std::min_element(ratios.begin(), ratios.end()),
                    literalTotal / 1000.0);
    std::printf("table %.1f MiB; load average now %.1f\n", static_cast<double>(fast.TableBytes()) / (1024.0 * 1024.0),
                LoadAverage());
    return same ? 0 : 1;
}

// The computer's view of random games: its disks Orange, the person's Yellow, at every position
// of the games where the computer would be to move.
int RunOpponent(const Options& o) {
    std::vector<SearchRequest> requests;
    for (const PlayedBoard& p : RandomGameBoards(o.boards, o.seed)) {
        if (Outcome(p.shown) != 0) continue;
        SearchRequest r;
        // The computer plays Blue (player 2): after an odd number of disks it is to move.
        if (p.disks % 2 == 0) continue;
        for (int i = 0; i < kCells; ++i) {
            const Mycell c = p.players._slots[static_cast<std::size_t>(i)];
            r.board._slots[static_cast<std::size_t>(i)] =
                c == Mycell::Barren ? c : (c == Mycell::Yellow ? Mycell::Orange : Mycell::Yellow);
        }
        r.depth = o.depth;
        requests.push_back(r);
    }
    std::printf("opponent strength %d, %zu positions of %zu random games (seed %llu); load average %.1f\n", o.depth,
                requests.size(), o.boards, static_cast<unsigned long long>(o.seed), LoadAverage());
    for (const int threads : {1, o.threads}) {
        SearchWorker worker(threads);  // one per game, its table carried from move to move
        std::vector<double> answers;
        for (const SearchRequest& r : requests) {
            const auto start = std::chrono::steady_clock::now();
            worker.Submit(r);
            // The scene polls once a frame; here every millisecond, so this is the search's own
            // time plus the hand-over (a frame adds at most 16.7 ms).
            while (!worker.TryTake()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            answers.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        }
        std::sort(answers.begin(), answers.end());
        std::printf("%d thread(s): answer median %.2f ms  p99 %.2f ms  worst %.2f ms\n", threads, Median(answers),
                    answers[std::min(answers.size() - 1, answers.size() * 99 / 100)], answers.back());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        auto next = [&] { return i + 1 < argc ? argv[++i] : "0"; };
        if (std::strcmp(argv[i], "--boards") == 0) o.boards = std::strtoul(next(), nullptr, 10);
        else if (std::strcmp(argv[i], "--literal") == 0) o.literal = std::strtoul(next(), nullptr, 10);
        else if (std::strcmp(argv[i], "--depth") == 0) o.depth = std::atoi(next());
        else if (std::strcmp(argv[i], "--threads") == 0) o.threads = std::max(1, std::atoi(next()));
        else if (std::strcmp(argv[i], "--seed") == 0) o.seed = std::strtoull(next(), nullptr, 10);
        else if (std::strcmp(argv[i], "--opponent") == 0) o.opponent = true;
        else {
            std::fprintf(stderr, "bench_advisor: unknown argument '%s'\n", argv[i]);
            return 2;
        }
    }
    if (o.boards == 0 || o.depth < 1 || o.depth > 10) {
        std::fprintf(stderr, "bench_advisor: --boards must be at least 1 and --depth 1 to 10\n");
        return 2;
    }
    return o.opponent ? RunOpponent(o) : RunAdvisor(o);
}
