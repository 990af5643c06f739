#pragma once
// The hint: the best move for the side to move, as the computer would find it (the fast search
// at the game's strength, values seen from the side to move), shown as a glow under the man to
// move and a mark on each square it lands on. It never moves for the player; it goes as soon
// as the position or the side to move changes.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "board/PawnGrid.h"
#include "engine/Component.h"

namespace c3d::ai {
class AI;
}
namespace c3d {
class Board;
}

namespace c3d::comforts {

class PlayMode;

struct HintMove {
    std::vector<Square> squares;  // the man's square, then every landing
    std::vector<int> cells;       // the same as compact-position cells (the tools' move text)
};

// The move the search chooses for `side` on the grid at `depth` plies; none when the side has
// no move. Tie-breaks draw from the shared random generator, as every search of the game does.
[[nodiscard]] std::optional<HintMove> FindHint(ai::AI& ai, const PawnGrid& grid, std::string_view side, int depth);

class Hint final : public engine::Component {
public:
    Board* board = nullptr;                      // set in the scene
    PlayMode* mode = nullptr;                    // set in the scene
    engine::GameObject* fromMark = nullptr;      // set in the scene: shown under the man to move
    engine::GameObject* landingMark = nullptr;   // set in the scene: copied onto every landing

    Hint();
    ~Hint() override;

    // Finds and shows the hint; false (nothing shown) when none can be given now: the game is
    // over, the mode is busy, no person plays the side to move, or that side has no move.
    bool Show();
    void Hide();
    [[nodiscard]] const std::optional<HintMove>& Shown() const { return shown_; }

protected:
    void lateUpdate() override;

private:
    std::unique_ptr<ai::AI> ai_;  // kept between hints: its tables are reused
    std::vector<engine::GameObject*> landings_;
    std::optional<HintMove> shown_;
    PawnGrid shownOn_{};
    std::string shownFor_;
};

}  // namespace c3d::comforts
