#pragma once
// Browser keyboard events into the engine's key names, which are SDL's key names in lower case
// ("a", "1", "escape", "space", "return", "left shift", "up"): the same key reads the same in
// the window and in the page. `code` is KeyboardEvent.code (the key's place, "KeyA",
// "ShiftLeft"), `key` is KeyboardEvent.key (what it types, "a", "Escape"). Letters and digits
// are named by place, so a game key works whatever the keyboard's layout types there.
#include <string>
#include <string_view>

namespace c3d::web {

// Empty for keys the game has no name for (they are not passed on).
[[nodiscard]] std::string EngineKeyName(std::string_view code, std::string_view key);

}  // namespace c3d::web
