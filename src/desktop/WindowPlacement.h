#pragma once
// Where the game's window was when it was last closed: its size and its top-left corner on the
// desktop, kept in the settings store so that the next run opens the window there. Values read
// back are checked (a damaged or hand-edited store opens a sound window, not a 3-pixel one); a
// position that no display shows any more is dropped when the window opens (GlWindow).
#include <optional>

#include <glm/glm.hpp>

namespace engine {
class SettingsStore;
}

namespace c3d::desktop {

inline constexpr const char* kKeyWindowWidth = "windowWidth";
inline constexpr const char* kKeyWindowHeight = "windowHeight";
inline constexpr const char* kKeyWindowX = "windowX";
inline constexpr const char* kKeyWindowY = "windowY";
inline constexpr int kMinWindowSide = 320;
inline constexpr int kMaxWindowSide = 16384;

struct WindowPlacement {
    glm::ivec2 size{1280, 720};
    std::optional<glm::ivec2> position;  // unset: centred
};

// None when no sound size was stored; the position only when both coordinates were.
[[nodiscard]] std::optional<WindowPlacement> LoadWindowPlacement(const engine::SettingsStore& store);
void SaveWindowPlacement(engine::SettingsStore& store, const WindowPlacement& placement);

}  // namespace c3d::desktop
