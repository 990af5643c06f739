/*
 * Turns typed settings into tagged text entries and back, on top of a TextStorage the store owns.
 * The getters go through read(), which checks the tag, and the numeric ones then parse the rest;
 * the single-value setters format their value and go through write(), which logs a refusal.
 * SetInts bypasses write() and keeps a journal, which the constructor undoes before any getter can
 * run. No value is cached, so each call sees what the storage holds at that moment.
 */
#include "engine/StorageSettingsStore.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/Log.h"

namespace engine {

namespace {

std::string entryKey(std::string_view key) { return std::string(StorageSettingsStore::kKeyPrefix) + std::string(key); }

// Whole text must be a number: "12abc", "" and out-of-range values do not parse.
std::optional<int> parseInt(const std::string& text) {
    // strtoll skips leading white space, so " 5" is turned away here; the end check below catches
    // trailing text and an embedded null character.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    // strtoll sets errno on overflow but does not clear it, so a leftover value would reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

// Unlike parseInt, this does not look at errno: "1e999" reads as infinity, and a subnormal that
// strtof may flag as a range error still reads back.
std::optional<float> parseFloat(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);  // "nan", "inf", "-inf" included
    if (end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

std::string formatFloat(float value) {
    // The printed form of a NaN can vary with its sign and the library, so one fixed spelling is
    // stored.
    if (std::isnan(value)) return "nan";
    char buffer[32];
    // Nine significant digits give back the same float.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

class MemoryTextStorage final : public TextStorage {
public:
    std::optional<std::string> Get(const std::string& key) const override {
        const auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    bool Set(const std::string& key, const std::string& value) override {
        values_[key] = value;
        return true;
    }
    void Remove(const std::string& key) override { values_.erase(key); }
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        for (const auto& [k, v] : values_) keys.push_back(k);
        return keys;
    }

private:
    std::map<std::string, std::string> values_;
};

// The journal of a batch: per key, its entry key and a line break, then "-" when the entry
// was absent, or the old entry's length, ':' and the entry itself; then a line break.
using Journal = std::vector<std::pair<std::string, std::optional<std::string>>>;

// An old entry "i:42" under "checkers3d:a" gives the lines "checkers3d:a" and "4:i:42". The length
// lets the old entry itself hold line breaks and colons.
std::string journalText(const Journal& entries) {
    std::string text;
    for (const auto& [key, old] : entries)
        text += key + "\n" + (old ? std::to_string(old->size()) + ":" + *old : "-") + "\n";
    return text;
}

// One malformed record rejects the whole text, so undoJournal() never acts on a partial list.
// Empty text gives an empty journal, which is what SetInts writes for no values.
std::optional<Journal> parseJournal(const std::string& text) {
    Journal entries;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t keyEnd = text.find('\n', at);
        if (keyEnd == std::string::npos) return std::nullopt;
        std::string key = text.substr(at, keyEnd - at);
        at = keyEnd + 1;
        if (text.compare(at, 2, "-\n") == 0) {
            entries.emplace_back(std::move(key), std::nullopt);
            at += 2;
            continue;
        }
        const std::size_t colon = text.find(':', at);
        // At most nine digits keep the length within 999999999, which fits a 32-bit size_t.
        if (colon == std::string::npos || colon == at || colon - at > 9) return std::nullopt;
        std::size_t length = 0;
        for (std::size_t i = at; i < colon; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
            length = length * 10 + static_cast<std::size_t>(text[i] - '0');
        }
        // The closing line break must stand exactly where the length says. With "4:i:42" at the
        // start of the text, the colon is at 1, index 6 is checked and the next record starts at
        // 7.
        if (colon + 1 + length >= text.size() || text[colon + 1 + length] != '\n') return std::nullopt;
        entries.emplace_back(std::move(key), text.substr(colon + 1, length));
        at = colon + 2 + length;
    }
    return entries;
}

std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

}  // namespace

StorageSettingsStore::StorageSettingsStore(std::unique_ptr<TextStorage> storage) : storage_(std::move(storage)) {
    (void)undoJournal();
}

bool StorageSettingsStore::undoJournal() {
    const std::string journalKey(kJournalKey);
    const std::optional<std::string> text = storage_->Get(journalKey);
    if (!text) return true;
    const std::optional<Journal> journal = parseJournal(*text);
    if (!journal) {
        // Not a journal this store wrote (edited by hand): putting back a part of it could do harm.
        Log::Warning("settings: an unfinished batch of settings in the browser's storage is unreadable; it is dropped");
        storage_->Remove(journalKey);
        return true;
    }
    for (const auto& [key, old] : *journal) {
        if (key.rfind(kKeyPrefix, 0) != 0) continue;  // only this store's entries
        if (!old) storage_->Remove(key);
        else if (!storage_->Set(key, *old)) {
            Log::Error("settings: an unfinished batch of settings could not be undone (" + key + "); the next start tries again");
            return false;
        }
    }
    // Removed last: records hold old contents, not changes, so an undo cut short can run again
    // from the first record.
    storage_->Remove(journalKey);
    return true;
}

void StorageSettingsStore::warnUnreadable(std::string_view key) const {
    // warned_ is never cleared, so a key stays silent after its first warning for the life of the
    // store.
    if (!warned_.insert(std::string(key)).second) return;
    Log::Warning("settings: the stored value of \"" + std::string(key) +
                 "\" is not a setting this game wrote; it reads as the default and is kept as it is");
}

std::optional<std::string> StorageSettingsStore::read(std::string_view key, char type) const {
    const std::optional<std::string> stored = storage_->Get(entryKey(key));
    if (!stored) return std::nullopt;
    // An unknown tag warns, while a known tag of another type is an ordinary miss below. Two
    // characters are enough: "s:" is a stored empty string.
    if (stored->size() < 2 || (*stored)[1] != ':' || ((*stored)[0] != 'i' && (*stored)[0] != 'f' && (*stored)[0] != 's')) {
        warnUnreadable(key);
        return std::nullopt;
    }
    if ((*stored)[0] != type) return std::nullopt;  // written under another type
    return stored->substr(2);
}

WriteResult StorageSettingsStore::write(std::string_view key, char type, std::string_view text) {
    std::string value;
    value.reserve(text.size() + 2);
    value += type;
    value += ':';
    value += text;
    if (storage_->Set(entryKey(key), value)) return WriteResult::success();
    const std::string why = "the browser's storage refused to save " + quoted(key);
    Log::Error("settings: " + why);
    return WriteResult::failure(why);
}

int StorageSettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto text = read(key, 'i');
    if (!text) return defaultValue;
    const auto v = parseInt(*text);
    // The tag was right but the number was not, as in "i:12abc", which read() cannot notice.
    if (!v) warnUnreadable(key);
    return v.value_or(defaultValue);
}

float StorageSettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto text = read(key, 'f');
    if (!text) return defaultValue;
    const auto v = parseFloat(*text);
    if (!v) warnUnreadable(key);
    return v.value_or(defaultValue);
}

std::string StorageSettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return read(key, 's').value_or(std::string(defaultValue));
}

