#pragma once
// A thread that runs four-in-a-row searches one after another, in the order they were handed
// in, away from the frame loop. The frame loop submits a request (a copy of the board goes
// with it) and later picks up finished results without waiting; nothing it does blocks on a
// search, except Wait, which tools and tests use.
//
// Cancel drops every queued request and abandons the running one: their results never come
// out. The destructor does the same and joins the thread (an abandoned search stops within a
// few thousand positions).
//
// A build without threads (the browser build has none) has no worker thread: Submit searches
// at once, on the caller's thread, and the result waits in the same queue for TryTake, so the
// callers see the same order and the same lines, only the frame that drops a disk takes the
// search's time (milliseconds).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "minigames/AdvisorSearch.h"

namespace c3d::minigames {

class SearchWorker {
public:
    struct Finished {
        std::uint64_t id = 0;  // what Submit returned
        SearchRequest request;
        AdvisorResult result;
        double milliseconds = 0.0;  // wall time of the search itself
    };

    // threads: threads over the top columns for each search (at least 1).
    // ownThread false: no worker thread, Submit searches at once (the form of a build without
    // threads; tests ask for it too).
    explicit SearchWorker(int threads, std::size_t tableEntries = FastAdvisor::kDefaultTableEntries,
                          bool ownThread = kHaveSearchThreads);
    ~SearchWorker();
    SearchWorker(const SearchWorker&) = delete;
    SearchWorker& operator=(const SearchWorker&) = delete;

    std::uint64_t Submit(const SearchRequest& request);
    // The oldest finished search not yet taken, if any (never blocks).
    [[nodiscard]] std::optional<Finished> TryTake();
    // True while a search is queued, running, or finished but not yet taken.
    [[nodiscard]] bool Busy() const;
    // Blocks until nothing is queued or running.
    void Wait();
    void Cancel();

    // Threads over the top columns that leave the frame loop and the renderer a share of the
    // machine: half the cores, at most four (1 without threads).
    [[nodiscard]] static int DefaultThreads();

private:
    void Run();

    struct Job {
        std::uint64_t id;
        SearchRequest request;
    };
    // Searches one job (mutex_ not held) and stores its result unless it was cancelled.
    void SearchJob(Job job);

    const bool ownThread_;
    const int threads_;
    FastAdvisor advisor_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::deque<Finished> done_;
    bool running_ = false;  // a job is being searched
    bool stop_ = false;
    std::uint64_t nextId_ = 1;
    std::uint64_t cancelledBelow_ = 0;  // results with smaller ids are dropped
    std::atomic<bool> cancelRunning_{false};
    std::thread thread_;
};

}  // namespace c3d::minigames
