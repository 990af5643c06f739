#pragma once
// The computer-versus-computer trials: White and Black, each with its own search depth, play
// one move per frame on the board's grid. The controller moves the pieces itself (no move
// execution, scoring or end-of-game of the board). Every finished game appends one line to the
// results file "wyniki.csv" (in the engine's data folder; see ResultsFile.h) and reloads this
// scene, which starts the next game of the schedule kept in the settings store
// (TrialsSchedule.h); a start that the store cannot take plays nothing. A game ends when the
// side to move has no move (it loses) or, as a draw, at the step after 15 (from, to) pairs in a
// row without a jump.
//
// Sits on the board's own scene object. Everything runs on the main thread; a frame holds
// until its search returns.
#include <memory>
#include <optional>
#include <string>

#include "ai/Evaluation.h"
#include "engine/Component.h"

namespace engine {
class Slider;
}
namespace c3d::ai {
class AI;
}

namespace c3d {

class Board;

class AivsAi final : public engine::Component {
public:
    static constexpr int kDrawAfterQuietPairs = 15;

    // The side to move in the trial; "White" at the first frame of every game. It is the
    // evaluation's viewing side itself (one value, not a copy), so each side's search
    // maximises its own advantage.
    static inline std::string& s_player = ai::Evaluation::s_viewer;

    Board* c_board = nullptr;        // the board on the same object, taken at the first frame
    std::unique_ptr<ai::AI> c_ai;    // this game's computer opponent, made at the first frame
    int i_deep_white = 3;            // White's search depth in plies
    int i_deep_black = 3;            // Black's search depth
    int i_movesWithoutKill = 0;      // (from, to) pairs since the last jump, both sides counted
    int i_number_of_moves = 0;       // moves played in this game, both sides counted
    bool b_play = false;             // flipped by StartStopMove, cleared after every step
    bool b_temp = true;              // a move is played in a frame only while this is true
    bool b_paused = false;           // StartStopMove's pause: no step is played while set
    engine::Slider* ui_deep_white = nullptr;  // set in the scene: White's depth control
    engine::Slider* ui_deep_black = nullptr;  // set in the scene: Black's depth control
    int i_sceneSlot = -1;            // set in the scene: the slot this scene is loaded from

    AivsAi();
    ~AivsAi() override;

    // Plays one move or ends the game; true while the game goes on. False also when the
    // result could not be written (then nothing reloads and no further move is played).
    bool AiVsAi();
    // Appends one result line (the header first when the file is new). False, with one error
    // line naming the file and the reason, when the file cannot take it; nothing half-written.
    bool SaveToFile(int iDeepWhite, int iDeepBlack, int iWhiteWin, int iBlackWin, int iWhiteMoves,
                    int iBlackMoves);

    // --- called from the user interface -----------------------------------------------------
    void RestartScene();   // loads this scene's slot again
    void StartStopMove();  // flips b_play, and pauses or resumes the trials
    void DeepWhite();      // i_deep_white = the slider's value rounded; logs "WHITE: <n>"
    void DeepBlack();      // the same for Black with "BLACK: <n>"

    // Set-up found Black's depth 8: the series is over and this scene plays nothing.
    [[nodiscard]] bool SeriesOver() const { return b_seriesOver; }
    // Set-up could not store this start in the schedule: this scene plays nothing.
    [[nodiscard]] bool ScheduleFailed() const { return b_scheduleFailed; }

protected:
    void start() override;   // the set-up: schedule, sliders, computer opponent
    void update() override;  // one step while b_temp is true

private:
    // Ends the game with a result line and the reload; false when the line could not be written.
    bool EndGame(int iWhiteWin, int iBlackWin, int iWhiteMoves, int iBlackMoves);
    bool b_seriesOver = false;
    bool b_scheduleFailed = false;
};

}  // namespace c3d