WriteResult StorageSettingsStore::SetInt(std::string_view key, int value) { return write(key, 'i', std::to_string(value)); }

WriteResult StorageSettingsStore::SetFloat(std::string_view key, float value) { return write(key, 'f', formatFloat(value)); }

WriteResult StorageSettingsStore::SetString(std::string_view key, std::string_view value) { return write(key, 's', value); }

WriteResult StorageSettingsStore::SetInts(std::initializer_list<IntSetting> values) {
    std::string keys;
    for (const IntSetting& v : values) keys += (keys.empty() ? "" : ", ") + quoted(v.key);
    const WriteResult refused = WriteResult::failure("the browser's storage refused to save " + keys);
    Journal before;
    // The raw entry is taken, not the parsed setting, so one of another type or an unreadable one
    // is put back unchanged. All reads come before the first write, so a key listed twice records
    // the same old content twice.
    for (const IntSetting& v : values) before.emplace_back(entryKey(v.key), storage_->Get(entryKey(v.key)));
    // Must come before the first value is written; when it is refused, no setting has changed and
    // there is nothing to undo.
    if (!storage_->Set(std::string(kJournalKey), journalText(before))) return refused;
    for (const IntSetting& v : values)
        if (!storage_->Set(entryKey(v.key), "i:" + std::to_string(v.value))) {
            (void)undoJournal();  // when even that is refused, the next page's store undoes it
            return refused;
        }
    // This removal completes the batch: until it happens, a newly opened store would put the old
    // values back.
    storage_->Remove(std::string(kJournalKey));
    return WriteResult::success();
}

// True also for an entry of another type or an unreadable one, where the getter gives its default.
bool StorageSettingsStore::HasKey(std::string_view key) const { return storage_->Get(entryKey(key)).has_value(); }

WriteResult StorageSettingsStore::DeleteKey(std::string_view key) {
    storage_->Remove(entryKey(key));
    return WriteResult::success();
}

WriteResult StorageSettingsStore::DeleteAll() {
    // Keys() returns its own vector, so removing inside the loop does not disturb it. The journal
    // key has '~' where the prefix has ':', so it is not matched.
    for (const std::string& k : storage_->Keys())
        if (k.rfind(kKeyPrefix, 0) == 0) storage_->Remove(k);
    return WriteResult::success();
}

std::unique_ptr<TextStorage> makeMemoryTextStorage() { return std::make_unique<MemoryTextStorage>(); }

}  // namespace engine
