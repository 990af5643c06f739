// The settings store: the same table of reads and writes against the memory store, the SQLite
// store and the store over a text storage (the browser's), then what only the file can do:
// persist, survive SIGKILL, and cope with a file that is not a settings store; and what the
// text storage must: survive a reload and read hand-edited entries defensively.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/SqliteSettingsStore.h"
#include "engine/StorageSettingsStore.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SettingsStore;
using engine::SqliteSettingsStore;

// A fresh empty folder per test, removed afterwards.
class TempFolder {
public:
    // mkdtemp replaces the six X's in place with characters that make the name unique and creates
    // the folder, so it needs the string's own writable buffer. A throw from here leaves no
    // object, so the destructor does not run.
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "c3d-settings-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::size_t errorCount(engine::CaptureSink& capture) {
    std::size_t n = 0;
    for (const auto& line : capture.lines()) n += line.level == LogLevel::Error ? 1 : 0;
    return n;
}

// Each error ends with one line break, so a single one-line error has its only '\n' as the last
// character. The set-aside test relies on that.
std::string errorLines(engine::CaptureSink& capture) {
    std::string all;
    for (const auto& line : capture.lines())
        if (line.level == LogLevel::Error) all += line.text + "\n";
    return all;
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Finds the broken files that a store moved out of the way, by the prefix of their names. Names
// with -wal or -shm in them are left out, so the size of the result is the number of set-aside
// databases.
std::vector<fs::path> setAsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("settings.sqlite3.corrupt-", 0) == 0 &&
            name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

// Runs one or more statements on a file. The message is copied and freed and the connection closed
// before the result is checked, so a failing statement leaks neither. ASSERT_EQ returns only from
// this function, which is why it has to return void; the caller goes on after a failure.
void execSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    const std::string text = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

// ---- One table of semantics, run against both stores ------------------------------------

struct V {  // a typed value: what is written, what a read names as type/default, what it gives
    enum class Kind { Int, Float, Text } kind;
    int i = 0;
    float f = 0;
    // Only a view: the text must outlive the table, which holds for the string literals used here.
    std::string_view s;
};
V I(int v) { return {V::Kind::Int, v, 0, {}}; }
V F(float v) { return {V::Kind::Float, 0, v, {}}; }
V T(std::string_view v) { return {V::Kind::Text, 0, 0, v}; }

struct Write {
    std::string_view key;
    V value;
};

struct SemanticsCase {
    std::string_view why;
    std::vector<Write> writes;
    std::string_view readKey;
    V readAs;                // the type read; its value is the default given
    // When true, only the kind of readAs counts. The row with I(7) and expected I(0) shows it: the
    // 7 must not turn up.
    bool useBuiltInDefault;  // call without a default (0, 0.0, "")
    V expected;
};

// Each row starts from an emptied store, makes its writes in order and then does one read. In the
// row where the old type reads the default, "k" is written as 1 and then as "a"; an int read with
// default 3 must give 3, because the text has replaced the number, type included.
const SemanticsCase kSemantics[] = {
    {"absent int gives the given default", {}, "wonCount", I(7), false, I(7)},
    {"absent int gives 0 without a default", {}, "wonCount", I(7), true, I(0)},
    {"absent float gives 0 without a default", {}, "music", F(5), true, F(0)},
    {"absent text gives empty text without a default", {}, "p1", T("x"), true, T("")},
    {"int round-trips", {{"Gameplayed", I(42)}}, "Gameplayed", I(0), false, I(42)},
    {"lowest int round-trips", {{"k", I(INT_MIN)}}, "k", I(0), false, I(INT_MIN)},
    {"highest int round-trips", {{"k", I(INT_MAX)}}, "k", I(0), false, I(INT_MAX)},
    {"float round-trips exactly", {{"Audiopref", F(0.1f)}}, "Audiopref", F(0), false, F(0.1f)},
    {"negative float round-trips", {{"k", F(-3.75e-5f)}}, "k", F(0), false, F(-3.75e-5f)},
    {"text round-trips",
     {{"p1", T("Zażółć 'gęślą' \"jaźń\"; --")}},
     "p1",
     T(""),
     false,
     T("Zażółć 'gęślą' \"jaźń\"; --")},
    {"written empty text is not absent", {{"p1", T("")}}, "p1", T("Player1"), false, T("")},
    {"int read of a float key gives the default", {{"k", F(1.0f)}}, "k", I(9), false, I(9)},
    {"int read of a text key gives the default", {{"k", T("5")}}, "k", I(9), false, I(9)},
    {"float read of an int key gives the default", {{"k", I(1)}}, "k", F(0.5f), false, F(0.5f)},
    {"text read of an int key gives the default", {{"k", I(1)}}, "k", T("d"), false, T("d")},
    {"overwrite replaces the value", {{"k", I(1)}, {"k", I(2)}}, "k", I(0), false, I(2)},
    {"overwrite replaces the type (old type reads default)",
     {{"k", I(1)}, {"k", T("a")}},
     "k",
     I(3),
     false,
     I(3)},
    {"overwrite replaces the type (new type reads value)",
     {{"k", I(1)}, {"k", T("a")}},
     "k",
     T(""),
     false,
     T("a")},
    {"keys differ by case", {{"Gameplayed", I(5)}}, "gameplayed", I(0), false, I(0)},
    {"same-name keys of different case keep their own values",
     {{"Gameplayed", I(5)}, {"gameplayed", T("12 games")}},
     "Gameplayed",
     I(0),
     false,
     I(5)},
    {"a key that looks like SQL is only a key",
     {{"x'); DELETE FROM settings; --", I(3)}, {"other", I(4)}},
     "x'); DELETE FROM settings; --",
     I(0),
     false,
     I(3)},
    {"the empty key is a key", {{"", I(8)}}, "", I(0), false, I(8)},
};

struct StoreKind {
    std::string_view name;
    std::function<std::unique_ptr<SettingsStore>(const fs::path&)> make;
};

// Test output names the store instead of dumping the parameter's bytes.
void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

// googletest builds a new fixture for each test, so every test has a folder of its own. Several
// makeStore calls within one test share that folder, and for SQLite the same file.
class StoreSemantics : public ::testing::TestWithParam<StoreKind> {
protected:
    TempFolder folder;
    std::unique_ptr<SettingsStore> makeStore() { return GetParam().make(folder.path()); }
};

void apply(SettingsStore& store, const Write& w) {
    switch (w.value.kind) {
        case V::Kind::Int:
            store.SetInt(w.key, w.value.i);
            break;
        case V::Kind::Float:
            store.SetFloat(w.key, w.value.f);
            break;
        case V::Kind::Text:
            store.SetString(w.key, w.value.s);
            break;
    }
}

TEST_P(StoreSemantics, TypesDefaultsOverwritesAndKeys) {
    for (const auto& c : kSemantics) {
        SCOPED_TRACE(c.why);
        auto store = makeStore();
        // Needed for SQLite, where every row opens the same file: several rows write "k", and a
        // key left behind by one of them could decide the result of the next.
        store->DeleteAll();
        for (const auto& w : c.writes) apply(*store, w);
        switch (c.readAs.kind) {
            case V::Kind::Int:
                EXPECT_EQ(c.useBuiltInDefault ? store->GetInt(c.readKey)
                                              : store->GetInt(c.readKey, c.readAs.i),
                          c.expected.i);
                break;
            case V::Kind::Float:
                // Compared with ==, not within a tolerance: 0.1f is not exactly one tenth, and a
                // store that rounded it on the way through would fail here.
                EXPECT_EQ(c.useBuiltInDefault ? store->GetFloat(c.readKey)
                                              : store->GetFloat(c.readKey, c.readAs.f),
                          c.expected.f);
                break;
            case V::Kind::Text:
                EXPECT_EQ(c.useBuiltInDefault ? store->GetString(c.readKey)
                                              : store->GetString(c.readKey, c.readAs.s),
                          c.expected.s);
                break;
        }
    }
}

TEST_P(StoreSemantics, HasKeyAndDeletion) {
    auto store = makeStore();
    EXPECT_FALSE(store->HasKey("wonCount"));
    // Zero and empty text are also what the getters return for an absent key, so only HasKey can
    // tell these two writes from no write.
    store->SetInt("wonCount", 0);
    store->SetString("p1", "");
    store->SetFloat("music", 1.0f);
    EXPECT_TRUE(store->HasKey("wonCount")) << "a key written with 0 exists";
    EXPECT_TRUE(store->HasKey("p1")) << "a key written with empty text exists";
    EXPECT_FALSE(store->HasKey("woncount"));

    store->DeleteKey("wonCount");
    EXPECT_FALSE(store->HasKey("wonCount"));
    EXPECT_EQ(store->GetInt("wonCount", 4), 4);
    EXPECT_TRUE(store->HasKey("music")) << "deleting one key leaves the others";
    store->DeleteKey("never-written");  // nothing to do, nothing breaks

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("music"));
    EXPECT_FALSE(store->HasKey("p1"));
    store->SetInt("levelReached", 3);
    EXPECT_EQ(store->GetInt("levelReached"), 3) << "the store works after DeleteAll";
}

