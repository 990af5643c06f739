#pragma once
// The draw rule of the games on one device: fifteen moves by each side in a row without a
// capture end the game as a draw. A move is one executed step or jump; a capture (any jump of
// a chain) starts the count again. The controllers record every move they make; the count is
// plain data so that taking a move back can restore it.
namespace c3d {

class QuietMoves {
public:
    static constexpr int kMovesEachSide = 15;

    void Record(bool captured) { count_ = captured ? 0 : count_ + 1; }
    [[nodiscard]] bool DrawReached() const { return count_ >= 2 * kMovesEachSide; }
    // Moves made since the last capture, both sides counted.
    [[nodiscard]] int count() const { return count_; }
    void Restore(int count) { count_ = count < 0 ? 0 : count; }

private:
    int count_ = 0;
};

}  // namespace c3d
