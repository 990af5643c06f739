#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "ToolOptions.h"
#include "ai/AI.h"
#include "ai/BenchPositions.h"
#include "ai/Evaluation.h"
#include "ai/RandomPlayPositions.h"
#include "engine/Random.h"

namespace c3d::tools {
namespace {

struct BenchOptions {
    bool literal = false;
    bool compare = false;
    int depth = 6;
    int repeat = 0;          // 0: 1 for the literal search, 5 for the fast one, 3 to compare
    std::size_t random = 0;  // 0: the fixed bench positions
    std::uint32_t seed = 1;
};

// A position to search, with the side to move (also the viewer, as the trials keep it).
struct BenchCase {
    std::string name;
    ai::Cells cells;
    std::string side;
};

std::vector<BenchCase> CasesOf(const BenchOptions& options) {
    std::vector<BenchCase> cases;
    if (options.random == 0) {
        for (const ai::BenchPosition& p : ai::kBenchPositions) {
            cases.push_back({std::string(p.name), PositionOf(std::string(p.text)), std::string(p.side)});
        }
        return cases;
    }
    for (ai::PlayedPosition& p : ai::RandomPlayPositions(options.random, options.seed)) {
        cases.push_back({"random " + std::to_string(cases.size()), std::move(p.cells),
                         std::string(ai::SideText(p.toMove))});
    }
    return cases;
}

// FNV-1a over every root child's move and value bits: changes exactly when a result changes.
class Signature {
public:
    void Add(std::uint64_t word) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (word >> (8 * i)) & 0xFF;
            hash_ *= 0x100000001B3ull;
        }
    }
    void Add(const ai::SearchReport& report) {
        Add(report.children.size());
        for (const ai::RootChild& child : report.children) {
            for (int cell : child.i_moves) Add(static_cast<std::uint64_t>(cell + 1));
            Add(std::bit_cast<std::uint32_t>(child.value));
        }
    }
    [[nodiscard]] std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// The search's wall time in milliseconds.
double TimedSearch(ai::AI& ai, const BenchCase& c, int depth, ai::SearchReport& report) {
    ai::Evaluation::s_viewer = c.side;
    const auto start = std::chrono::steady_clock::now();
    report = ai.Analyse(c.cells, c.side, depth);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// An AI whose fast table is allocated before anything is timed.
std::unique_ptr<ai::AI> MakeAi(bool literal) {
    auto ai = std::make_unique<ai::AI>();
    ai->SetLiteralSearch(literal);
    (void)ai->Analyse(PositionOf(std::string(ai::kBenchPositions[0].text)), "White", 1);
    return ai;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

void RunOne(const BenchOptions& options) {
    const int repeat = options.repeat > 0 ? options.repeat : (options.literal ? 1 : 5);
    engine::Random::Seed(1);
    const auto ai = MakeAi(options.literal);
    const std::vector<BenchCase> cases = CasesOf(options);
    std::printf("search %s, depth %d, %d run(s) per position, one thread\n",
                options.literal ? "literal" : "fast", options.depth, repeat);
    Signature signature;
    std::uint64_t totalNodes = 0;
    double totalMs = 0.0;
    for (const BenchCase& c : cases) {
        ai::SearchReport report;
        double bestMs = 0.0;
        for (int run = 0; run < repeat; ++run) {
            const double ms = TimedSearch(*ai, c, options.depth, report);
            if (run == 0 || ms < bestMs) bestMs = ms;
        }
        signature.Add(report);
        totalNodes += report.nodes;
        totalMs += bestMs;
        if (options.random == 0) {
            std::printf("%-10s %s %2zu moves  nodes %12llu  time %10.3f ms\n", c.name.c_str(),
                        c.side.c_str(), report.children.size(),
                        static_cast<unsigned long long>(report.nodes), bestMs);
        }
    }
    std::printf("total nodes %llu  time %.3f ms  table %.1f MiB\n",
                static_cast<unsigned long long>(totalNodes), totalMs,
                static_cast<double>(ai->TableBytes()) / (1024.0 * 1024.0));
    std::printf("signature %016llx\n", static_cast<unsigned long long>(signature.Value()));
}

// Both forms in one run. Each repeat searches every position with the literal form, then every
// position with the fast one, so a change of machine load between repeats hits both alike. A
// position's time in a repeat is the best of kWarmRuns searches of it: the literal search
// allocates and frees a tree of nodes per call, and a fast search of a fraction of a millisecond
// timed straight after it measures mostly the refilling of the processor's caches (about twice
// its warm time). The cold figure is what one move in the game costs; the warm one compares the
// two searches' work. Each repeat gives one total per form; its ratio is literal / fast.
void RunCompare(const BenchOptions& options) {
    const int repeat = options.repeat > 0 ? options.repeat : 3;
    engine::Random::Seed(1);
    const auto literal = MakeAi(true);
    const auto fast = MakeAi(false);
    const std::vector<BenchCase> cases = CasesOf(options);
    std::printf("search literal and fast, depth %d, %zu position(s), %d repeat(s), one thread\n",
                options.depth, cases.size(), repeat);
    std::vector<double> literalBest(cases.size()), fastBest(cases.size());
    std::vector<double> literalTotals, fastTotals, ratios;
    Signature literalSignature, fastSignature;
    constexpr int kWarmRuns = 3;
    auto pass = [&](ai::AI& ai, std::vector<double>& best, Signature& signature, int run) {
        double total = 0.0;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            ai::SearchReport report;
            double ms = TimedSearch(ai, cases[i], options.depth, report);
            for (int warm = 1; warm < kWarmRuns; ++warm)
                ms = std::min(ms, TimedSearch(ai, cases[i], options.depth, report));
            best[i] = run == 0 ? ms : std::min(best[i], ms);
            total += ms;
            if (run == 0) signature.Add(report);
        }
        return total;
    };
    for (int run = 0; run < repeat; ++run) {
        const double literalTotal = pass(*literal, literalBest, literalSignature, run);
        const double fastTotal = pass(*fast, fastBest, fastSignature, run);
        literalTotals.push_back(literalTotal);
        fastTotals.push_back(fastTotal);
        ratios.push_back(literalTotal / fastTotal);
    }
    double meanRatio = 0.0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        meanRatio += literalBest[i] / fastBest[i];
        if (options.random == 0) {
            std::printf("%-10s %s  literal %10.3f ms  fast %8.3f ms  ratio %7.1f\n",
                        cases[i].name.c_str(), cases[i].side.c_str(), literalBest[i], fastBest[i],
                        literalBest[i] / fastBest[i]);
        }
    }
    meanRatio /= static_cast<double>(cases.size());
    std::printf("total literal ms: best %.3f median %.3f\n",
                *std::min_element(literalTotals.begin(), literalTotals.end()), Median(literalTotals));
    std::printf("total fast ms:    best %.3f median %.3f\n",
                *std::min_element(fastTotals.begin(), fastTotals.end()), Median(fastTotals));
    std::printf("ratio of totals:  best %.1f median %.1f\n",
                *std::max_element(ratios.begin(), ratios.end()), Median(ratios));
    std::printf("mean of per-position ratios (best times): %.1f\n", meanRatio);
    std::printf("signature %016llx\n", static_cast<unsigned long long>(fastSignature.Value()));
    if (literalSignature.Value() != fastSignature.Value()) {
        throw CLI::RuntimeError("the fast search's root values differ from the literal ones", 1);
    }
}

}  // namespace

void addBenchCommand(CLI::App& app) {
    auto options = std::make_shared<BenchOptions>();
    CLI::App* command = app.add_subcommand(
        "bench", "search the fixed bench positions; prints nodes, time and a result signature");
    command->add_flag("--literal", options->literal, "use the literal search");
    command->add_flag("--compare", options->compare,
                      "run both searches in one run and print their time ratio");
    addDepthOption(*command, options->depth);
    command->add_option("--repeat", options->repeat,
                        "runs per position, best time kept (default 1 literal, 5 fast, 3 compare)")
        ->check(CLI::Range(1, 1000));
    command->add_option("--random", options->random,
                        "search N positions reached by random play instead of the fixed ones")
        ->check(CLI::Range(1, 100000));
    addSeedOption(*command, "--seed", options->seed, "seed of the random play (default 1)");
    command->callback([options] {
        if (options->compare) RunCompare(*options);
        else RunOne(*options);
    });
}

}  // namespace c3d::tools