TEST_P(StoreSemantics, NanAndInfinityRoundTrip) {
    auto store = makeStore();
    // NaN is unequal to itself, so it is checked with isnan instead of EXPECT_EQ. SQLite stores a
    // bound NaN as NULL, so a plain column value would not bring it back. The default of 1.0f
    // makes sure that a lost value is noticed.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetFloat("inf", -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
    EXPECT_EQ(store->GetFloat("inf", 1.0f), -std::numeric_limits<float>::infinity());
}

// Runs the three parameterised tests above on each of the three stores, nine runs in all. The name
// from the last lambda becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryStore, StoreSemantics,
    ::testing::Values(
        StoreKind{"Memory", [](const fs::path&) { return engine::makeMemorySettingsStore(); }},
        StoreKind{"Sqlite", [](const fs::path& f) { return SqliteSettingsStore::open(f); }},
        StoreKind{"TextStorage",
                  [](const fs::path&) {
                      return std::make_unique<engine::StorageSettingsStore>(engine::makeMemoryTextStorage());
                  }}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- The file ----------------------------------------------------------------------------

TEST(SqliteSettingsStore, OpensWithoutErrorsAndReallyUsesTheFile) {
    TempFolder folder;
    const fs::path nested = folder.path() / "a" / "checkers3d";
    engine::ScopedLogCapture log;
    auto store = SqliteSettingsStore::open(nested);
    // open can also hand back a memory store, which would pass simple reads and writes; the cast
    // tells the two apart.
    ASSERT_NE(dynamic_cast<SqliteSettingsStore*>(store.get()), nullptr);
    EXPECT_EQ(errorCount(*log), 0u) << errorLines(*log);
    EXPECT_TRUE(fs::exists(nested / "settings.sqlite3")) << "missing folders are created";
}

TEST(SqliteSettingsStore, ValuesPersistAcrossReopen) {
    TempFolder folder;
    {
        // The inner block destroys the first store, so the values read below can only come from
        // the file.
        auto store = SqliteSettingsStore::open(folder.path());
        store->SetInt("wonCount", 12);
        store->SetFloat("brightness", 0.625f);
        store->SetString("p2", "Ania");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        store->SetInt("retyped", 1);
        store->SetString("retyped", "now text");
    }
    engine::ScopedLogCapture log;
    auto store = SqliteSettingsStore::open(folder.path());
    EXPECT_EQ(errorCount(*log), 0u) << errorLines(*log);
    EXPECT_EQ(store->GetInt("wonCount"), 12);
    EXPECT_EQ(store->GetFloat("brightness"), 0.625f);
    EXPECT_EQ(store->GetString("p2"), "Ania");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("retyped", -1), -1);
    EXPECT_EQ(store->GetString("retyped"), "now text");
}

