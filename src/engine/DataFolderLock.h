#pragma once
// One process at a time writes a data folder. Whoever writes it (the game, checkers-tools
// trials) first takes this lock: an exclusive flock() on the file "checkers3d.lock" in the
// folder, which also names the holder ("<pid> <program>"). The system drops the lock when the
// holder ends in any way, a SIGKILL included, so there is nothing stale to clean up; the file
// itself stays (removing it would let two processes lock two different files).
//
// A process that finds the lock taken is told who holds it: the trials tool then stops, the game
// runs with its settings read-only and says so.
//
// The lock belongs to the open file, not to the process: a forked child shares it until the
// last copy of the descriptor is closed, so a child that must not keep the folder locked after
// its parent died calls closeInChild().
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The process that holds a data folder's lock.
struct DataFolderHolder {
    long pid = 0;         // 0: not known (the holder had not yet written its name)
    std::string program;  // as the holder named itself
    // "checkers-tools trials (pid 4242)", or "another process" when nothing is known.
    [[nodiscard]] std::string describe() const;
};

struct DataFolderLockAttempt;

class DataFolderLock {
public:
    static constexpr std::string_view kFileName = "checkers3d.lock";
    using Holder = DataFolderHolder;

    // Tries once, without waiting. `program` names this process to a later contender.
    [[nodiscard]] static DataFolderLockAttempt Acquire(const std::filesystem::path& folder,
                                                       std::string_view program);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();  // releases the lock

    // In a forked child: closes the child's copy of the descriptor. The parent keeps the lock.
    void closeInChild();

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// The outcome of Acquire: the lock, or who holds it, or why it could not be tried.
struct DataFolderLockAttempt {
    std::optional<DataFolderLock> lock;
    std::optional<DataFolderHolder> heldBy;
    std::string error;  // set when neither: the lock file cannot be opened or locked
};

}  // namespace engine
