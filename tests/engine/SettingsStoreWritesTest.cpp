// What the settings store says about its writes: a write that was not stored says so (with the
// file and the reason), a batch is stored whole or not at all (also under SIGKILL), processes
// that open one fresh file at once all get it, and a read-only store never touches it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;
using engine::SqliteSettingsStore;

class StoreWritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "c3d-store-writes-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    static std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path folder;
};

// Lets files grow by at most `bytes` beyond what they hold, for the lifetime of the object
// (a full disk for this process alone); SIGXFSZ is ignored meanwhile so writes just fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &oldAction_);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit tight = old_;
        tight.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::sigaction(SIGXFSZ, &oldAction_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    struct sigaction oldAction_ {};
};

TEST_F(StoreWritesTest, AWriteThatIsNotStoredSaysSoWithTheFileAndTheReason) {
    auto opened = SqliteSettingsStore::tryOpen(folder);
    ASSERT_TRUE(opened.store) << opened.error;
    SqliteSettingsStore& store = *opened.store;
    ASSERT_TRUE(store.SetInt("kept", 1));
    engine::ScopedLogCapture log;
    std::string reason;
    {
        FileSizeLimit full(64 * 1024);  // the store's log cannot take a 200 KB value
        const engine::WriteResult text = store.SetString("big", std::string(200 * 1024, 'x'));
        EXPECT_FALSE(text.ok);
        reason = text.error;
    }
    EXPECT_NE(reason.find("cannot save \"big\" in \"" + store.path().string() + "\": "), std::string::npos) << reason;
    EXPECT_NE(reason.find("I/O error"), std::string::npos) << reason;
    // Game code does not look at the answer: the single-value write also logs it.
    ASSERT_EQ(log->lines().size(), 1u);
    EXPECT_EQ(log->lines()[0].text, "Settings: " + reason);
    EXPECT_TRUE(store.SetString("big", std::string(200 * 1024, 'x')));
    EXPECT_EQ(store.GetString("big"), std::string(200 * 1024, 'x')) << "with room again it is stored";
    EXPECT_EQ(store.GetInt("kept"), 1);
}

// The write synced to the disk (the game journal) is stored and read back like any other, says
// why when it is not, and leaves the store writing as before.
TEST_F(StoreWritesTest, ASyncedWriteIsStoredOrSaysWhyNot) {
    {
        auto opened = SqliteSettingsStore::tryOpen(folder);
        ASSERT_TRUE(opened.store) << opened.error;
        SqliteSettingsStore& store = *opened.store;
        ASSERT_TRUE(store.SetStringSynced("journal", "move 1"));
        engine::ScopedLogCapture log;
        {
            FileSizeLimit full(64 * 1024);
            const engine::WriteResult big = store.SetStringSynced("journal", std::string(200 * 1024, 'x'));
            EXPECT_FALSE(big.ok);
            EXPECT_NE(big.error.find("cannot save \"journal\""), std::string::npos) << big.error;
        }
        ASSERT_EQ(log->lines().size(), 1u) << "logged as a plain write's failure is";
        EXPECT_EQ(store.GetString("journal"), "move 1") << "the failed write changed nothing";
        EXPECT_TRUE(store.SetString("after", "plain"));
        EXPECT_TRUE(store.SetStringSynced("journal", "move 2"));
    }
    auto reopened = SqliteSettingsStore::open(folder);
    EXPECT_EQ(reopened->GetString("journal"), "move 2");
    EXPECT_EQ(reopened->GetString("after"), "plain");
    auto memory = engine::makeMemorySettingsStore();
    EXPECT_TRUE(memory->SetStringSynced("journal", "m"));
    EXPECT_EQ(memory->GetString("journal"), "m");
}

TEST_F(StoreWritesTest, ABatchThatCannotBeStoredLeavesEveryKeyAsItWas) {
    {
        auto opened = SqliteSettingsStore::tryOpen(folder);
        ASSERT_TRUE(opened.store);
        SqliteSettingsStore& store = *opened.store;
        ASSERT_TRUE(store.SetInts({{"a", 1}, {"b", 1}, {"c", 1}}));
        // Fill the log up to its limit so that the batch's commit finds no room.
        engine::WriteResult batch;
        {
            FileSizeLimit full(fs::file_size(folder / "settings.sqlite3-wal") + 100);
            batch = store.SetInts({{"a", 2}, {"b", 2}, {"c", 2}});
        }
        EXPECT_FALSE(batch.ok);
        EXPECT_NE(batch.error.find("\"a\", \"b\", \"c\""), std::string::npos) << batch.error;
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_EQ(store.GetInt("c"), 1);
        EXPECT_TRUE(store.SetInts({{"a", 3}, {"b", 3}, {"c", 3}})) << "the store is usable afterwards";
    }
    auto again = SqliteSettingsStore::open(folder);
    EXPECT_EQ(again->GetInt("a"), 3);
    EXPECT_EQ(again->GetInt("b"), 3);
    EXPECT_EQ(again->GetInt("c"), 3);
}

