// The advisor's worker thread: searches in the order they came, nothing of a cancelled one, and
// a game restarted while searches run never writes their lines.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "minigames/AdvisorSearch.h"
#include "minigames/GameController.h"
#include "minigames/RandomGames.h"
#include "minigames/SearchWorker.h"

namespace c3d::minigames {
namespace {

// Both forms: the worker thread, and the form of a build without threads (Submit searches at
// once), which the callers must not be able to tell apart but for the time Submit takes.
TEST(SearchWorker, ResultsComeInTheOrderOfTheRequests) {
    const std::vector<MirrorBoard> boards = SearchableMirrorBoards(6, 9);
    for (const bool ownThread : {true, false}) {
        SCOPED_TRACE(ownThread ? "worker thread" : "no threads");
        SearchWorker worker(2, FastAdvisor::kDefaultTableEntries, ownThread);
        std::vector<std::uint64_t> ids;
        for (const MirrorBoard& b : boards) ids.push_back(worker.Submit({b, true, Mycell::Orange, 5}));
        EXPECT_TRUE(worker.Busy());
        worker.Wait();
        FastAdvisor fast;
        for (std::size_t i = 0; i < boards.size(); ++i) {
            const auto finished = worker.TryTake();
            ASSERT_TRUE(finished.has_value()) << i;
            EXPECT_EQ(finished->id, ids[i]);
            EXPECT_EQ(finished->request.board, boards[i]);
            const AdvisorResult expected = fast.Search({boards[i], true, Mycell::Orange, 5});
            EXPECT_EQ(finished->result.top, expected.top);
            EXPECT_EQ(finished->result.move, expected.move);
        }
        EXPECT_FALSE(worker.TryTake().has_value());
        EXPECT_FALSE(worker.Busy());
    }
}

TEST(SearchWorker, WithoutThreadsCancelDropsWhatWasNotTaken) {
    const std::vector<MirrorBoard> boards = SearchableMirrorBoards(3, 12);
    SearchWorker worker(1, FastAdvisor::kDefaultTableEntries, false);
    worker.Submit({boards[0], true, Mycell::Orange, 3});
    worker.Submit({boards[1], true, Mycell::Orange, 3});
    worker.Cancel();
    EXPECT_FALSE(worker.TryTake().has_value());
    EXPECT_FALSE(worker.Busy());
    const std::uint64_t id = worker.Submit({boards[2], true, Mycell::Orange, 3});
    const auto finished = worker.TryTake();
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(finished->id, id);
}

TEST(SearchWorker, CancelDropsQueuedRunningAndFinishedSearches) {
    const std::vector<MirrorBoard> boards = SearchableMirrorBoards(8, 10);
    SearchWorker worker(1);
    for (const MirrorBoard& b : boards) worker.Submit({b, true, Mycell::Orange, 9});  // slow ones
    worker.Cancel();
    worker.Wait();
    EXPECT_FALSE(worker.TryTake().has_value());
    EXPECT_FALSE(worker.Busy());
    // The worker goes on with new requests afterwards.
    const std::uint64_t id = worker.Submit({boards[0], true, Mycell::Orange, 3});
    worker.Wait();
    const auto finished = worker.TryTake();
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(finished->id, id);
}

TEST(SearchWorker, ASearchAbandonedByTheDestructorEndsQuickly) {
    // A depth-10 search takes far longer than this test may; the destructor must not wait for it.
    auto worker = std::make_unique<SearchWorker>(2);
    worker->Submit({SearchableMirrorBoards(1, 11)[0], true, Mycell::Orange, 10});
    worker.reset();
    SUCCEED();
}

TEST(SearchWorker, RestartingTheGameDropsTheSearchesOfTheOldOne) {
    engine::ScopedLogCapture log;
    engine::Engine engine;  // not in lockstep: the frames never wait, as in the window
    auto& controller = engine.scene().CreateObject("GameController").AddComponent<GameController>();
    controller.advisorRun = GameController::AdvisorRun::Worker;
    controller.advisorDepth = 9;  // slow enough to be running when the restart comes
    engine.Frame(0.02f);
    for (const int c : {6, 7, 8}) {
        engine::Ray ray;
        ray.origin = {static_cast<float>(c) + 0.5f, 4.5f, -10.0f};
        controller.FrameStep(&ray);
    }
    controller.Restart();
    controller.advisorDepth = 2;
    engine::Ray ray;
    ray.origin = {3.5f, 4.5f, -10.0f};
    controller.FrameStep(&ray);
    controller.WaitForAdvisor();
    std::vector<std::string> lines;
    for (const auto& line : log->lines()) lines.push_back(line.text);
    ASSERT_EQ(lines.size(), 16u) << "only the new game's search writes: fourteen columns, the move, the board";
    EXPECT_EQ(lines.front().rfind("Depth: 2, placing on: 0, score: ", 0), 0u);
    MirrorBoard board;
    GameController::dropDisk(board, 3, Mycell::Orange);
    EXPECT_EQ(lines.back(), board.ToString());
    EXPECT_TRUE(controller.hintColumn().has_value());
}

}  // namespace
}  // namespace c3d::minigames
