#pragma once
// The settings store on disk: one SQLite 3 file, "settings.sqlite3", in the game's data folder.
//
// Durability: the file runs in WAL mode with synchronous=NORMAL and every Set/Delete is one
// transaction of its own, so a write that returned survives the process being killed right
// after it (not a power cut: that would need synchronous=FULL). SetStringSynced switches the
// connection to synchronous=FULL for its one commit, so that write survives a power cut too.
//
// The file is outside input. At open it is checked (it must be SQLite, pass PRAGMA quick_check
// and hold exactly the settings table); a file that fails is renamed aside under a fresh name
// ("settings.sqlite3.corrupt-<UTC time>", plus "-2", "-3"... when taken), reported in one error
// line and replaced by a fresh store. If the folder cannot hold a store at all, open() reports
// that in one error line and hands out a memory store instead, so the game still starts;
// tryOpen() gives the reason back instead, for callers that must not run without the file.
//
// Another process writing the same file is waited for (busy timeout, also while the file is
// being set up); only when it stays busy does open() fall back, and says so.
//
// Rows edited by hand are read defensively: a row whose type or value does not fit the read
// gives the default. Float NaN is kept as SQL NULL (SQLite has no NaN) and reads back as NaN.
//
// Calls are serialised by an internal lock; the game makes them from the main thread. A file
// written by another schema (even a later build's) counts as not a settings store.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteSettingsStore final : public SettingsStore {
public:
    static constexpr std::string_view kFileName = "settings.sqlite3";

    // Opens (creating folder and file when missing) the store in `folder`. Never fails: a file
    // that is not a sound settings store is set aside and a fresh one used; a folder that
    // cannot hold one yields a memory store. Either case writes one error line to the log.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& folder);

    // The same store, or the reason the folder cannot hold one (nothing logged); a file that
    // is not a settings store is still set aside (and that is logged).
    struct Opened {
        std::unique_ptr<SqliteSettingsStore> store;
        std::string error;
    };
    static Opened tryOpen(const std::filesystem::path& folder);

    // The store in `folder` for reading only, for a run that must leave it alone (another
    // process owns the folder): the file is neither created, set aside nor changed, and every
    // write fails with `why`. A missing file reads as defaults; a file that cannot be read is
    // reported in one error line and reads as defaults too.
    static std::unique_ptr<SettingsStore> openReadOnly(const std::filesystem::path& folder,
                                                       std::string why);

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    [[nodiscard]] std::string GetString(std::string_view key,
                                        std::string_view defaultValue = "") const override;
    // A failed write (disk full, file removed under us) is returned with the file and the
    // reason, and the value is then not stored. The single-value writes also log it as an
    // error line (game code does not look at the answer); SetInts leaves that to its caller.
    WriteResult SetInt(std::string_view key, int value) override;
    WriteResult SetFloat(std::string_view key, float value) override;
    WriteResult SetString(std::string_view key, std::string_view value) override;
    WriteResult SetStringSynced(std::string_view key, std::string_view value) override;
    WriteResult SetInts(std::initializer_list<IntSetting> values) override;
    [[nodiscard]] bool HasKey(std::string_view key) const override;
    WriteResult DeleteKey(std::string_view key) override;
    WriteResult DeleteAll() override;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    struct Statements;
    SqliteSettingsStore(std::filesystem::path path, sqlite3* db);

    // Runs `statement` (already bound) to completion; on failure logs and returns why.
    WriteResult runWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    // "cannot <what> <keys> in "<file>": <SQLite's reason> (<the system's>)" (not logged);
    // `callErrno` is errno right after the failed call (reset to 0 before it).
    WriteResult writeFailure(std::string_view what, std::string_view keys, int rc, int callErrno);
    // One upsert of a text value, run (the caller holds the lock).
    WriteResult saveText(std::string_view key, std::string_view value);
    // Binds one upsert of an integer (the statement is reset by the caller).
    void bindInt(std::string_view key, int value);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    mutable std::mutex mutex_;
};

}  // namespace engine