// Rows edited by hand (or by an older build) must not crash or leak wrong types into the game.
TEST(SqliteSettingsStore, RowsOfTheWrongShapeReadAsDefaults) {
    TempFolder folder;
    // The returned store is a temporary destroyed at the end of this statement, so it is gone
    // before execSql opens the file on its own connection.
    SqliteSettingsStore::open(folder.path());  // creates the file
    execSql(folder.path() / "settings.sqlite3",
            "INSERT INTO settings VALUES ('intAsText', 'int', 'abc');"
            "INSERT INTO settings VALUES ('intTooBig', 'int', 5000000000);"
            "INSERT INTO settings VALUES ('floatTooBig', 'float', 1e300);"
            "INSERT INTO settings VALUES ('textAsBlob', 'text', x'00ff');"
            "INSERT INTO settings VALUES ('floatAsInt', 'float', 2);");
    engine::ScopedLogCapture log;
    auto store = SqliteSettingsStore::open(folder.path());
    EXPECT_EQ(errorCount(*log), 0u) << "odd rows are not a corrupt file: " << errorLines(*log);
    // 'abc' is no number, 5000000000 lies above the largest int, 2147483647, and 1e300 above the
    // largest float, about 3.4e38. None may be cut down to fit: each reads as the default.
    EXPECT_EQ(store->GetInt("intAsText", 7), 7);
    EXPECT_EQ(store->GetInt("intTooBig", 7), 7);
    EXPECT_EQ(store->GetFloat("floatTooBig", 7.0f), 7.0f);
    EXPECT_EQ(store->GetString("textAsBlob", "d"), "d");
    // The integer 2 under the type float is still a number that a float holds exactly, so it is
    // accepted rather than replaced by the default 7.
    EXPECT_EQ(store->GetFloat("floatAsInt", 7.0f), 2.0f);
}

