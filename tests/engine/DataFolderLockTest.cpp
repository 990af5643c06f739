// One writer per data folder: the lock is refused to a second taker, who learns who holds it,
// and the system drops it however the holder ends, a SIGKILL included.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/DataFolderLock.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolderLock;

// Each test takes the lock in a fresh temporary folder through Acquire, whose result carries the
// lock, or the present holder, or an error text. The lock is contended within one process, against
// a forked child that is killed, and after a forked child has closed its inherited copy. Holding
// is tied to the lifetime of the returned object, so the scopes and the order of the attempts are
// part of what is tested.
class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "c3d-lock-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so pattern is the real path only
        // after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
};

TEST_F(DataFolderLockTest, ASecondTakerIsToldWhoHoldsItUntilItIsReleased) {
    {
        // Lives until the end of this block; its destruction is the release that the later attempt
        // depends on.
        auto first = DataFolderLock::Acquire(folder, "checkers3d");
        ASSERT_TRUE(first.lock) << first.error;
        // Also within one process: a second open of the file must not share or steal the lock.
        auto second = DataFolderLock::Acquire(folder, "checkers-tools trials");
        EXPECT_FALSE(second.lock);
        ASSERT_TRUE(second.heldBy);
        EXPECT_EQ(second.heldBy->pid, ::getpid());
        EXPECT_EQ(second.heldBy->describe(), "checkers3d (pid " + std::to_string(::getpid()) + ")");
        auto third = DataFolderLock::Acquire(folder, "x");
        EXPECT_TRUE(third.heldBy) << "a refused attempt does not release the holder's lock";
    }
    auto later = DataFolderLock::Acquire(folder, "checkers-tools trials");
    EXPECT_TRUE(later.lock) << "released with its holder";
}

TEST_F(DataFolderLockTest, AKilledHolderReleasesItAndIsNotNamedAfterwards) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        auto held = DataFolderLock::Acquire(folder, "the child");
        if (!held.lock) ::_exit(3);
        // Sent only once the lock is held, so the parent cannot try the folder too early.
        [[maybe_unused]] auto n = ::write(ready[1], "r", 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    // Blocks until the child holds the lock. Should the child exit early, the pipe has no writer
    // left, as the parent closed its own end, and read returns 0 instead of hanging.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    auto busy = DataFolderLock::Acquire(folder, "the parent");
    ASSERT_TRUE(busy.heldBy);
    EXPECT_EQ(busy.heldBy->describe(), "the child (pid " + std::to_string(child) + ")");

    ::kill(child, SIGKILL);
    // kill only sends the signal. Waiting for the child makes sure it has ended before the folder
    // is tried again.
    int status = 0;
    ::waitpid(child, &status, 0);
    auto free = DataFolderLock::Acquire(folder, "the parent");
    EXPECT_TRUE(free.lock) << "nothing stale to clean up after a SIGKILL";
}

TEST_F(DataFolderLockTest, AForkedChildThatClosesItsCopyLeavesTheParentHoldingIt) {
    auto held = DataFolderLock::Acquire(folder, "parent");
    ASSERT_TRUE(held.lock);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child inherits a copy of the open lock and must give up that copy alone. _exit runs
        // no destructors, so this call is all the child does to the lock.
        held.lock->closeInChild();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    auto other = DataFolderLock::Acquire(folder, "other");
    EXPECT_TRUE(other.heldBy) << "the parent still holds the folder";
}

TEST_F(DataFolderLockTest, AFolderThatCannotHoldTheLockFileSaysWhy) {
    const fs::path file = folder / "a-file";
    std::ofstream(file) << "x";
    // The path runs through a regular file, so the lock file cannot be opened. That is neither
    // success nor a busy folder: lock and heldBy both stay empty and only the error speaks.
    auto attempt = DataFolderLock::Acquire(file / "below", "checkers3d");
    EXPECT_FALSE(attempt.lock);
    EXPECT_FALSE(attempt.heldBy);
    EXPECT_NE(attempt.error.find("checkers3d.lock"), std::string::npos) << attempt.error;
    EXPECT_NE(attempt.error.find("Not a directory"), std::string::npos) << attempt.error;
}

}  // namespace
