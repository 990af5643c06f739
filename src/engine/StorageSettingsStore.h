#pragma once
// The settings store over a text key-value storage: a browser's localStorage in the web build
// (web/BrowserStorage.h), a map in tests. Same keys and semantics as every SettingsStore.
//
// Each setting is one storage entry: the key is kKeyPrefix + the setting's key, and the value
// names its type, "i:42", "f:0.1", "s:Anna", so that a value read under another type gives the
// default as it does everywhere. The storage is outside input (a person can edit it in the
// browser's tools): a value that does not parse reads as the default, with one warning line per
// key, and is left as it is (nothing is thrown away). DeleteAll removes only this store's
// entries; other entries of the storage (another program on the same web site) stay.
//
// A write is kept once the call returns when the storage's set does (localStorage writes are
// synchronous). A batch (SetInts) first writes what its keys held as one journal entry
// (kJournalKey), then its values, then removes the journal. A page closed half-way leaves the
// journal, and the next store opened over the storage puts those keys back: of a batch either
// all is stored or none.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SettingsStore.h"

namespace engine {

// A string-to-string storage. Set reports false when the storage refused the value (full,
// switched off by the browser).
class TextStorage {
public:
    virtual ~TextStorage() = default;
    [[nodiscard]] virtual std::optional<std::string> Get(const std::string& key) const = 0;
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    virtual void Remove(const std::string& key) = 0;
    [[nodiscard]] virtual std::vector<std::string> Keys() const = 0;
};

class StorageSettingsStore final : public SettingsStore {
public:
    static constexpr std::string_view kKeyPrefix = "checkers3d:";
    // Outside the settings' prefix, so that no setting can be named like it.
    static constexpr std::string_view kJournalKey = "checkers3d~batch";

    explicit StorageSettingsStore(std::unique_ptr<TextStorage> storage);

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    [[nodiscard]] std::string GetString(std::string_view key,
                                        std::string_view defaultValue = "") const override;
    // A write the storage refuses is logged as an error line and returned; the value is then
    // not stored.
    WriteResult SetInt(std::string_view key, int value) override;
    WriteResult SetFloat(std::string_view key, float value) override;
    WriteResult SetString(std::string_view key, std::string_view value) override;
    // All or nothing, also across a page closed half-way (the journal above); a refusal is
    // returned, not logged, and leaves every key as it was.
    WriteResult SetInts(std::initializer_list<IntSetting> values) override;
    [[nodiscard]] bool HasKey(std::string_view key) const override;
    WriteResult DeleteKey(std::string_view key) override;
    WriteResult DeleteAll() override;

    [[nodiscard]] TextStorage& storage() { return *storage_; }

private:
    // The stored text after the type's "x:" tag, or nothing when absent or of another type.
    [[nodiscard]] std::optional<std::string> read(std::string_view key, char type) const;
    WriteResult write(std::string_view key, char type, std::string_view text);
    // Puts back the keys of a batch that did not finish (the journal), then removes it; false
    // when the storage refused to put one back (the journal stays for the next try).
    bool undoJournal();
    void warnUnreadable(std::string_view key) const;

    std::unique_ptr<TextStorage> storage_;
    mutable std::set<std::string, std::less<>> warned_;
};

// A TextStorage in memory (tests; a browser without storage).
[[nodiscard]] std::unique_ptr<TextStorage> makeMemoryTextStorage();

}  // namespace engine
