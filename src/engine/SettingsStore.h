#pragma once
// The persistent settings store: integer, float and text values by case-sensitive key, with a
// default on read. A value written under one type and read under another gives the default.
// Writes are durable once the call returns successfully (see SqliteSettingsStore).
//
// Every write says whether it was stored. Game code may ignore the answer (a store on disk logs
// its own failures); code whose correctness depends on a value being kept (the trials'
// schedule, scripted writes) must check it.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The outcome of a write: stored, or the reason it was not (one readable sentence that names
// the store's file when there is one).
struct WriteResult {
    bool ok = true;
    std::string error;

    [[nodiscard]] static WriteResult success() { return {true, {}}; }
    [[nodiscard]] static WriteResult failure(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

// One integer of a batch that is written together (SetInts).
struct IntSetting {
    std::string_view key;
    int value = 0;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    [[nodiscard]] virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    [[nodiscard]] virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view key,
                                                std::string_view defaultValue = "") const = 0;
    virtual WriteResult SetInt(std::string_view key, int value) = 0;
    virtual WriteResult SetFloat(std::string_view key, float value) = 0;
    virtual WriteResult SetString(std::string_view key, std::string_view value) = 0;
    // As SetString, and on the disk itself before the call returns, so that the value survives
    // a power cut as well (the game in progress). Costs a disk sync: for values written at most
    // once a move, not for a slider's every step. Stores without a disk of their own write as
    // SetString does.
    virtual WriteResult SetStringSynced(std::string_view key, std::string_view value) {
        return SetString(key, value);
    }
    // Writes every value in one transaction: afterwards either all of them are stored or none
    // is, also when the process is killed in the middle. A failure is only returned, not
    // logged: a caller that writes a batch looks at the answer.
    virtual WriteResult SetInts(std::initializer_list<IntSetting> values) = 0;
    [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
    virtual WriteResult DeleteKey(std::string_view key) = 0;
    virtual WriteResult DeleteAll() = 0;
};

// Keeps values in memory only (tests, tools that must not touch the player's data). Every
// write succeeds.
std::unique_ptr<SettingsStore> makeMemorySettingsStore();

// Reads through to `inner` and refuses every write with `why` (for a run that must not change
// the stored settings, e.g. while another process owns the data folder). Refused writes are
// not logged: whoever made the store read-only says so once.
std::unique_ptr<SettingsStore> makeReadOnlySettingsStore(std::unique_ptr<SettingsStore> inner,
                                                         std::string why);

}  // namespace engine
