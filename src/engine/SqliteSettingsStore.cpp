#include "engine/SqliteSettingsStore.h"

#include <fcntl.h>  // AT_FDCWD, for renameat2
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/QuotedText.h"

namespace engine {
namespace {

// Marks a file as ours in the SQLite header ("C3DS"), so a foreign database that happens to
// have a table of the same shape is still not mistaken for the settings store.
constexpr int kApplicationId = 0x43334453;
// How long a write or the opening waits for another process that holds the file.
constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS settings ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type TEXT NOT NULL CHECK (type IN ('int', 'float', 'text')),"
    "  value"  // no declared type: the value keeps the storage class it was written with
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1127433299;"  // kApplicationId
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1127433299);

constexpr const char* kTypeInt = "int";
constexpr const char* kTypeFloat = "float";
constexpr const char* kTypeText = "text";

std::string quoted(const std::filesystem::path& p) { return QuotedPath(p); }

std::string errorText(sqlite3* db, int rc) {
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return message != nullptr ? message : sqlite3_errstr(rc);
}

// Error codes that mean the bytes are not a (sound) SQLite database, as opposed to a file we
// merely cannot reach (permissions, I/O, locks): only the former justifies moving the file.
bool meansNotADatabase(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// One statement, finalized on scope exit.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
        : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    [[nodiscard]] int prepareResult() const { return rc_; }
    [[nodiscard]] sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// The integrity check lists every damaged cell, one per line; the log line names the first.
std::string firstProblem(const std::string& verdict) {
    std::string line;
    for (std::size_t start = 0; start < verdict.size();) {
        const std::size_t end = std::min(verdict.find('\n', start), verdict.size());
        line = verdict.substr(start, end - start);
        if (line.find("***") == std::string::npos && !line.empty()) break;  // skip the banner
        start = end + 1;
    }
    constexpr std::size_t kLongest = 160;
    if (line.size() > kLongest) line = line.substr(0, kLongest) + "...";
    return line;
}

// What an open connection turned out to hold.
struct Inspection {
    enum class Kind { Store, Empty, NotAStore, Unreachable } kind;
    std::string reason;
};

Inspection failure(sqlite3* db, int rc, std::string_view during) {
    const auto kind =
        meansNotADatabase(rc) ? Inspection::Kind::NotAStore : Inspection::Kind::Unreachable;
    return {kind, std::string(during) + ": " + errorText(db, rc)};
}

// Checks the file's integrity, then that its schema is exactly the settings table (no other
// tables, views or triggers that could change what our statements do).
Inspection inspect(sqlite3* db) {
    {
        Statement check(db, "PRAGMA quick_check");
        if (check.prepareResult() != SQLITE_OK)
            return failure(db, check.prepareResult(), "reading");
        const int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return failure(db, rc, "integrity check");
        const std::string verdict = columnText(check.get(), 0);
        if (verdict != "ok")
            return {Inspection::Kind::NotAStore, "integrity check: " + firstProblem(verdict)};
    }

    bool hasSettingsTable = false;
    int objects = 0;
    {
        Statement schema(db, "SELECT type, name, tbl_name FROM sqlite_schema");
        if (schema.prepareResult() != SQLITE_OK)
            return failure(db, schema.prepareResult(), "reading the schema");
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
            ++objects;
            const std::string type = columnText(schema.get(), 0);
            const std::string name = columnText(schema.get(), 1);
            const std::string table = columnText(schema.get(), 2);
            if (type == "table" && name == "settings") {
                hasSettingsTable = true;
            } else if (!(type == "index" && table == "settings")) {
                return {Inspection::Kind::NotAStore,
                        "unexpected " + type + " \"" + name + "\" in the schema"};
            }
        }
        if (rc != SQLITE_DONE) return failure(db, rc, "reading the schema");
    }
    if (objects == 0) return {Inspection::Kind::Empty, {}};
    if (!hasSettingsTable) return {Inspection::Kind::NotAStore, "no settings table"};

    {
        Statement columns(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid");
        if (columns.prepareResult() != SQLITE_OK)
            return failure(db, columns.prepareResult(), "reading the schema");
        std::vector<std::string> names;
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW)
            names.push_back(columnText(columns.get(), 0));
        if (rc != SQLITE_DONE) return failure(db, rc, "reading the schema");
        if (names != std::vector<std::string>{"key", "type", "value"})
            return {Inspection::Kind::NotAStore, "the settings table has other columns"};
    }
    {
        Statement id(db, "PRAGMA application_id");
        if (id.prepareResult() != SQLITE_OK)
            return failure(db, id.prepareResult(), "reading the header");
        const int rc = sqlite3_step(id.get());
        if (rc != SQLITE_ROW) return failure(db, rc, "reading the header");
        if (sqlite3_column_int(id.get(), 0) != kApplicationId)
            return {Inspection::Kind::NotAStore, "another application's database"};
    }
    return {Inspection::Kind::Store, {}};
}

// Runs a pragma whose single result row must read `expected` (e.g. journal_mode -> "wal").
std::optional<std::string> setPragma(sqlite3* db, const char* sql, std::string_view expected) {
    Statement pragma(db, sql);
    if (pragma.prepareResult() != SQLITE_OK) return errorText(db, pragma.prepareResult());
    const int rc = sqlite3_step(pragma.get());
    if (expected.empty()) {
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return std::nullopt;
        return errorText(db, rc);
    }
    if (rc != SQLITE_ROW) return errorText(db, rc);
    const std::string got = columnText(pragma.get(), 0);
    if (got != expected) return std::string(sql) + " gave \"" + got + "\"";
    return std::nullopt;
}

struct Connection {
    sqlite3* db = nullptr;
    Inspection::Kind kind = Inspection::Kind::Store;
    std::string reason;
    bool busy = false;  // another connection held the file: worth waiting and trying again
};

void closeQuietly(sqlite3* db) {
    if (db != nullptr) sqlite3_close_v2(db);
}

bool isBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

enum class Access { ReadWrite, ReadOnly };

// Opens `file`, creating it when missing, checks it and sets it up for durable writes. Read
// only: opens an existing file as it is and only checks it. On success `db` is set and `kind`
// is Store (or Empty, read only); otherwise `db` is null and `reason` says why.
Connection connect(const std::filesystem::path& file, Access access) {
    Connection result;
    sqlite3* db = nullptr;
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY
                                                 : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        result.kind =
            meansNotADatabase(rc) ? Inspection::Kind::NotAStore : Inspection::Kind::Unreachable;
        result.reason = errorText(db, rc);
        result.busy = isBusy(rc);
        closeQuietly(db);
        return result;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    const auto fail = [&](Inspection::Kind kind, std::string why) {
        Connection failed{nullptr, kind, std::move(why), isBusy(sqlite3_extended_errcode(db))};
        closeQuietly(db);
        return failed;
    };

    // Until the file is known to be ours, SQLite must not delete a WAL beside it on close:
    // that WAL is part of what gets set aside.
    int persistWal = 1;
    if (access == Access::ReadWrite)
        sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    Inspection found = inspect(db);
    if (found.kind == Inspection::Kind::NotAStore || found.kind == Inspection::Kind::Unreachable)
        return fail(found.kind, std::move(found.reason));
    if (access == Access::ReadOnly) {
        result.db = db;
        result.kind = found.kind;
        return result;
    }
    // WAL + NORMAL: a commit is in the WAL file (in the OS's hands) when the call returns, so
    // a killed process loses nothing that returned.
    std::optional<std::string> problem = setPragma(db, "PRAGMA journal_mode = WAL", "wal");
    if (!problem) problem = setPragma(db, "PRAGMA synchronous = NORMAL", "");
    if (!problem && found.kind == Inspection::Kind::Empty) {
        char* message = nullptr;
        if (sqlite3_exec(db, kCreateSchema, nullptr, nullptr, &message) != SQLITE_OK) {
            problem = "creating the settings table: " +
                      std::string(message != nullptr ? message : "unknown error");
            const bool busy = isBusy(sqlite3_extended_errcode(db));
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_free(message);
            Connection failed{nullptr, Inspection::Kind::Unreachable, std::move(*problem), busy};
            closeQuietly(db);
            return failed;
        }
        sqlite3_free(message);
    }
    if (problem) return fail(Inspection::Kind::Unreachable, std::move(*problem));
    persistWal = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    result.db = db;
    return result;
}

// connect(), trying again while another process holds the file in a way the busy timeout does
// not cover (SQLite returns "database is locked" at once where waiting could deadlock, e.g.
// while two connections set up a new file at the same moment).
Connection connectWaiting(const std::filesystem::path& file, Access access) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    Connection connection = connect(file, access);
    while (connection.db == nullptr && connection.busy && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        connection = connect(file, access);
    }
    return connection;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

bool anyExists(const std::filesystem::path& base) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        if (std::filesystem::exists(base.string() + suffix, ec) || ec) return true;
    }
    return false;
}