// A child process writes values one by one and reports each write that returned through a
// pipe; it is SIGKILLed mid-stream. Every reported write must be in the file afterwards.
TEST(SqliteSettingsStore, ReturnedWritesSurviveSigkill) {
    TempFolder folder;
    constexpr int kWrites = 100000;
    const int killAfter[] = {50, 400, 1500};  // reports seen before each kill
    int next = 0;                             // first index the next child writes

    for (const int limit : killAfter) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // The child gets a copy of the parent's memory, including folder and the test itself. It
        // leaves only through _exit, or by the signal, because a normal return would run
        // destructors and delete the folder under the parent.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            auto store = SqliteSettingsStore::open(folder.path());
            // A memory store would accept every write and leave nothing in the file. The exit
            // codes 3 and 4 end up in status below and tell which step failed.
            if (dynamic_cast<SqliteSettingsStore*>(store.get()) == nullptr) ::_exit(3);
            for (int i = next; i < next + kWrites; ++i) {
                // The report follows both writes, so an index seen in the pipe proves that the
                // writes of its "k" key and of "last" had both returned.
                store->SetInt("k" + std::to_string(i), i);
                store->SetInt("last", i);
                if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
            }
            ::_exit(0);  // not reached in time: the parent kills first
        }
        ::close(fds[1]);
        // The parent has just closed its copy of the write end. While that stayed open, the
        // draining loop would never reach end of file and would wait for ever.
        int reported = -1;
        int count = 0;
        int value = 0;
        while (count < limit && ::read(fds[0], &value, sizeof value) == sizeof value) {
            reported = value;
            ++count;
        }
        ::kill(child, SIGKILL);
        // Drain what the child reported before the signal landed: those writes returned too.
        while (::read(fds[0], &value, sizeof value) == sizeof value) reported = value;
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Checks that the child was killed and did not leave by itself through _exit; otherwise
        // the round would prove nothing about an interrupted writer.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child must die mid-stream, status " << status;
        ASSERT_GE(reported, next) << "the child reported no write";

        engine::ScopedLogCapture log;
        auto store = SqliteSettingsStore::open(folder.path());
        ASSERT_EQ(errorCount(*log), 0u)
            << "a killed writer leaves a sound file: " << errorLines(*log);
        int missing = 0;
        // Starts from 0, not from next, so each round also checks the writes of earlier rounds,
        // which have by then lived through more than one kill. Indexes are never negative, so the
        // default -1 counts as missing.
        for (int i = 0; i <= reported; ++i)
            missing += store->GetInt("k" + std::to_string(i), -1) == i ? 0 : 1;
        EXPECT_EQ(missing, 0) << "of " << reported + 1 << " reported writes";
        // May be greater: the child can be killed after writing "last" and before reporting it.
        EXPECT_GE(store->GetInt("last", -1), reported);
        // The next child starts right after the last reported index. If round one reported up to
        // 60, round two starts with k61, and possibly writes a value again that was stored but not
        // reported.
        next = reported + 1;
    }
}

// ---- Files that are not a settings store -------------------------------------------------

std::string garbageBytes() {
    // The generator's sequence for a fixed seed is laid down by the C++ standard, so the bytes are
    // the same in every run and a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(5000, '\0');
    for (auto& b : bytes) b = static_cast<char>(random() & 0xff);
    return bytes;
}

// A real SQLite database whose b-tree pages have been stomped on: the header is fine, so only
// the integrity check can tell.
std::string damagedSettingsBytes(const fs::path& scratch) {
    const fs::path file = scratch / "damaged.sqlite3";
    // The page size must be set before the first table is created to take effect. The 2000 rows
    // spread the table over more than ten such pages, so both ranges overwritten below lie inside
    // the file.
    execSql(file,
            "PRAGMA page_size = 1024;"
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
            "WITHOUT ROWID;"
            "PRAGMA application_id = 1127433299;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO settings SELECT 'key' || i, 'int', i FROM n;");
    std::string bytes = readBytes(file);
    // Pages are 1024 bytes, so 3 * 1024 + 100 = 3172 is byte 100 of the fourth page, and the
    // second loop hits the tenth. The first page, with the file header and the schema, keeps its
    // bytes, so the file still looks like a database.
    for (std::size_t at = 3 * 1024 + 100; at < 3 * 1024 + 900; ++at) bytes[at] = '\x5a';
    for (std::size_t at = 9 * 1024 + 8; at < 9 * 1024 + 900; ++at) bytes[at] = '\x7f';
    return bytes;
}

