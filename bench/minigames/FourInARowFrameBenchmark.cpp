// Frame times of the four-in-a-row scene under the real renderer (1280 × 720, vsync off, SDL's
// offscreen driver unless --display) while advisor searches run: a worker like the scene's
// (same threads, same table) is kept busy with depth-7 searches of the benchmark boards, one
// after another, and every 20 frames a disk is dropped through the scene itself (so disks fall
// and the scene's own advisor runs too). A first pass without the extra searches gives the
// baseline of the same run. Prints p50 / p99 / max and the number of frames over 16.7 ms for
// both, and how many searches finished during the loaded pass.
//
// The same two passes follow without drawing (no renderer plugged in): the game's own frame
// step — input, the controller, the hud, the falling disks, taking finished searches — so that
// a machine whose GL is software (and shares the cores with the searches) still shows whether
// the frame loop itself ever waits for a search (these frames are paced at 60 a second).
//   bench_four_in_a_row_frames [--frames N] [--display]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "desktop/DesktopSession.h"
#include "engine/Engine.h"
#include "minigames/GameController.h"
#include "minigames/RandomGames.h"
#include "minigames/SearchWorker.h"
#include "scenes/SceneSlots.h"
#include "scenes/SceneTable.h"

using namespace c3d::minigames;

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

double LoadAverage() {
    double load = 0.0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = 0.0;
        std::fclose(f);
    }
    return load;
}

struct Pass {
    std::vector<double> ms;    // frames with a search in flight (loaded pass) or all (baseline)
    std::size_t searches = 0;  // searches that finished
};

bool Run(int frames, bool withSearches, bool draw, Pass& out) {
    engine::Engine engine;
    c3d::scenes::RegisterAll(engine.registry());
    if (!engine.LoadSceneNow(c3d::scenes::kFourInARow)) {
        std::fprintf(stderr, "bench: no four-in-a-row scene\n");
        return false;
    }
    std::unique_ptr<c3d::desktop::DesktopSession> session;
    if (draw) {
        c3d::desktop::SessionOptions options;
        options.vsync = false;
        options.audio = false;
        std::string error;
        session = c3d::desktop::DesktopSession::Open(engine, options, &error);
        if (!session) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            return false;
        }
    }
    GameController* game = engine.scene().FindObjectOfType<GameController>();
    const std::vector<MirrorBoard> boards = SearchableMirrorBoards(64, 2024);
    SearchWorker worker(SearchWorker::DefaultThreads());
    std::size_t next = 0;
    const int warmup = 60;
    const int columns[] = {6, 7, 5, 8, 6, 4, 9, 3, 10, 7, 2, 11};
    using Clock = std::chrono::steady_clock;
    for (int n = 0; n < warmup + frames; ++n) {
        if (withSearches && !worker.Busy()) worker.Submit({boards[next++ % boards.size()], true, Mycell::Orange, 7});
        if (n % 20 == 0) {
            if (game->Winner() != 0 || game->diskCount() >= 12) game->Restart();
            game->DropInColumn(columns[(n / 20) % 12]);
        }
        const bool inFlight = withSearches && worker.Busy();
        const auto t0 = Clock::now();
        if (session) {
            session->PumpEvents();
            session->RunFrame(1.0f / 60.0f);
            session->Present();
            session->WaitForGpu();
        } else {
            engine.Frame(1.0f / 60.0f);
        }
        const auto t1 = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        // Without drawing, frames are paced at 60 a second, as the game shows them, so that the
        // searches run across many frames.
        if (!session) std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
        while (worker.TryTake()) ++out.searches;
        if (n >= warmup && (!withSearches || inFlight)) out.ms.push_back(ms);
    }
    return true;
}

void Report(const char* title, Pass p) {
    std::sort(p.ms.begin(), p.ms.end());
    const auto over = std::count_if(p.ms.begin(), p.ms.end(), [](double v) { return v > kFrameBudgetMs; });
    auto at = [&](double q) { return p.ms[std::min(p.ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(p.ms.size())))]; };
    std::printf("%-40s %5zu frames: p50 %.2f ms  p99 %.2f ms  max %.2f ms  over 16.7 ms: %ld", title, p.ms.size(),
                at(0.5), at(0.99), p.ms.back(), static_cast<long>(over));
    if (p.searches) std::printf("  (%zu depth-7 searches finished)", p.searches);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    bool display = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::max(10, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--display") == 0) display = true;
    }
    if (!display) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::printf("four-in-a-row 1280x720, worker threads %d, load average %.1f\n", SearchWorker::DefaultThreads(),
                LoadAverage());
    Pass baseline, loaded, stepBaseline, stepLoaded;
    if (!Run(frames, false, true, baseline) || !Run(frames, true, true, loaded)) return 1;
    if (!Run(frames, false, false, stepBaseline) || !Run(frames, true, false, stepLoaded)) return 1;
    Report("drawn, no extra search (baseline)", baseline);
    Report("drawn, search in flight", loaded);
    Report("frame step, no extra search (baseline)", stepBaseline);
    Report("frame step, search in flight", stepLoaded);
    std::printf("load average after: %.1f\n", LoadAverage());
    return 0;
}