// Renames without replacing: a set-aside file from an earlier run must never be lost.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system cannot rename without replacing: the name was checked free just before.
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

struct SetAside {
    std::filesystem::path to;
    std::string error;  // empty on success
};

// Moves `file` and its SQLite side files to "<file>.corrupt-<stamp>[-n]" so that a leftover
// WAL can never be replayed into the fresh store.
SetAside setAside(const std::filesystem::path& file) {
    const std::string base = file.string() + ".corrupt-" + utcStamp();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const std::filesystem::path candidate =
            attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (anyExists(candidate)) continue;
        const int err = renameNoReplace(file, candidate);
        if (err == EEXIST) continue;
        if (err != 0) return {candidate, std::strerror(err)};
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const std::filesystem::path side = file.string() + suffix;
            std::error_code ec;
            if (std::filesystem::exists(side, ec))
                renameNoReplace(side, candidate.string() + suffix);
        }
        return {candidate, {}};
    }
    return {{}, "no free name to move it to"};
}

// Binds text so that an empty text stays an empty text (a null pointer would bind SQL NULL).
int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Leaves a statement ready for the next call whatever happened.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

}  // namespace

struct SqliteSettingsStore::Statements {
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    bool readFailureLogged = false;

    ~Statements() {
        for (sqlite3_stmt* s : {read, has, upsert, remove, removeAll}) sqlite3_finalize(s);
    }
    int prepare(sqlite3* db) {
        const std::pair<sqlite3_stmt**, const char*> all[] = {
            {&read, "SELECT type, value FROM settings WHERE key = ?1"},
            {&has, "SELECT 1 FROM settings WHERE key = ?1"},
            {&upsert,
             "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
             "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
            {&remove, "DELETE FROM settings WHERE key = ?1"},
            {&removeAll, "DELETE FROM settings"},
        };
        for (const auto& [slot, sql] : all) {
            const int rc =
                sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }
};

SqliteSettingsStore::Opened SqliteSettingsStore::tryOpen(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    const auto cannot = [&](const std::string& why) {
        return Opened{nullptr, "cannot use " + quoted(file) + " (" + why + ")"};
    };

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return cannot("cannot create the folder: " + ec.message());

    Connection connection = connectWaiting(file, Access::ReadWrite);
    std::string setAsideNote;
    if (connection.kind == Inspection::Kind::NotAStore) {
        const SetAside moved = setAside(file);
        if (!moved.error.empty())
            return cannot("not a settings store: " + connection.reason + "; moving it aside to " +
                          quoted(moved.to) + " failed: " + moved.error);
        setAsideNote = "Settings: " + quoted(file) + " was not a settings store (" +
                       connection.reason + "); moved it to " + quoted(moved.to) +
                       " and started with defaults";
        connection = connectWaiting(file, Access::ReadWrite);
    }
    if (connection.db == nullptr) {
        if (setAsideNote.empty()) return cannot(connection.reason);
        return cannot("it was not a settings store and was moved aside, but the fresh file " +
                      std::string("failed too: ") + connection.reason);
    }

    auto statements = std::make_unique<Statements>();
    if (const int rc = statements->prepare(connection.db); rc != SQLITE_OK) {
        const std::string why = "preparing statements: " + errorText(connection.db, rc);
        statements.reset();
        closeQuietly(connection.db);
        return cannot(why);
    }
    if (!setAsideNote.empty()) Log::Error(setAsideNote);
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(file, connection.db));
    store->statements_ = std::move(statements);
    return {std::move(store), {}};
}

std::unique_ptr<SettingsStore> SqliteSettingsStore::open(const std::filesystem::path& folder) {
    Opened opened = tryOpen(folder);
    if (opened.store) return std::move(opened.store);
    Log::Error("Settings: " + opened.error + "; using defaults, changes will not be saved");
    return makeMemorySettingsStore();
}

std::unique_ptr<SettingsStore> SqliteSettingsStore::openReadOnly(const std::filesystem::path& folder,
                                                                 std::string why) {
    const std::filesystem::path file = folder / kFileName;
    const auto defaults = [&](std::string_view problem) {
        if (!problem.empty())
            Log::Error("Settings: cannot read " + quoted(file) + " (" + std::string(problem) +
                       "); using defaults");
        return makeReadOnlySettingsStore(makeMemorySettingsStore(), std::move(why));
    };
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return defaults(ec ? ec.message() : std::string());

    Connection connection = connectWaiting(file, Access::ReadOnly);
    if (connection.db == nullptr) return defaults(connection.reason);
    if (connection.kind == Inspection::Kind::Empty) {  // created, its table not yet written
        closeQuietly(connection.db);
        return defaults({});
    }
    auto statements = std::make_unique<Statements>();
    if (const int rc = statements->prepare(connection.db); rc != SQLITE_OK) {
        const std::string problem = "preparing statements: " + errorText(connection.db, rc);
        statements.reset();
        closeQuietly(connection.db);
        return defaults(problem);
    }
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(file, connection.db));
    store->statements_ = std::move(statements);
    return makeReadOnlySettingsStore(std::move(store), std::move(why));
}

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path path, sqlite3* db)
    : path_(std::move(path)), db_(db) {}

