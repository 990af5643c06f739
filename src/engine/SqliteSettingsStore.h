#pragma once
// The settings store on disk: one SQLite 3 file, "settings.sqlite3", in the game's data folder.
//
// Durability: the file runs in WAL mode with synchronous=NORMAL and every Set/Delete is one
// transaction of its own, so a write that returned survives the process being killed right
// after it (not a power cut: that would need synchronous=FULL).
//
// The file is outside input. At open it is checked (it must be SQLite, pass PRAGMA quick_check
// and hold exactly the settings table); a file that fails is renamed aside under a fresh name
// ("settings.sqlite3.corrupt-<UTC time>", plus "-2", "-3"... when taken), reported in one error
// line and replaced by a fresh store. If the folder cannot hold a store at all, open() reports
// that in one error line and hands out a memory store instead, so the game still starts.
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

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    [[nodiscard]] std::string GetString(std::string_view key,
                                        std::string_view defaultValue = "") const override;
    // A failed write (disk full, file removed under us) is logged as an error line; the
    // value is then not stored.
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    [[nodiscard]] bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    struct Statements;
    SqliteSettingsStore(std::filesystem::path path, sqlite3* db);

    // Runs `statement` (already bound) to completion, logging `what` on failure.
    void runWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    mutable std::mutex mutex_;
};

}  // namespace engine
