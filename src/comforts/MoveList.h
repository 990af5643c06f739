#pragma once
// The move list of a play scene: the game's moves in checkers notation, as a player reads them,
// with the pieces each side has captured, and the game's PDN export.
//
// One line per turn of White and the following turn of Black (White moves first here), each turn
// its moves ("22x15, 27x18" when a kept turn went on with another man). The panel shows the
// latest lines; its button or the M key hide and show it.
#include <span>
#include <string>
#include <vector>

#include "comforts/GameHistory.h"
#include "engine/Component.h"

namespace engine {
class Text;
}

namespace c3d::comforts {

// "1. 22-18  11-15", "2. 18x11  8x15", ... for the moves; a game that began with Black to move
// starts "1. ...  11-15".
[[nodiscard]] std::vector<std::string> MoveListLines(std::span<const HistoryMove> moves);

class MoveListPanel final : public engine::Component {
public:
    static constexpr double kStatusSeconds = 4.0;

    GameHistory* history = nullptr;         // set in the scene
    std::vector<engine::Text*> lines;       // set in the scene: the rows, top to bottom
    engine::Text* captured = nullptr;       // set in the scene: "Captured: White 3, Black 2"
    engine::Text* status = nullptr;         // set in the scene: what the last save did

    // Writes the game as PDN to the data folder and says where (or why not) in the panel.
    void Save();
    void Toggle();

protected:
    void start() override;
    void lateUpdate() override;

private:
    void Refresh();
    bool dirty_ = true;
    double statusUntil_ = -1.0;
};

}  // namespace c3d::comforts
