// What a player waits for after pressing Hint, at each strength: FindHint reads the board's grid
// of piece objects into a position and runs the fast search at the strength's depth for the side
// to move. The positions come from seeded random play (12 to 60 steps from the start, White to
// move), so they cover openings, middle games with queens and endgames. Each iteration gives the
// hint on every position once; "mean_us" is the time per hint, "worst_us" the slowest position's
// best time over the iterations (microseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "RandomGames.h"
#include "ai/AI.h"
#include "comforts/Hint.h"
#include "comforts/Strength.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Scene.h"

namespace {

namespace comforts = c3d::comforts;

constexpr int kPositions = 100;

// The grid a board would hold for the position: one object per piece, named as the board names
// them.
c3d::PawnGrid GridOf(engine::Scene& scene, const c3d::ai::Cells& cells) {
    c3d::PawnGrid grid{};
    for (int n = 1; n <= comforts::kSquareCount; ++n) {
        const int code = comforts::CodeAt(cells, n);
        if (code <= 0) continue;
        const char* name = code == c3d::ai::Constants::WhitePawnNumber    ? "WhitePawn"
                           : code == c3d::ai::Constants::WhiteQueenNumber ? "WhiteQueen"
                           : code == c3d::ai::Constants::BlackPawnNumber  ? "BlackPawn"
                                                                          : "BlackQueen";
        const auto s = comforts::SquareOfNumber(n);
        grid[static_cast<std::size_t>(s->column)][static_cast<std::size_t>(s->row)] = &scene.CreateObject(name);
    }
    return grid;
}

std::vector<c3d::ai::Cells> Positions() {
    std::mt19937 rng(15);
    std::vector<c3d::ai::Cells> out;
    while (static_cast<int>(out.size()) < kPositions) {
        const int steps = 12 + static_cast<int>(out.size() * 48 / kPositions);
        const comforts::test::RandomGame game =
            comforts::test::PlayRandomGame(rng, comforts::StartSetup(c3d::ai::Side::White), steps);
        if (game.final.toMove != c3d::ai::Side::White || game.final.kept) continue;
        if (comforts::test::LegalSteps(game.final).empty()) continue;
        out.push_back(game.final.cells);
    }
    return out;
}

void BM_Hint(benchmark::State& state) {
    const int depth = comforts::kStrengths[static_cast<std::size_t>(state.range(0))].depth;
    engine::Engine engine;
    engine.registry().Register(0, "Bench", [](engine::Scene&) {});
    engine.LoadSceneNow(0);
    std::vector<c3d::PawnGrid> grids;
    for (const c3d::ai::Cells& cells : Positions()) grids.push_back(GridOf(engine.scene(), cells));
    engine::Random::Seed(1);
    c3d::ai::AI ai;  // kept between hints, as the Hint component keeps its own
    std::vector<double> best(grids.size(), 1e12);
    double total = 0.0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < grids.size(); ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            auto hint = comforts::FindHint(ai, grids[i], "White", depth);
            const auto t1 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(hint);
            const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
            best[i] = std::min(best[i], us);
            total += us;
        }
    }
    state.SetLabel(std::string(comforts::kStrengths[static_cast<std::size_t>(state.range(0))].name) + ", depth " +
                   std::to_string(depth));
    state.counters["mean_us"] = total / (static_cast<double>(grids.size()) * static_cast<double>(state.iterations()));
    state.counters["worst_us"] = *std::max_element(best.begin(), best.end());
}
BENCHMARK(BM_Hint)->DenseRange(0, static_cast<int>(comforts::kStrengths.size()) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
