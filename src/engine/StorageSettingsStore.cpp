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
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<float> parseFloat(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);  // "nan", "inf", "-inf" included
    if (end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

std::string formatFloat(float value) {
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

}  // namespace

StorageSettingsStore::StorageSettingsStore(std::unique_ptr<TextStorage> storage) : storage_(std::move(storage)) {}

void StorageSettingsStore::warnUnreadable(std::string_view key) const {
    if (!warned_.insert(std::string(key)).second) return;
    Log::Warning("settings: the stored value of \"" + std::string(key) +
                 "\" is not a setting this game wrote; it reads as the default and is kept as it is");
}

std::optional<std::string> StorageSettingsStore::read(std::string_view key, char type) const {
    const std::optional<std::string> stored = storage_->Get(entryKey(key));
    if (!stored) return std::nullopt;
    if (stored->size() < 2 || (*stored)[1] != ':' || ((*stored)[0] != 'i' && (*stored)[0] != 'f' && (*stored)[0] != 's')) {
        warnUnreadable(key);
        return std::nullopt;
    }
    if ((*stored)[0] != type) return std::nullopt;  // written under another type
    return stored->substr(2);
}

void StorageSettingsStore::write(std::string_view key, char type, std::string_view text) {
    std::string value;
    value.reserve(text.size() + 2);
    value += type;
    value += ':';
    value += text;
    if (!storage_->Set(entryKey(key), value))
        Log::Error("settings: the browser's storage refused to save \"" + std::string(key) + "\"");
}

int StorageSettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto text = read(key, 'i');
    if (!text) return defaultValue;
    const auto v = parseInt(*text);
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

void StorageSettingsStore::SetInt(std::string_view key, int value) { write(key, 'i', std::to_string(value)); }

void StorageSettingsStore::SetFloat(std::string_view key, float value) { write(key, 'f', formatFloat(value)); }

void StorageSettingsStore::SetString(std::string_view key, std::string_view value) { write(key, 's', value); }

bool StorageSettingsStore::HasKey(std::string_view key) const { return storage_->Get(entryKey(key)).has_value(); }

void StorageSettingsStore::DeleteKey(std::string_view key) { storage_->Remove(entryKey(key)); }

void StorageSettingsStore::DeleteAll() {
    for (const std::string& k : storage_->Keys())
        if (k.rfind(kKeyPrefix, 0) == 0) storage_->Remove(k);
}

std::unique_ptr<TextStorage> makeMemoryTextStorage() { return std::make_unique<MemoryTextStorage>(); }

}  // namespace engine
