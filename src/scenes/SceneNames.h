#pragma once
// Scene names as a person types them (command lines, scripts): a slot number, a registered
// name in any letter case ("ai", "Local", "aivsai"), or one of the short names below.
#include <optional>
#include <string_view>

namespace engine {
class SceneRegistry;
}

namespace c3d::scenes {

struct SceneAlias {
    std::string_view alias;
    int slot;
};

// Short names for scenes whose registered name is hard to guess.
extern const SceneAlias kSceneAliases[5];

// The slot that `text` names among the registered scenes, or none.
[[nodiscard]] std::optional<int> FindSceneSlot(const engine::SceneRegistry& registry, std::string_view text);

}  // namespace c3d::scenes
