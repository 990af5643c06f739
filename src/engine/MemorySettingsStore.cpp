/*
 * Two settings stores behind the SettingsStore interface, handed out only through the factory
 * functions at the end. One keeps typed values in a map for as long as the object lives, and its
 * getters and setters funnel through a locked read and write pair. The other wraps a store it
 * owns, passing lookups through and answering each change with a failure that carries a fixed
 * reason. Callers see the same interface either way, so they learn of a refused write only from
 * the WriteResult.
 */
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
    WriteResult SetInt(std::string_view key, int value) override { return write(key, value); }
    WriteResult SetFloat(std::string_view key, float value) override { return write(key, value); }
    WriteResult SetString(std::string_view key, std::string_view value) override {
        return write(key, std::string(value));
    }
    // The lock is held across the whole list, so another thread sees either none or all of a
    // finished batch. Calling write() here instead would lock a mutex this thread already holds.
    // If a key occurs twice, the later value wins.
    WriteResult SetInts(std::initializer_list<IntSetting> values) override {
        std::lock_guard lock(mutex_);
        for (const IntSetting& v : values) values_.insert_or_assign(std::string(v.key), v.value);
        return WriteResult::success();
    }
    // True for a value of whichever type, so a key can exist while a getter of another type still
    // returns its default.
    bool HasKey(std::string_view key) const override {
        std::lock_guard lock(mutex_);
        return values_.find(key) != values_.end();
    }
    WriteResult DeleteKey(std::string_view key) override {
        std::lock_guard lock(mutex_);
        // A missing key is not an error: deleting it changes nothing and reports success.
        if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
        return WriteResult::success();
    }
    WriteResult DeleteAll() override {
        std::lock_guard lock(mutex_);
        values_.clear();
        return WriteResult::success();
    }

private:
    // Gives nothing both for a missing key and for a value of another type, and the getters turn
    // either into the default. Numbers are not converted: after SetInt("a", 3), GetFloat("a",
    // 1.0f) returns 1.0f. The value is copied out while the lock is held, so the result stays
    // valid when another thread then changes the map.
    template <typename T>
    std::optional<T> read(std::string_view key) const {
        std::lock_guard lock(mutex_);
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        if (const T* value = std::get_if<T>(&it->second)) return *value;
        return std::nullopt;  // stored under another type
    }

    WriteResult write(std::string_view key, StoredValue value) {
        std::lock_guard lock(mutex_);
        values_.insert_or_assign(std::string(key), std::move(value));
        return WriteResult::success();
    }

    // Mutable because the const lookups lock it too.
    mutable std::mutex mutex_;
    // The transparent comparator std::less<> lets find take a string_view without building a
    // std::string first.
    std::map<std::string, StoredValue, std::less<>> values_;
};

class ReadOnlySettingsStore final : public SettingsStore {
public:
    // Takes ownership of inner, which must not be null because lookups dereference it unchecked.
    ReadOnlySettingsStore(std::unique_ptr<SettingsStore> inner, std::string why)
        : inner_(std::move(inner)), why_(std::move(why)) {}

    int GetInt(std::string_view key, int defaultValue) const override {
        return inner_->GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return inner_->GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return inner_->GetString(key, defaultValue);
    }
    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    WriteResult SetInt(std::string_view, int) override { return refuse(); }
    WriteResult SetFloat(std::string_view, float) override { return refuse(); }
    WriteResult SetString(std::string_view, std::string_view) override { return refuse(); }
    WriteResult SetInts(std::initializer_list<IntSetting>) override { return refuse(); }
    WriteResult DeleteKey(std::string_view) override { return refuse(); }
    WriteResult DeleteAll() override { return refuse(); }

private:
    [[nodiscard]] WriteResult refuse() const { return WriteResult::failure(why_); }

    std::unique_ptr<SettingsStore> inner_;
    std::string why_;
};

}  // namespace

std::unique_ptr<SettingsStore> makeMemorySettingsStore() {
    return std::make_unique<MemorySettingsStore>();
}

std::unique_ptr<SettingsStore> makeReadOnlySettingsStore(std::unique_ptr<SettingsStore> inner,
                                                         std::string why) {
    return std::make_unique<ReadOnlySettingsStore>(std::move(inner), std::move(why));
}

}  // namespace engine