std::string unrelatedDatabaseBytes(const fs::path& scratch) {
    const fs::path file = scratch / "unrelated.sqlite3";
    execSql(file,
            "CREATE TABLE players (id INTEGER PRIMARY KEY, name TEXT);"
            "INSERT INTO players (name) VALUES ('wonCount');");
    return readBytes(file);
}

std::string lookalikeDatabaseBytes(const fs::path& scratch) {
    // Our table's shape, but a trigger that would silently change what a write does.
    const fs::path file = scratch / "lookalike.sqlite3";
    // With this trigger each insert would be followed at once by the deletion of every row, so a
    // write would appear to succeed and leave nothing behind.
    execSql(file,
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
            "PRAGMA application_id = 1127433299;"
            "CREATE TRIGGER wipe AFTER INSERT ON settings BEGIN DELETE FROM settings; END;");
    return readBytes(file);
}

struct CorruptCase {
    std::string_view why;
    std::string (*bytes)(const fs::path& scratch);
};

const CorruptCase kCorruptFiles[] = {
    {"garbage bytes", [](const fs::path&) { return garbageBytes(); }},
    {"a text file", [](const fs::path&) { return std::string("p1=Player1\nwonCount=3\n"); }},
    {"an SQLite file of another schema", unrelatedDatabaseBytes},
    {"an SQLite file failing the integrity check", damagedSettingsBytes},
    {"an SQLite file with a trigger on the table", lookalikeDatabaseBytes},
};

TEST(SqliteSettingsStore, FileThatIsNotAStoreIsSetAsideReportedAndReplaced) {
    for (const auto& c : kCorruptFiles) {
        SCOPED_TRACE(c.why);
        TempFolder folder;
        // Kept apart from folder so that the databases built as raw material do not lie beside the
        // file under test.
        TempFolder scratch;
        const std::string original = c.bytes(scratch.path());
        const fs::path file = folder.path() / "settings.sqlite3";
        writeBytes(file, original);

        engine::ScopedLogCapture log;
        auto store = SqliteSettingsStore::open(folder.path());
        ASSERT_NE(dynamic_cast<SqliteSettingsStore*>(store.get()), nullptr)
            << "a fresh file store is used, not memory: " << errorLines(*log);
        ASSERT_EQ(errorCount(*log), 1u) << errorLines(*log);
        // errorCount counts messages, while this checks their shape: the first line break must
        // also be the last character, so one message spread over several lines fails.
        EXPECT_EQ(errorLines(*log).find('\n'), errorLines(*log).size() - 1)
            << "one line, not a report: " << errorLines(*log);

        const auto aside = setAsideFiles(folder.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), original) << "the old bytes are kept as they were";
        EXPECT_NE(errorLines(*log).find(aside[0].string()), std::string::npos)
            << "the error line names where the file went: " << errorLines(*log);

        // The text file holds 3 for wonCount and key1 is a row of the damaged database; neither
        // may be carried into the fresh store.
        EXPECT_EQ(store->GetInt("wonCount", 5), 5) << "defaults";
        EXPECT_FALSE(store->HasKey("key1"));
        store->SetInt("wonCount", 2);
        store.reset();

        // Drops the error expected from the first open; otherwise the count below would include
        // it.
        log->clear();
        auto reopened = SqliteSettingsStore::open(folder.path());
        EXPECT_EQ(errorCount(*log), 0u) << "the fresh file is sound: " << errorLines(*log);
        EXPECT_EQ(reopened->GetInt("wonCount"), 2) << "new writes persist";
    }
}

TEST(SqliteSettingsStore, SecondCorruptionDoesNotOverwriteTheFirstSetAsideFile) {
    TempFolder folder;
    const fs::path file = folder.path() / "settings.sqlite3";
    const std::string first = "first broken file";
    const std::string second = "second broken file, a different one";

    writeBytes(file, first);
    // Sets the first file aside and puts a fresh store in its place, which the next line
    // overwrites with different bytes.
    SqliteSettingsStore::open(folder.path());
    writeBytes(file, second);  // within the same second: the time stamp alone would collide
    engine::ScopedLogCapture log;
    auto store = SqliteSettingsStore::open(folder.path());
    EXPECT_EQ(errorCount(*log), 1u) << errorLines(*log);

    // Directory order is not specified, so the contents are collected in a sorted container. A
    // multiset also keeps equal contents apart, so two copies of the same file would not pass for
    // one.
    std::multiset<std::string> contents;
    for (const auto& p : setAsideFiles(folder.path())) contents.insert(readBytes(p));
    EXPECT_EQ(contents, (std::multiset<std::string>{first, second}));
}