SqliteSettingsStore::~SqliteSettingsStore() {
    statements_.reset();  // statements go before the connection
    sqlite3_close_v2(db_);
}

namespace {

// Reads the row of `key` and hands (type, statement) to `take`, which returns the value when
// the row fits the read; nullopt on absence, misfit or a read error (logged once per store).
template <typename T, typename Take>
std::optional<T> readRow(sqlite3* db, sqlite3_stmt* stmt, bool& failureLogged, std::string_view key,
                         Take take) {
    ResetOnExit reset{stmt};
    if (bindText(stmt, 1, key) != SQLITE_OK) return std::nullopt;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return take(columnText(stmt, 0), stmt);
    if (rc != SQLITE_DONE && !failureLogged) {
        failureLogged = true;  // reads can come every frame: say it once
        Log::Error("Settings: reading failed (" + errorText(db, rc) + "); using defaults");
    }
    return std::nullopt;
}

}  // namespace

int SqliteSettingsStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    auto value = readRow<int>(
        db_, statements_->read, statements_->readFailureLogged, key,
        [](const std::string& type, sqlite3_stmt* s) -> std::optional<int> {
            if (type != kTypeInt) return std::nullopt;
            if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 v = sqlite3_column_int64(s, 1);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return std::nullopt;
            return static_cast<int>(v);
        });
    return value.value_or(defaultValue);
}

float SqliteSettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    auto value = readRow<float>(
        db_, statements_->read, statements_->readFailureLogged, key,
        [](const std::string& type, sqlite3_stmt* s) -> std::optional<float> {
            if (type != kTypeFloat) return std::nullopt;
            switch (sqlite3_column_type(s, 1)) {
                case SQLITE_NULL:
                    return std::numeric_limits<float>::quiet_NaN();
                case SQLITE_FLOAT:
                case SQLITE_INTEGER: {
                    const double v = sqlite3_column_double(s, 1);
                    // Converting a finite double beyond float's range is undefined behaviour.
                    if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
                        return std::nullopt;
                    return static_cast<float>(v);
                }
                default:
                    return std::nullopt;
            }
        });
    return value.value_or(defaultValue);
}

std::string SqliteSettingsStore::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    auto value = readRow<std::string>(
        db_, statements_->read, statements_->readFailureLogged, key,
        [](const std::string& type, sqlite3_stmt* s) -> std::optional<std::string> {
            if (type != kTypeText || sqlite3_column_type(s, 1) != SQLITE_TEXT) return std::nullopt;
            return columnText(s, 1);
        });
    return value ? std::move(*value) : std::string(defaultValue);
}

bool SqliteSettingsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = readRow<bool>(db_, statements_->has, statements_->readFailureLogged, key,
                               [](const std::string&, sqlite3_stmt*) { return true; });
    return found.value_or(false);
}

WriteResult SqliteSettingsStore::writeFailure(std::string_view what, std::string_view keys,
                                              int rc, int callErrno) {
    std::string why = errorText(db_, rc);
    // SQLite's "disk I/O error" hides whether the disk is full or the file too large. For a
    // failed write SQLite often keeps no errno (a file size limit: EFBIG), but it returns at
    // once after the write, so the errno of the call is still that write's.
    int err = sqlite3_system_errno(db_);
    if (err == 0 && rc == SQLITE_IOERR_WRITE) err = callErrno;
    if (err != 0 && (rc & 0xff) != SQLITE_BUSY) why += " (" + std::string(std::strerror(err)) + ")";
    return WriteResult::failure("cannot " + std::string(what) + " " + std::string(keys) + " in " +
                                quoted(path_) + ": " + why);
}

