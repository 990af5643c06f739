#pragma once
// The mesh a checkers piece is drawn with, by its kind: a queen (object name "WhiteQueen" or
// "BlackQueen") crowned, a man a plain disc. The rules know a piece's kind only by its name.
#include <string_view>

namespace c3d {

inline constexpr const char* kManMesh = "disc";
inline constexpr const char* kQueenMesh = "crowned_disc";

[[nodiscard]] constexpr bool IsQueenName(std::string_view pieceName) {
    return pieceName.find("Queen") != std::string_view::npos;
}

// Compare what this returns by its text, never by its address: the same literal is not one
// object in every translation unit (sanitizer builds keep each copy apart).
[[nodiscard]] constexpr const char* PieceMeshFor(std::string_view pieceName) {
    return IsQueenName(pieceName) ? kQueenMesh : kManMesh;
}

}  // namespace c3d