TEST(SqliteSettingsStore, LeftoverWalOfABrokenFileIsMovedWithIt) {
    // A WAL beside a broken file belongs to it; replayed into the fresh store it could
    // resurrect or corrupt pages.
    TempFolder folder;
    const fs::path file = folder.path() / "settings.sqlite3";
    writeBytes(file, garbageBytes());
    writeBytes(folder.path() / "settings.sqlite3-wal", "leftover wal");
    auto store = SqliteSettingsStore::open(folder.path());
    const auto aside = setAsideFiles(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    // SQLite finds a WAL by the database's name plus "-wal", so the companion must follow the new
    // name to stay paired with its file. setAsideFiles leaves it out, hence the count of one
    // above.
    EXPECT_EQ(readBytes(aside[0].string() + "-wal"), "leftover wal");
    store->SetInt("k", 1);
    EXPECT_EQ(store->GetInt("k"), 1);
}

TEST(SqliteSettingsStore, UnusableFolderFallsBackToMemoryWithOneErrorLine) {
    TempFolder folder;
    writeBytes(folder.path() / "not-a-folder", "x");
    // A folder below a regular file cannot be created, even by root.
    const fs::path impossible = folder.path() / "not-a-folder" / "checkers3d";

    engine::ScopedLogCapture log;
    auto store = SqliteSettingsStore::open(impossible);
    ASSERT_NE(store, nullptr);
    // A null cast on a non-null store means that another kind of store was returned.
    EXPECT_EQ(dynamic_cast<SqliteSettingsStore*>(store.get()), nullptr);
    ASSERT_EQ(errorCount(*log), 1u) << errorLines(*log);
    EXPECT_NE(errorLines(*log).find(impossible.string()), std::string::npos) << errorLines(*log);
    store->SetInt("wonCount", 3);
    EXPECT_EQ(store->GetInt("wonCount"), 3) << "the game still runs on the memory store";
}

TEST(SqliteSettingsStore, UnopenableFileIsNotSetAside) {
    // A folder where the file should be: the store cannot open it, but nothing is corrupt,
    // so nothing may be renamed.
    TempFolder folder;
    fs::create_directory(folder.path() / "settings.sqlite3");
    engine::ScopedLogCapture log;
    auto store = SqliteSettingsStore::open(folder.path());
    EXPECT_EQ(dynamic_cast<SqliteSettingsStore*>(store.get()), nullptr);
    EXPECT_EQ(errorCount(*log), 1u) << errorLines(*log);
    EXPECT_TRUE(fs::is_directory(folder.path() / "settings.sqlite3"));
    EXPECT_TRUE(setAsideFiles(folder.path()).empty());
}

// ---- The text storage (the browser's localStorage) -------------------------------------------

// One storage seen by several stores, as a page and the same page after a reload see the same
// localStorage. `refuse` makes every write fail, as a full or switched-off storage does.
struct SharedTextStorage final : engine::TextStorage {
    // Held by shared_ptr from the test and from each storage object, so the entries outlive a
    // store and the test can look at them or break the storage at any moment.
    struct Data {
        std::map<std::string, std::string> values;
        bool refuse = false;
        int refuseWrite = -1;  // >= 0: the write after that many more is refused (one full write)
        int refuseFrom = -1;   // >= 0: after that many more writes every write is refused
    };
    explicit SharedTextStorage(std::shared_ptr<Data> d) : data(std::move(d)) {}
    std::optional<std::string> Get(const std::string& key) const override {
        const auto it = data->values.find(key);
        return it == data->values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Set(const std::string& key, const std::string& value) override {
        // The countdown lets refuseWrite writes through. With 1, the first write sees 1 and leaves
        // 0; the second sees 0, is refused and leaves -1, which switches the countdown off. Later
        // writes succeed, so an undo can be stored.
        if (data->refuseWrite >= 0 && data->refuseWrite-- == 0) return false;
        // The same countdown, but it ends by setting refuse, which stays set. With 2, two writes
        // are stored, and the third and all later ones fail until the test clears the flag.
        if (data->refuseFrom >= 0 && data->refuseFrom-- == 0) data->refuse = true;
        if (data->refuse) return false;
        data->values[key] = value;
        return true;
    }
    // Removal works even while writes are refused, so a journal that is still there was left on
    // purpose and not for want of a working removal.
    void Remove(const std::string& key) override { data->values.erase(key); }
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        for (const auto& entry : data->values) keys.push_back(entry.first);
        return keys;
    }
    std::shared_ptr<Data> data;
};

// Each call builds a new storage object and a new store over the same data, which stands for a
// page loaded again.
std::unique_ptr<engine::StorageSettingsStore> storeOver(const std::shared_ptr<SharedTextStorage::Data>& data) {
    return std::make_unique<engine::StorageSettingsStore>(std::make_unique<SharedTextStorage>(data));
}

TEST(StorageSettingsStore, ValuesSurviveAReloadUnderTheirOwnPrefixedKeys) {
    auto data = std::make_shared<SharedTextStorage::Data>();
    {
        auto page = storeOver(data);
        page->SetInt("wonCount", 3);
        page->SetFloat("Audiopref", 0.25f);
        page->SetString("p1", "Ala: ma kota");
    }
    auto reloaded = storeOver(data);
    EXPECT_EQ(reloaded->GetInt("wonCount"), 3);
    EXPECT_EQ(reloaded->GetFloat("Audiopref"), 0.25f);
    EXPECT_EQ(reloaded->GetString("p1"), "Ala: ma kota") << "a colon inside the text is text";
    // Pins the stored form: the prefix "checkers3d:" and the key, then a type tag and the value.
    // Entries already in a browser would become unreadable if it changed.
    EXPECT_EQ(data->values.at("checkers3d:wonCount"), "i:3") << "the entry a person sees in the browser's tools";
}

TEST(StorageSettingsStore, HandEditedEntriesReadAsDefaultsWithOneWarningAndAreKept) {
    struct Case {
        std::string_view why;
        std::string stored;
    };
    // Several of these would get past a lenient parser: 4294967296 is 2 to the 32nd and would wrap
    // to 0, "42abc" has a valid start, and strtol would skip the blank before 42.
    const Case cases[] = {
        {"no type tag", "42"},
        {"unknown type tag", "x:42"},
        {"not a number", "i:forty-two"},
        {"trailing junk", "i:42abc"},
        {"beyond 32 bits", "i:4294967296"},
        {"leading blank", "i: 42"},
        {"empty number", "i:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto data = std::make_shared<SharedTextStorage::Data>();
        data->values["checkers3d:wonCount"] = c.stored;
        auto store = storeOver(data);
        engine::ScopedLogCapture log;
        EXPECT_EQ(store->GetInt("wonCount", 7), 7);
        EXPECT_EQ(store->GetInt("wonCount", 7), 7);
        std::size_t warnings = 0;
        for (const auto& line : log->lines()) warnings += line.level == LogLevel::Warning ? 1 : 0;
        EXPECT_EQ(warnings, 1u) << "one line per key, not one per read";
        EXPECT_EQ(data->values.at("checkers3d:wonCount"), c.stored) << "nothing is thrown away";
        EXPECT_TRUE(store->HasKey("wonCount"));
    }
    auto data = std::make_shared<SharedTextStorage::Data>();
    data->values["checkers3d:music"] = "f:0.5x";
    // The start of the entry, 0.5, would parse as a float; the trailing x must make the whole
    // entry invalid.
    EXPECT_EQ(storeOver(data)->GetFloat("music", 1.0f), 1.0f);
}

TEST(StorageSettingsStore, DeleteAllLeavesOtherProgramsEntries) {
    auto data = std::make_shared<SharedTextStorage::Data>();
    data->values["another-game:score"] = "99";
    auto store = storeOver(data);
    store->SetInt("wonCount", 1);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("wonCount"));
    EXPECT_EQ(data->values.count("another-game:score"), 1u);
}

TEST(StorageSettingsStore, ARefusedWriteIsAnErrorLineAndKeepsTheOldValue) {
    auto data = std::make_shared<SharedTextStorage::Data>();
    auto store = storeOver(data);
    store->SetInt("levelReached", 2);
    // Set only after the first write, so that there is an old value to keep.
    data->refuse = true;
    engine::ScopedLogCapture log;
    const engine::WriteResult refused = store->SetInt("levelReached", 5);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("\"levelReached\""), std::string::npos) << refused.error;
    EXPECT_EQ(errorCount(*log), 1u);
    EXPECT_EQ(store->GetInt("levelReached"), 2);
}

