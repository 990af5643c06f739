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

private:
    std::map<int, SceneEntry> entries_;
};

}  // namespace engine
