#pragma once
// The static evaluation's constants and its class-wide viewing side.
//
// A man is worth 1 + 0.35 x edge weight of its cell + 0.1 x advancement step; queens count
// nothing. Each side's men are summed in rising cell order with a 32-bit rounding after every
// addition; the order is part of the result, because the search compares values exactly.
#include <array>
#include <string>

namespace c3d::ai {

class Evaluation {
public:
    // The viewing side of every evaluation: "White" sees from White's side, any other text
    // (including the empty text it holds until first set) from Black's. The computer-versus-
    // computer trials controller writes it (keeping it equal to the side being searched); the
    // game against the computer leaves it alone, so there the computer (Black) views. It must
    // not change during a search. Tools set it from their command line.
    static inline std::string s_viewer;

    [[nodiscard]] static bool ViewerIsWhite() { return s_viewer == "White"; }

    static constexpr float kEdgeFactor = 0.35f;
    static constexpr float kAdvanceFactor = 0.1f;

    // 1.0 on the border, 0.5 one step in, 0.25 further in; padding cells hold 0.25.
    static constexpr std::array<float, 35> kEdgeWeights = {
        1.0f,  1.0f, 1.0f,  1.0f,  1.0f, 0.5f, 0.5f,  0.5f,                  // 0-7
        0.25f, 0.5f, 0.25f, 0.25f, 1.0f, 1.0f, 0.25f, 0.25f, 0.5f,           // 8-16
        0.25f, 0.5f, 0.25f, 0.25f, 1.0f, 1.0f, 0.25f, 0.25f, 0.5f,           // 17-25
        0.25f, 0.5f, 0.5f,  0.5f,  1.0f, 1.0f, 1.0f,  1.0f,  1.0f};          // 26-34

    // The advancement step of a man (code 1 or 3) on a cell: how near it is to the row on which
    // it would be crowned. 0 for any other code.
    [[nodiscard]] static float AdvanceStep(int code, int cell);
};

}  // namespace c3d::ai