// A batch refused at any of its writes (the journal's, the first key's, the last key's) leaves
// every key as it was, and no journal behind.
TEST(StorageSettingsStore, ABatchRefusedAtAnyWriteLeavesEveryKeyAsItWas) {
    // A batch of three keys makes four writes: the journal, then deepWhite, deepBlack and step. So
    // 0 refuses the journal and 3 refuses step, when two new values are already stored and must be
    // undone.
    for (int refused = 0; refused < 4; ++refused) {
        SCOPED_TRACE("writes of the batch before the refused one: " + std::to_string(refused));
        auto data = std::make_shared<SharedTextStorage::Data>();
        auto store = storeOver(data);
        ASSERT_TRUE(store->SetInt("deepWhite", 1).ok);
        // Text before and an int in the batch, so the undo has to bring back the old type too.
        ASSERT_TRUE(store->SetString("deepBlack", "two").ok);  // "step" is not there before the batch
        const auto before = data->values;
        data->refuseWrite = refused;
        const engine::WriteResult r = store->SetInts({{"deepWhite", 5}, {"deepBlack", 6}, {"step", 7}});
        data->refuseWrite = -1;
        EXPECT_FALSE(r.ok);
        // The error names step whichever write was refused, even where an earlier one stopped the
        // batch.
        EXPECT_NE(r.error.find("\"step\""), std::string::npos) << r.error;
        // Comparing the whole map also catches a leftover journal and a "step" entry that did not
        // exist before.
        EXPECT_EQ(data->values, before);
    }
    auto data = std::make_shared<SharedTextStorage::Data>();
    auto store = storeOver(data);
    ASSERT_TRUE(store->SetInts({{"deepWhite", 5}, {"deepBlack", 6}}).ok);
    EXPECT_EQ(store->GetInt("deepWhite"), 5);
    EXPECT_EQ(store->GetInt("deepBlack"), 6);
    // A batch that went through must remove its journal too, or the next store would undo it.
    EXPECT_EQ(data->values.count(std::string(engine::StorageSettingsStore::kJournalKey)), 0u);
}

