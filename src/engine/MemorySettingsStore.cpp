#include <map>
#include <mutex>
#include <variant>

#include "engine/SettingsStore.h"

namespace engine {
namespace {

// Each key holds exactly one typed value; writing under another type replaces it.
using StoredValue = std::variant<int, float, std::string>;

class MemorySettingsStore final : public SettingsStore {
public:
    int GetInt(std::string_view key, int defaultValue) const override {
        return read<int>(key).value_or(defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return read<float>(key).value_or(defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return read<std::string>(key).value_or(std::string(defaultValue));
    }
    void SetInt(std::string_view key, int value) override { write(key, value); }
    void SetFloat(std::string_view key, float value) override { write(key, value); }
    void SetString(std::string_view key, std::string_view value) override {
        write(key, std::string(value));
    }
    bool HasKey(std::string_view key) const override {
        std::lock_guard lock(mutex_);
        return values_.find(key) != values_.end();
    }
    void DeleteKey(std::string_view key) override {
        std::lock_guard lock(mutex_);
        if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    }
    void DeleteAll() override {
        std::lock_guard lock(mutex_);
        values_.clear();
    }

private:
    template <typename T>
    std::optional<T> read(std::string_view key) const {
        std::lock_guard lock(mutex_);
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        if (const T* value = std::get_if<T>(&it->second)) return *value;
        return std::nullopt;  // stored under another type
    }

    void write(std::string_view key, StoredValue value) {
        std::lock_guard lock(mutex_);
        values_.insert_or_assign(std::string(key), std::move(value));
    }

    mutable std::mutex mutex_;
    std::map<std::string, StoredValue, std::less<>> values_;
};

}  // namespace

std::unique_ptr<SettingsStore> makeMemorySettingsStore() {
    return std::make_unique<MemorySettingsStore>();
}

}  // namespace engine
