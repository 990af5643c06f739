/*
 * Groups the played moves into numbered lines and shows the latest in a panel's rows. A change in
 * the history only sets a flag, and lateUpdate rebuilds the rows, so several changes before it
 * cost one rebuild. The flag starts set, which fills the panel the first time.
 */
#include "comforts/MoveList.h"

#include "board/Board.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"

namespace c3d::comforts {

std::vector<std::string> MoveListLines(std::span<const HistoryMove> moves) {
    // Turns: runs of moves by one side.
    struct Turn {
        ai::Side side;
        std::string text;
    };
    std::vector<Turn> turns;
    for (const HistoryMove& m : moves) {
        if (!turns.empty() && turns.back().side == m.side) {
            turns.back().text += ", " + FormatMove(m.move);
        } else {
            turns.push_back({m.side, FormatMove(m.move)});
        }
    }
    std::vector<std::string> out;
    std::size_t i = 0;
    int number = 1;
    while (i < turns.size()) {
        std::string line = std::to_string(number++) + ". ";
        if (turns[i].side == ai::Side::White) {
            line += turns[i++].text;
        } else {
            line += "...";
        }
        if (i < turns.size() && turns[i].side == ai::Side::Black) line += "  " + turns[i++].text;
        out.push_back(line);
    }
    return out;
}

void MoveListPanel::start() {
    if (history) history->onChanged.push_back([this] { dirty_ = true; });
}

void MoveListPanel::Toggle() { gameObject().SetActive(!gameObject().activeSelf()); }

void MoveListPanel::Save() {
    if (!history) return;
    const std::optional<std::string> name = history->ExportPdn();
    if (status) {
        // With no slash, rfind gives npos and adding 1 wraps to 0, which keeps the whole name.
        const std::string file = name ? name->substr(name->rfind('/') + 1) : std::string();
        status->text = name ? "Saved " + file : "The game could not be saved";
        statusUntil_ = engine().time().time + kStatusSeconds;
    }
}

void MoveListPanel::lateUpdate() {
    if (dirty_) Refresh();
    // A negative time means no message is waiting to be cleared.
    if (status && statusUntil_ >= 0.0 && engine().time().time > statusUntil_) {
        status->text.clear();
        statusUntil_ = -1.0;
    }
    if (captured && history && history->board) {
        const Board& board = *history->board;
        captured->text = "Captured: White " + std::to_string(board.whiteScore) + ", Black " +
                         std::to_string(board.blackScore);
    }
}

void MoveListPanel::Refresh() {
    dirty_ = false;
    if (!history) return;
    const auto& moves = history->Moves();
    // Only the first Played() entries are listed, not all that the history holds.
    const std::vector<std::string> all = MoveListLines(std::span(moves.data(), history->Played()));
    // The latest lines fill the rows; the first row says how many went before.
    const std::size_t rows = lines.size();
    // Ten lines in eight rows start at index 2. The test keeps the unsigned subtraction from
    // wrapping when the lines are fewer.
    std::size_t first = all.size() > rows ? all.size() - rows : 0;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t at = first + r;
        if (lines[r]) lines[r]->text = at < all.size() ? all[at] : std::string();
    }
    if (all.empty() && rows > 0 && lines[0]) lines[0]->text = "No moves yet";
}

}  // namespace c3d::comforts
