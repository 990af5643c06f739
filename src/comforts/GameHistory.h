#pragma once
// The moves of the game in a play scene: the move list, undo and redo, the journal that lets a
// game resume after a quit or a crash, and the PDN export.
//
// Moves are recorded as the board carries them out (Board::onStepExecuted) and settled at the
// end of the frame, after the controller has decided whose turn it is; the position then is
// kept (comforts/BoardState.h). One man's run of jumps in a kept turn is one move
// ("15x22x29"); a kept turn that goes on with another man is a move of its own.
//
// Undo goes back to the start of the latest turn of a side a person plays (PlayMode): against
// the computer that takes back the computer's reply and the person's move together; in the game
// for two, the last turn. A whole continued capture goes at once. Redo goes forward the same
// way; a new move drops what could be redone. Neither is available once the game has ended or
// while the mode is busy (a move animating, the computer's turn).
//
// The journal (comforts/Journal.h) is rewritten after every settled move, undo and redo, and
// cleared when the game ends. A scene loaded to resume a journal (PendingResume) starts from
// the journal's last position, with its names and strength, and can be taken back from there.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "comforts/BoardState.h"
#include "comforts/Fen.h"
#include "comforts/Journal.h"
#include "comforts/MoveNotation.h"
#include "engine/Component.h"

namespace c3d {
class Board;
}  // namespace c3d

namespace c3d::comforts {

class PlayMode;

struct HistoryMove {
    ai::Side side = ai::Side::White;
    MoveText move;
    friend bool operator==(const HistoryMove&, const HistoryMove&) = default;
};

class GameHistory final : public engine::Component {
public:
    Board* board = nullptr;    // set in the scene
    PlayMode* mode = nullptr;  // set in the scene: the mode controller
    PieceMaker makePiece;      // set in the scene: the scene builder's piece maker
    std::string event;         // set in the scene: what the PDN export calls the game
    bool blackIsComputer = false;  // set in the scene: the export names Black "Computer (Hard)"

    // Every move recorded (those taken back included, while they can be redone) and how many of
    // them are played on the board now.
    [[nodiscard]] const std::vector<HistoryMove>& Moves() const { return moves_; }
    [[nodiscard]] std::size_t Played() const { return current_; }
    // The position the game started from.
    [[nodiscard]] BoardSetup Start() const;

    [[nodiscard]] bool CanUndo() const;
    [[nodiscard]] bool CanRedo() const;
    bool Undo();  // false (and nothing changes) when not available
    bool Redo();

    // The played moves as a PDN text, with the players' names and the result so far.
    [[nodiscard]] std::string PdnText() const;
    // Writes PdnText to a new file in the data folder ("games/checkers-DATE-TIME.pdn"); returns
    // its name inside the data folder, or none (with a log line saying why).
    std::optional<std::string> ExportPdn();

    // Run after every change of the move list (a move, undo, redo, resume).
    std::vector<std::function<void()>> onChanged;

protected:
    void start() override;
    void lateUpdate() override;

private:
    void Settle();
    void Restore(std::size_t index);
    void Resume(const LoadedJournal& loaded);
    [[nodiscard]] bool IsTurnStart(std::size_t index) const;
    [[nodiscard]] std::optional<std::size_t> UndoTarget() const;
    [[nodiscard]] std::optional<std::size_t> RedoTarget() const;
    [[nodiscard]] bool Available() const;
    [[nodiscard]] Journal MakeJournal() const;
    void Changed();

    std::vector<HistoryMove> moves_;
    // states_[i]: the position before moves_[i] (the last one: after the last move); none where
    // no position was kept (between two moves settled in one frame).
    std::vector<std::optional<BoardState>> states_;
    std::size_t current_ = 0;
    struct PendingStep {
        ai::Side side;
        int from;  // square numbers
        int to;
        bool captured;
    };
    std::vector<PendingStep> pending_;
    bool ended_ = false;
};

}  // namespace c3d::comforts
