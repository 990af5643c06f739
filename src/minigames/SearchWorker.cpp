/*
 * Runs searches one at a time: Submit queues a job, Run takes it off and SearchJob searches it
 * with mutex_ released, then puts the result in done_ for TryTake. mutex_ guards the queues, the
 * flags and the id counters; cancelRunning_ is atomic because the search is handed its address and
 * runs without the lock. With no worker thread, Submit calls SearchJob itself.
 */
#include "minigames/SearchWorker.h"

#include <algorithm>
#include <chrono>

namespace c3d::minigames {

SearchWorker::SearchWorker(int threads, std::size_t tableEntries, bool ownThread)
    : ownThread_(ownThread && kHaveSearchThreads),
      threads_(kHaveSearchThreads ? std::max(1, threads) : 1),
      advisor_(tableEntries) {
    if (ownThread_) thread_ = std::thread([this] { Run(); });
}

SearchWorker::~SearchWorker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss the wake-up between testing its condition
        // and going to sleep.
        stop_ = true;
        queue_.clear();
        cancelRunning_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

int SearchWorker::DefaultThreads() {
    if constexpr (!kHaveSearchThreads) return 1;
    // hardware_concurrency may return 0 when the count is unknown. With 1 core the half is 0 and
    // is raised to 1; 6 cores give 3, 16 give 4.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::clamp(cores / 2, 1u, 4u));
}

std::uint64_t SearchWorker::Submit(const SearchRequest& request) {
    std::uint64_t id = 0;
    if (!ownThread_) {
        {
            std::lock_guard lock(mutex_);
            id = nextId_++;
            running_ = true;
            cancelRunning_ = false;
        }
        SearchJob({id, request});
        return id;
    }
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        queue_.push_back({id, request});
    }
    wake_.notify_one();
    return id;
}

std::optional<SearchWorker::Finished> SearchWorker::TryTake() {
    std::lock_guard lock(mutex_);
    if (done_.empty()) return std::nullopt;
    Finished f = std::move(done_.front());
    done_.pop_front();
    return f;
}

bool SearchWorker::Busy() const {
    std::lock_guard lock(mutex_);
    return running_ || !queue_.empty() || !done_.empty();
}

void SearchWorker::Wait() {
    std::unique_lock lock(mutex_);
    // Finished results nobody has taken do not hold this up, though Busy still counts them.
    idle_.wait(lock, [&] { return !running_ && queue_.empty(); });
}

void SearchWorker::Cancel() {
    std::lock_guard lock(mutex_);
    queue_.clear();
    done_.clear();
    // After ids 1 to 3 this becomes 4, so job 3 is dropped by SearchJob even if it completes
    // before noticing the flag, while job 4 is kept.
    cancelledBelow_ = nextId_;
    if (running_) cancelRunning_ = true;
}

void SearchWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        running_ = true;
        // Cleared under the same lock that takes the job: an earlier Cancel empties the queue, a
        // later one finds running_ set.
        cancelRunning_ = false;
        lock.unlock();
        SearchJob(std::move(job));
        lock.lock();
    }
}

void SearchWorker::SearchJob(Job job) {
    const auto start = std::chrono::steady_clock::now();
    AdvisorResult result = advisor_.Search(job.request, threads_, &cancelRunning_);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;

    std::lock_guard lock(mutex_);
    running_ = false;
    if (!result.cancelled && job.id >= cancelledBelow_ && !stop_)
        done_.push_back({job.id, std::move(job.request), std::move(result), took.count()});
    if (queue_.empty()) idle_.notify_all();
}

}  // namespace c3d::minigames
