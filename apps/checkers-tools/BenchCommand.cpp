#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "Commands.h"
#include "ToolOptions.h"
#include "ai/AI.h"
#include "ai/BenchPositions.h"
#include "ai/Evaluation.h"
#include "engine/Random.h"

namespace c3d::tools {
namespace {

struct BenchOptions {
    bool literal = false;
    int depth = 6;
    int repeat = 0;  // 0: 1 for the literal search, 5 for the fast one
};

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

void RunBench(const BenchOptions& options) {
    const int repeat = options.repeat > 0 ? options.repeat : (options.literal ? 1 : 5);
    ai::AI ai;
    ai.SetLiteralSearch(options.literal);
    engine::Random::Seed(1);
    // Allocate the fast search's table before anything is timed.
    (void)ai.Analyse(PositionOf(std::string(ai::kBenchPositions[0].text)), "White", 1);

    std::printf("search %s, depth %d, %d run(s) per position, one thread\n",
                options.literal ? "literal" : "fast", options.depth, repeat);
    Signature signature;
    std::uint64_t totalNodes = 0;
    double totalMs = 0.0;
    for (const ai::BenchPosition& position : ai::kBenchPositions) {
        const ai::Cells cells = PositionOf(std::string(position.text));
        ai::Evaluation::s_viewer = std::string(position.side);
        ai::SearchReport report;
        double bestMs = 0.0;
        for (int run = 0; run < repeat; ++run) {
            const auto start = std::chrono::steady_clock::now();
            report = ai.Analyse(cells, position.side, options.depth);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            if (run == 0 || took.count() < bestMs) bestMs = took.count();
        }
        signature.Add(report);
        totalNodes += report.nodes;
        totalMs += bestMs;
        std::printf("%-10s %s %2zu moves  nodes %12llu  time %10.3f ms\n",
                    std::string(position.name).c_str(), std::string(position.side).c_str(),
                    report.children.size(), static_cast<unsigned long long>(report.nodes), bestMs);
    }
    std::printf("total nodes %llu  time %.3f ms  table %.1f MiB\n",
                static_cast<unsigned long long>(totalNodes), totalMs,
                static_cast<double>(ai.TableBytes()) / (1024.0 * 1024.0));
    std::printf("signature %016llx\n", static_cast<unsigned long long>(signature.Value()));
}

}  // namespace

void addBenchCommand(CLI::App& app) {
    auto options = std::make_shared<BenchOptions>();
    CLI::App* command = app.add_subcommand(
        "bench", "search the fixed bench positions; prints nodes, time and a result signature");
    command->add_flag("--literal", options->literal, "use the literal search");
    addDepthOption(*command, options->depth);
    command->add_option("--repeat", options->repeat,
                        "runs per position, best time kept (default 1 literal, 5 fast)")
        ->check(CLI::Range(1, 1000));
    command->callback([options] { RunBench(*options); });
}

}  // namespace c3d::tools
