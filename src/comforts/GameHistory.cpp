/*
 * Records the moves of a game and moves back and forth through its kept positions. Board steps
 * collect in pending_ during a frame; lateUpdate passes them to Settle, which joins them into
 * moves and captures the resulting position. states_ holds one entry more than moves_, and
 * current_ says how many moves are on the board, so undo and redo only pick an index and restore
 * it. Every such change ends in Changed, which updates the journal first and then tells the
 * listeners.
 */
#include "comforts/GameHistory.h"

#include <ctime>

#include "board/Board.h"
#include "comforts/PdnWriter.h"
#include "comforts/PlayMode.h"
#include "comforts/SquareNumbers.h"
#include "comforts/Strength.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Ui.h"

namespace c3d::comforts {

namespace {

// A square without a number is recorded as 0, which is no valid square number.
int NumberOf(Square s) { return NumberOfSquare(s.column, s.row).value_or(0); }

std::string Label(const engine::Text* text, std::string_view fallback) {
    return text && !text->text.empty() ? text->text : std::string(fallback);
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm out{};
    localtime_r(&now, &out);
    return out;
}

}  // namespace

void GameHistory::start() {
    if (!board || !mode) {
        engine::Log::Error("GameHistory: no board or mode controller set in the scene");
        return;
    }
    // The starting position must be captured before Resume runs, since Resume compares the
    // journal's start with it.
    states_ = {CaptureBoardState(*board)};
    // The listener holds `this`, so the component must live as long as the board may call it. It
    // only queues the step; the position is not read until the end of the frame.
    board->onStepExecuted.push_back([this](const ExecutedStep& step) {
        const ai::Side side = step.pieceName.rfind("White", 0) == 0 ? ai::Side::White : ai::Side::Black;
        pending_.push_back({side, NumberOf(step.from), NumberOf(step.to), step.captured});
    });
    if (std::optional<LoadedJournal> resume = TakePendingResume(engine().activeSceneSlot())) Resume(*resume);
}

void GameHistory::lateUpdate() {
    if (!board || !mode) return;
    if (!pending_.empty()) {
        Settle();
    } else if (moves_.empty()) {
        // Nothing played yet: whatever the first frames set up (the side to move, a position of
        // the scene's own) is the start.
        states_[0] = CaptureBoardState(*board);
    }
    // This also covers a game that ends in a frame with no new step, where Settle does not run.
    // The flag limits the clearing to once.
    if (board->GameOver() && !ended_) {
        ended_ = true;
        ClearJournal(engine().settings());  // a finished game is not continued
    }
}

void GameHistory::Settle() {
    if (current_ < moves_.size()) {  // a new move after taking some back: no redo any more
        moves_.resize(current_);
        states_.resize(current_ + 1);
    }
    for (const PendingStep& step : pending_) {
        // A step extends the last move when the same side captures again from the square where
        // that move ended. Thus 15x22 followed by 22x29 becomes 15x22x29, while a jump by another
        // man starts a new entry.
        const bool continuesChain = !moves_.empty() && moves_.back().side == step.side && moves_.back().move.capture &&
                                    step.captured && moves_.back().move.squares.back() == step.from;
        if (continuesChain) {
            moves_.back().move.squares.push_back(step.to);
            // The kept position shows the middle of the chain. It is dropped so that it cannot
            // remain as the end of this move if another move follows in the same frame.
            states_.back().reset();
        } else {
            moves_.push_back({step.side, MoveText{{step.from, step.to}, step.captured}});
            states_.emplace_back();
        }
    }
    pending_.clear();
    current_ = moves_.size();
    // Only the position after the last step can be seen now, so earlier moves settled in this
    // frame keep an empty state and cannot be restored to.
    states_.back() = CaptureBoardState(*board);
    Changed();
}

BoardSetup GameHistory::Start() const {
    if (states_.empty() || !states_[0]) return StartSetup(ai::Side::White);
    const TurnState start = TurnStateOf(*states_[0]);
    return {start.cells, start.toMove};
}

bool GameHistory::IsTurnStart(std::size_t index) const {
    if (index >= states_.size() || !states_[index]) return false;
    const std::string& side = states_[index]->sideToMove;
    if (!mode->PersonPlays(side)) return false;
    // In a kept turn the previous move belongs to the same side, so a position in the middle of a
    // turn is not a stop for undo.
    return index == 0 || ai::SideText(moves_[index - 1].side) != side;
}

std::optional<std::size_t> GameHistory::UndoTarget() const {
    // With White played by a person, Black by the computer and four moves made, j = 3 is Black's
    // turn and is passed over, and j = 2 is returned. With current_ at 0 the loop does not run.
    for (std::size_t j = current_; j-- > 0;)
        if (IsTurnStart(j)) return j;
    return std::nullopt;
}

std::optional<std::size_t> GameHistory::RedoTarget() const {
    if (current_ >= moves_.size()) return std::nullopt;
    for (std::size_t k = current_ + 1; k < moves_.size(); ++k)
        if (IsTurnStart(k)) return k;
    // The end of the list is accepted without the turn test, so the last moves can be redone
    // whoever is to move. From 2 of 4 moves against the computer, 3 is passed over and this
    // returns 4.
    if (states_.back()) return moves_.size();
    return std::nullopt;
}

bool GameHistory::Available() const {
    // Waiting steps block undo and redo too: they belong to the position now on the board and
    // would otherwise be added after the restored one.
    return board && mode && !board->GameOver() && !mode->Busy() && pending_.empty();
}

bool GameHistory::CanUndo() const { return Available() && UndoTarget().has_value(); }
bool GameHistory::CanRedo() const { return Available() && RedoTarget().has_value(); }

bool GameHistory::Undo() {
    if (!Available()) return false;
    const auto target = UndoTarget();
    if (!target) return false;
    Restore(*target);
    return true;
}

bool GameHistory::Redo() {
    if (!Available()) return false;
    const auto target = RedoTarget();
    if (!target) return false;
    Restore(*target);
    return true;
}

// The index must have a kept position, which both target searches ensure. current_ is set before
// Changed, because the journal is written from it.
void GameHistory::Restore(std::size_t index) {
    RestoreBoardState(*board, *states_[index], makePiece);
    current_ = index;
    mode->PositionRestored();
    Changed();
}

void GameHistory::Resume(const LoadedJournal& loaded) {
    const Journal& journal = *loaded.journal;
    // Only the pieces are compared, not the side to move. On a mismatch the journal is set aside
    // and the scene keeps its own start.
    if (TurnStateOf(*states_[0]).cells != journal.start.cells) {
        SetJournalAside(engine().settings(), "its start position is not the one of the scene \"" +
                                                 engine().activeSceneName() + "\"");
        return;
    }
    moves_.clear();
    for (const JournalMove& m : journal.moves) moves_.push_back({m.side, m.move});
    states_.assign(loaded.states.begin(), loaded.states.end());
    current_ = moves_.size();
    // Strength and names are put in place before Changed, which rewrites the journal from them;
    // later, the saved values would be lost from it.
    mode->SetSearchDepth(journal.depth);
    if (board->displayWtext && !journal.white.empty()) board->displayWtext->text = journal.white;
    if (board->displayBtext && !journal.black.empty()) board->displayBtext->text = journal.black;
    RestoreBoardState(*board, *states_.back(), makePiece);
    mode->PositionRestored();
    engine::Log::Info("resumed the saved game after " + std::to_string(moves_.size()) + " moves");
    Changed();
}

Journal GameHistory::MakeJournal() const {
    Journal journal;
    journal.slot = engine().activeSceneSlot();
    journal.scene = engine().activeSceneName();
    journal.depth = mode->SearchDepth();
    journal.white = Label(board->displayWtext, "");
    journal.black = Label(board->displayBtext, "");
    journal.start = Start();
    // Only the moves on the board are saved, so moves that were taken back cannot be redone after
    // a resume.
    for (std::size_t i = 0; i < current_; ++i) journal.moves.push_back({moves_[i].side, moves_[i].move});
    return journal;
}

void GameHistory::Changed() {
    engine::SettingsStore& store = engine().settings();
    // Undoing to the very start also clears the journal, as there is nothing left to resume.
    if (current_ > 0 && !board->GameOver()) {
        WriteJournal(store, MakeJournal());
    } else {
        ClearJournal(store);
    }
    // The loop runs over a copy, so a listener may add to or remove from onChanged without
    // invalidating it.
    const auto listeners = onChanged;
    for (const auto& f : listeners) f();
}

std::string GameHistory::PdnText() const {
    PdnHeader header;
    header.event = event.empty() ? "Checkers 3D" : event;
    char date[16];
    const std::tm now = LocalNow();
    std::strftime(date, sizeof date, "%Y.%m.%d", &now);
    header.date = date;
    header.white = Label(board->displayWtext, "White");
    header.black = Label(board->displayBtext,
                         blackIsComputer ? "Computer (" + StrengthName(mode->SearchDepth()) + ")" : "Black");
    if (board->GameOver()) {
        // The quiet-move ending gives a draw. For any other ending White's result label decides:
        // "Winner" means White won, anything else counts for Black.
        const bool drawn = board->endReason == EndReason::QuietMoves;
        const bool whiteWon = board->ResultWhiteText && board->ResultWhiteText->text == "Winner";
        header.result = drawn ? PdnResult(std::nullopt) : PdnResult(whiteWon ? ai::Side::White : ai::Side::Black);
    }
    std::vector<WrittenMove> moves;
    for (std::size_t i = 0; i < current_; ++i) moves.push_back({moves_[i].side, moves_[i].move});
    return WritePdn(header, Start(), moves);
}

std::optional<std::string> GameHistory::ExportPdn() {
    char stamp[32];
    const std::tm now = LocalNow();
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &now);
    engine::Files& files = engine().files();
    std::string name;
    // The stamp is exact only to the second, so a second export within it gets "-2" before the
    // extension.
    for (int n = 1; n < 100; ++n) {
        name = std::string("games/checkers-") + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".pdn";
        if (!files.Exists(name)) break;
    }
    if (const engine::FileResult written = files.AppendText(name, PdnText()); !written) {
        engine::Log::Error("the game could not be saved as PDN: " + written.error);
        return std::nullopt;
    }
    engine::Log::Info("game saved as " + name);
    return name;
}

}  // namespace c3d::comforts
