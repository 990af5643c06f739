#pragma once
// Cell codes of the compact 35-cell position. 0 is an empty playing square, -1 a padding cell.

namespace c3d::ai {

class Constants {
public:
    static constexpr int WhitePawnNumber = 1;
    static constexpr int WhiteQueenNumber = 2;
    static constexpr int BlackPawnNumber = 3;
    static constexpr int BlackQueenNumber = 4;

    static constexpr int Empty = 0;
    static constexpr int Padding = -1;
};

}  // namespace c3d::ai
