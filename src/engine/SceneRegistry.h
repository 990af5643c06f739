#pragma once
// Maps scene slots to scene builders. A builder fills an emptied Scene with the slot's objects;
// the engine runs it at the end of the frame in which the load was asked for.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class Engine;
class Scene;

struct SceneEntry {
    std::string name;
    std::function<void(Scene&)> build;
};

class SceneRegistry {
public:
    void Register(int slot, std::string name, std::function<void(Scene&)> build);
    [[nodiscard]] const SceneEntry* Get(int slot) const;
    [[nodiscard]] std::optional<int> SlotOf(std::string_view name) const;
    [[nodiscard]] const std::map<int, SceneEntry>& entries() const { return entries_; }

    // A slot whose scene this build cannot have (online play in a browser), with the reason in a
    // few words a menu can show ("not in the browser"). Removes the slot's scene if one was
    // registered; Get then finds none.
    void SetUnavailable(int slot, std::string reason);
    // The reason given for the slot, or null when none was.
    [[nodiscard]] const std::string* UnavailableReason(int slot) const;

private:
    std::map<int, SceneEntry> entries_;
    std::map<int, std::string> unavailable_;
};

}  // namespace engine
