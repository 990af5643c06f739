#pragma once
// The two sides as the search sees them. Texts come from the game ("White"/"Black"); any text
// other than "White" selects Black, as the computer's rules read a side.
#include <cstdint>
#include <string_view>

namespace c3d::ai {

enum class Side : std::uint8_t { White = 0, Black = 1 };

[[nodiscard]] constexpr Side SideFromText(std::string_view text) {
    return text == "White" ? Side::White : Side::Black;
}
[[nodiscard]] constexpr std::string_view SideText(Side side) {
    return side == Side::White ? "White" : "Black";
}
[[nodiscard]] constexpr Side Other(Side side) {
    return side == Side::White ? Side::Black : Side::White;
}

}  // namespace c3d::ai