TEST_F(StoreWritesTest, ABatchIsNeverHalfStoredWhenTheWriterIsKilled) {
    // A child stores (i, i, i) batches as fast as it can and is SIGKILLed at some moment; the
    // three keys must always agree afterwards. Single writes would leave (i+1, i, i).
    for (int round = 0; round < 12; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            auto opened = SqliteSettingsStore::tryOpen(folder);
            if (!opened.store) ::_exit(3);
            const int first = opened.store->GetInt("a");
            for (int i = first + 1;; ++i) {
                if (!opened.store->SetInts({{"a", i}, {"b", i}, {"c", i}})) ::_exit(4);
                if (i == first + 5) [[maybe_unused]] auto n = ::write(ready[1], "r", 1);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child stores batches";
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(500 + round * 700));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;

        auto store = SqliteSettingsStore::open(folder);
        const int a = store->GetInt("a");
        EXPECT_GT(a, 0);
        EXPECT_EQ(store->GetInt("b"), a) << "round " << round;
        EXPECT_EQ(store->GetInt("c"), a) << "round " << round;
    }
}

TEST_F(StoreWritesTest, ProcessesOpeningOneFreshFileAtOnceAllGetIt) {
    // Before, one of them could meet "database is locked" while the file was being set up and
    // go on with a memory store: its writes were then lost.
    constexpr int kProcesses = 8;
    for (int round = 0; round < 4; ++round) {
        const fs::path shared = folder / std::to_string(round);
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> children;
        for (int p = 0; p < kProcesses; ++p) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(go[1]);
                char byte = 0;
                if (::read(go[0], &byte, 1) != 0) ::_exit(5);  // wait until the parent lets all go
                auto opened = SqliteSettingsStore::tryOpen(shared);
                if (!opened.store) ::_exit(3);
                ::_exit(opened.store->SetInt("p" + std::to_string(p), p) ? 0 : 4);
            }
            children.push_back(child);
        }
        ::close(go[0]);
        ::close(go[1]);  // all start at once
        for (const pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        auto store = SqliteSettingsStore::open(shared);
        for (int p = 0; p < kProcesses; ++p) EXPECT_EQ(store->GetInt("p" + std::to_string(p), -1), p);
    }
}

TEST_F(StoreWritesTest, AReadOnlyStoreReadsTheFileAndNeverChangesIt) {
    {
        auto store = SqliteSettingsStore::open(folder);
        store->SetInt("wonCount", 4);
        store->SetString("p1", "Ala");
    }
    const std::string before = Bytes(folder / "settings.sqlite3");
    engine::ScopedLogCapture log;
    auto store = SqliteSettingsStore::openReadOnly(folder, "settings are read-only in this run: a test");
    EXPECT_EQ(store->GetInt("wonCount"), 4);
    EXPECT_EQ(store->GetString("p1"), "Ala");
    for (const engine::WriteResult& w :
         {store->SetInt("wonCount", 5), store->SetString("p1", "Ola"), store->SetFloat("music", 0.0f),
          store->SetInts({{"a", 1}}), store->DeleteKey("p1"), store->DeleteAll(), store->SetStringSynced("p1", "Ola")}) {
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(w.error, "settings are read-only in this run: a test");
    }
    EXPECT_EQ(store->GetInt("wonCount"), 4);
    store.reset();
    EXPECT_EQ(Bytes(folder / "settings.sqlite3"), before);
    EXPECT_TRUE(log->lines().empty()) << "whoever made it read-only says so, once";
    EXPECT_EQ(SqliteSettingsStore::open(folder)->GetInt("wonCount"), 4);
}

TEST_F(StoreWritesTest, AReadOnlyStoreOfAMissingOrBrokenFileReadsDefaultsAndCreatesNothing) {
    auto missing = SqliteSettingsStore::openReadOnly(folder, "read-only");
    EXPECT_EQ(missing->GetInt("wonCount", 7), 7);
    EXPECT_FALSE(missing->SetInt("wonCount", 1).ok);
    EXPECT_TRUE(fs::is_empty(folder)) << "nothing created";

    std::ofstream(folder / "settings.sqlite3", std::ios::binary) << "not a database at all, just text";
    engine::ScopedLogCapture log;
    auto broken = SqliteSettingsStore::openReadOnly(folder, "read-only");
    EXPECT_EQ(broken->GetInt("wonCount", 7), 7);
    EXPECT_EQ(log->lines().size(), 1u);
    EXPECT_EQ(Bytes(folder / "settings.sqlite3"), "not a database at all, just text") << "not set aside";
}

TEST_F(StoreWritesTest, TheMemoryStoreTakesEveryWriteAndBatch) {
    auto store = engine::makeMemorySettingsStore();
    EXPECT_TRUE(store->SetInts({{"a", 1}, {"b", 2}}));
    EXPECT_TRUE(store->SetInt("a", 3));
    EXPECT_EQ(store->GetInt("a"), 3);
    EXPECT_EQ(store->GetInt("b"), 2);
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->HasKey("b"));
}

}  // namespace