// A page closed half-way through a batch (or a storage that refused even the undo) leaves the
// journal and some new values: the next page's store puts the old ones back. A journal that is
// not one (edited by hand) is dropped with a warning, and nothing of it is applied.
TEST(StorageSettingsStore, TheNextPageUndoesAHalfStoredBatch) {
    const std::string journalKey(engine::StorageSettingsStore::kJournalKey);
    auto data = std::make_shared<SharedTextStorage::Data>();
    {
        auto page = storeOver(data);
        ASSERT_TRUE(page->SetInt("deepWhite", 1).ok);
        ASSERT_TRUE(page->SetString("deepBlack", "a\nb").ok);  // a line break in an old value
        // The journal and deepWhite's new value are stored; then the storage takes nothing more,
        // so neither deepBlack nor the undo of deepWhite.
        data->refuseFrom = 2;
        const engine::WriteResult r = page->SetInts({{"deepWhite", 5}, {"deepBlack", 6}});
        // Only refuse needs clearing: the countdown has run down to -1 by itself. From here the
        // storage takes writes again, as the next page's undo requires.
        data->refuse = false;
        EXPECT_FALSE(r.ok);
    }
    ASSERT_TRUE(data->values.count(journalKey)) << "the undo was refused: the journal must stay";
    // Stands for the next page. By the time its values are read the journal has been applied:
    // deepWhite, stored as 5, is 1 again.
    auto next = storeOver(data);
    EXPECT_EQ(next->GetInt("deepWhite"), 1);
    EXPECT_EQ(next->GetString("deepBlack"), "a\nb");
    EXPECT_EQ(data->values.count(journalKey), 0u);

    auto edited = std::make_shared<SharedTextStorage::Data>();
    edited->values["checkers3d:deepWhite"] = "i:9";
    // If any of this were applied, deepWhite would turn into 1, so the 9 read below shows that the
    // broken journal was dropped whole.
    edited->values[journalKey] = "checkers3d:deepWhite\n3:i:1";  // cut short
    engine::ScopedLogCapture log;
    auto other = storeOver(edited);
    EXPECT_EQ(other->GetInt("deepWhite"), 9);
    EXPECT_EQ(edited->values.count(journalKey), 0u);
    // Counts lines of every level, so nothing else may be logged beside the warning.
    EXPECT_EQ(log->lines().size(), 1u);
}

}  // namespace