WriteResult SqliteSettingsStore::runWrite(sqlite3_stmt* statement, std::string_view what,
                                          std::string_view key) {
    // In autocommit mode the single statement is its own transaction: committed (and in the
    // WAL) when sqlite3_step returns SQLITE_DONE.
    errno = 0;
    const int rc = sqlite3_step(statement);
    const int callErrno = errno;
    if (rc == SQLITE_DONE) return WriteResult::success();
    WriteResult failed = writeFailure(what, Quoted(key), rc, callErrno);
    Log::Error("Settings: " + failed.error);
    return failed;
}

void SqliteSettingsStore::bindInt(std::string_view key, int value) {
    sqlite3_stmt* s = statements_->upsert;
    bindText(s, 1, key);
    sqlite3_bind_text(s, 2, kTypeInt, -1, SQLITE_STATIC);
    sqlite3_bind_int(s, 3, value);
}

WriteResult SqliteSettingsStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    ResetOnExit reset{statements_->upsert};
    bindInt(key, value);
    return runWrite(statements_->upsert, "save", key);
}

WriteResult SqliteSettingsStore::SetInts(std::initializer_list<IntSetting> values) {
    std::lock_guard lock(mutex_);
    std::string keys;
    for (const IntSetting& v : values) keys += (keys.empty() ? "" : ", ") + Quoted(v.key);
    // IMMEDIATE takes the write lock up front (waiting out another writer), so the batch
    // cannot fail half-way for a lock; any failure rolls the whole batch back.
    errno = 0;
    if (const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        rc != SQLITE_OK)
        return writeFailure("save", keys, rc, errno);
    for (const IntSetting& v : values) {
        ResetOnExit reset{statements_->upsert};
        bindInt(v.key, v.value);
        errno = 0;
        if (const int rc = sqlite3_step(statements_->upsert); rc != SQLITE_DONE) {
            WriteResult failed = writeFailure("save", keys, rc, errno);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed;
        }
    }
    errno = 0;
    if (const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        WriteResult failed = writeFailure("save", keys, rc, errno);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return failed;
    }
    return WriteResult::success();
}

WriteResult SqliteSettingsStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* s = statements_->upsert;
    ResetOnExit reset{s};
    bindText(s, 1, key);
    sqlite3_bind_text(s, 2, kTypeFloat, -1, SQLITE_STATIC);
    if (std::isnan(value)) {
        sqlite3_bind_null(s, 3);  // SQLite would turn NaN into NULL anyway; say so explicitly
    } else {
        sqlite3_bind_double(s, 3, static_cast<double>(value));
    }
    return runWrite(s, "save", key);
}

WriteResult SqliteSettingsStore::saveText(std::string_view key, std::string_view value) {
    sqlite3_stmt* s = statements_->upsert;
    ResetOnExit reset{s};
    bindText(s, 1, key);
    sqlite3_bind_text(s, 2, kTypeText, -1, SQLITE_STATIC);
    bindText(s, 3, value);
    return runWrite(s, "save", key);
}

WriteResult SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    return saveText(key, value);
}

WriteResult SqliteSettingsStore::SetStringSynced(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    // FULL syncs the WAL file at this commit; the store goes back to NORMAL for every other write.
    if (sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        Log::Warning("Settings: cannot sync \"" + std::string(key) + "\" to the disk; it is saved as other settings are");
    const WriteResult result = saveText(key, value);
    sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    return result;
}

WriteResult SqliteSettingsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* s = statements_->remove;
    ResetOnExit reset{s};
    bindText(s, 1, key);
    return runWrite(s, "delete", key);
}

WriteResult SqliteSettingsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* s = statements_->removeAll;
    ResetOnExit reset{s};
    errno = 0;
    const int rc = sqlite3_step(s);
    const int callErrno = errno;
    if (rc == SQLITE_DONE) return WriteResult::success();
    WriteResult failed = writeFailure("delete", "every key", rc, callErrno);
    Log::Error("Settings: " + failed.error);
    return failed;
}

}  // namespace engine
