/*
 * Backs the engine's text storage with the browser's localStorage through small JavaScript
 * functions that catch the browser's refusals. OpenBrowserStorage probes first and picks between
 * LocalStorage and a memory storage. Strings coming back are written into the C++ heap with
 * _malloc and pass through adopt, which copies and frees them, so a returned pointer must go
 * through adopt exactly once.
 */
#include "web/BrowserStorage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace c3d::web {

namespace {

// Each call can throw in the browser (storage switched off, quota): the answers say so instead.
EM_JS(int, c3d_storage_available, (), {
    try {
        // A write is tried, not just a look at the object, since a browser can expose localStorage
        // yet refuse to store.
        const probe = "checkers3d:__probe";
        localStorage.setItem(probe, "1");
        localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// A null pointer means no such key or a refused read; an empty stored value comes back as a
// one-byte string, so the two stay apart.
EM_JS(char*, c3d_storage_get, (const char* key), {
    let v = null;
    try { v = localStorage.getItem(UTF8ToString(key)); } catch (e) { v = null; }
    if (v === null) return 0;
    const n = lengthBytesUTF8(v) + 1;
    const p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});

EM_JS(int, c3d_storage_set, (const char* key, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, c3d_storage_remove, (const char* key), {
    try { localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});

// The key list crosses as one JSON text, which keeps keys holding commas or line breaks whole.
EM_JS(char*, c3d_storage_keys, (), {
    const keys = [];
    try {
        for (let i = 0; i < localStorage.length; ++i) keys.push(localStorage.key(i));
    } catch (e) {}
    const text = JSON.stringify(keys);
    const n = lengthBytesUTF8(text) + 1;
    const p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});

// Takes a string the JavaScript side allocated.
std::optional<std::string> adopt(char* p) {
    if (!p) return std::nullopt;
    std::string s(p);
    std::free(p);
    return s;
}

class LocalStorage final : public engine::TextStorage {
public:
    std::optional<std::string> Get(const std::string& key) const override {
        return adopt(c3d_storage_get(key.c_str()));
    }
    bool Set(const std::string& key, const std::string& value) override {
        return c3d_storage_set(key.c_str(), value.c_str()) != 0;
    }
    void Remove(const std::string& key) override { c3d_storage_remove(key.c_str()); }
    std::vector<std::string> Keys() const override {
        const auto text = adopt(c3d_storage_keys());
        // With exceptions off, bad text parses to a discarded value, which is not an array and so
        // yields no keys.
        const auto parsed = nlohmann::json::parse(text.value_or("[]"), nullptr, false);
        std::vector<std::string> keys;
        if (parsed.is_array())
            for (const auto& k : parsed)
                if (k.is_string()) keys.push_back(k.get<std::string>());
        return keys;
    }
};

}  // namespace

std::unique_ptr<engine::TextStorage> OpenBrowserStorage() {
    if (c3d_storage_available()) return std::make_unique<LocalStorage>();
    engine::Log::Warning("settings: this browser does not let the page keep data; settings last until it closes");
    return engine::makeMemoryTextStorage();
}

}  // namespace c3d::web
