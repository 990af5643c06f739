// The literal and the fast search on the bench positions (ai/BenchPositions.h). Compare the two
// forms by their ratio in one run; absolute times depend on the machine.
#include <benchmark/benchmark.h>

#include "ai/AI.h"
#include "ai/BenchPositions.h"
#include "ai/Evaluation.h"
#include "ai/PositionText.h"
#include "engine/Random.h"

namespace {

using c3d::ai::AI;

// Arguments: bench position index, depth.
void Search(benchmark::State& state, bool literal) {
    const c3d::ai::BenchPosition& position =
        c3d::ai::kBenchPositions[static_cast<std::size_t>(state.range(0))];
    const c3d::ai::Cells cells = *c3d::ai::ParsePositionText(position.text).cells;
    const int depth = static_cast<int>(state.range(1));
    c3d::ai::Evaluation::s_viewer = std::string(position.side);
    engine::Random::Seed(1);
    AI ai;
    ai.SetLiteralSearch(literal);
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        const c3d::ai::SearchReport report = ai.Analyse(cells, position.side, depth);
        benchmark::DoNotOptimize(report.chosen);
        nodes = report.nodes;
    }
    state.SetLabel(std::string(position.name));
    state.counters["nodes"] = static_cast<double>(nodes);
}

void LiteralSearch(benchmark::State& state) { Search(state, true); }
void FastSearch(benchmark::State& state) { Search(state, false); }

void Positions(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(c3d::ai::kBenchPositions.size()); ++i) {
        for (int depth : {4, 6}) b->Args({i, depth});
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(LiteralSearch)->Apply(Positions);
BENCHMARK(FastSearch)->Apply(Positions);

}  // namespace

BENCHMARK_MAIN();
