#pragma once
// The board of one checkers game: the grid of pieces, the selected piece and tapped marker, the
// capture flags, the scores and every panel, label, sound and effect the end of a game uses.
//
// It sits on the scene object "StartPoint" beside Game; the mode controllers find it there and
// turn taps into calls of its rule operations. Everything runs on the main thread.
//
// Pieces are scene objects: the group tag names the side ("WhitePawn" / "BlackPawn"), the object
// name the kind ("WhitePawn"/"BlackPawn" for a man, "WhiteQueen"/"BlackQueen" for a queen).
// Searches for a side's pieces go by tag; what a piece may do goes by name. Nothing on this
// board turns a man into a queen.
//
// Outside the rules' preconditions an operation does nothing: a position that rounds outside the
// board never becomes a grid index, and an empty origin square moves nothing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/GameEnd.h"
#include "board/PawnGrid.h"
#include "board/QuietMoves.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"

namespace engine {
class LineRenderer;
class ParticleEmitter;
class Text;
}  // namespace engine

namespace c3d {

class Animations;
class ParticalAnim;
class ParticalAnimbalck;

// A step or jump the board has just carried out (MovePawn or MovePawnWithoutAnimation), as the
// move list, undo and the game journal see it: the squares, whether it took a piece, and the
// moving piece's name.
struct ExecutedStep {
    Square from;
    Square to;
    bool captured = false;
    std::string pieceName;
};

class Board final : public engine::Component {
public:
    // Scenes whose names the end of a game compares; every other play scene is a challenge level.
    static constexpr std::string_view kAIScene = "AI";
    static constexpr std::string_view kLocalScene = "Local";
    // Heights (world y) the board uses.
    static constexpr float kMarkerHeight = 0.26f;
    static constexpr float kPlacedHeight = 0.247f;  // a piece moved without animation; path lines

    // --- fields, in the board's order ("set in the scene" ones are filled by the scene builder) --
    bool hasplayed = false;                            // winning sound and win bookkeeping ran
    ParticalAnim* playAnimpartical = nullptr;          // set in the scene
    ParticalAnimbalck* playAnimparticalbalck = nullptr;  // set in the scene
    int i_boardSize = 0;
    PawnGrid g_pawns{};
    float speed = 0.0001f;  // kept for the scene; no operation uses it
    float delay = 0.0f;
    float Delay1 = 0.0f;
    bool b_kill = false;  // a capture is available (sticky: only callers clear it)
    bool a_kill = false;  // the last executed move captured
    glm::vec2 v2_killedPawn{-1.0f, -1.0f};
    engine::GameObject* g_activePawn = nullptr;  // the selected piece
    engine::GameObject* g_quad = nullptr;        // the marker template "InstantiateQuad"
    Animations* a_animations = nullptr;
    engine::LineRenderer* lineRenderer = nullptr;  // added at creation; never given positions
    glm::vec3 usedPawn{0.0f};  // (column, round(y), row) of the last highlighted piece
    glm::vec3 v3_clickQuad{0.0f};
    int BlackIn = 0;
    int WhiteIn = 0;
    engine::GameObject* WinPanel = nullptr;       // set in the scene
    engine::GameObject* LevelComplete = nullptr;  // set in the scene
    engine::GameObject* LevelFailed = nullptr;    // set in the scene
    engine::GameObject* TurnPanel = nullptr;      // set in the scene
    engine::Text* WinWhiteNameText = nullptr;     // set in the scene (the ten labels below too)
    engine::Text* WinBlackNameText = nullptr;
    engine::Text* displayWtext = nullptr;
    engine::Text* displayBtext = nullptr;
    engine::Text* ResultWhiteText = nullptr;
    engine::Text* ResultBlackText = nullptr;
    engine::Text* ScoreWhiteText = nullptr;
    engine::Text* SCoreBlackText = nullptr;
    engine::ParticleEmitter* whiteParticalsystem = nullptr;  // set in the scene
    engine::ParticleEmitter* BlackParticalsystem = nullptr;  // set in the scene
    engine::AudioSource* source = nullptr;                   // set in the scene
    engine::AudioClip GuttiSound;                            // set in the scene: every move
    engine::AudioClip winningSound;                          // set in the scene: end of a game
    engine::Text* WinCountText = nullptr;                    // set in the scene
    int gameWon = 0;
    int NextToUnlock = 0;  // set in the scene: the level a White win here unlocks
    engine::LineRenderer* lineRenderer1 = nullptr;  // set in the scene: the move path segments
    engine::LineRenderer* lineRenderer2 = nullptr;
    engine::LineRenderer* lineRenderer3 = nullptr;
    int blint = 0;  // black unanimated moves since the last white one
    glm::vec3 lineRenderert1{0.0f};
    glm::vec3 lineRenderert2{0.0f};
    glm::vec3 lineRenderert3{0.0f};
    std::vector<engine::GameObject*> NoOfWhitePawns;  // white pieces at the first frame
    std::vector<engine::GameObject*> NoOfBlackPawns;  // black pieces at the first frame
    int whiteScore = 0;  // black pieces captured
    int blackScore = 0;  // white pieces captured
    bool once = false;   // the end of the game has been declared

    // --- the ends the games on one device add (GameEnd.h); the trials use none of them ----------
    engine::Text* EndReasonText = nullptr;        // set in the scene: why the game ended
    engine::GameObject* DrawResult = nullptr;     // set in the scene: shown when the game is drawn
    std::optional<EndReason> endReason;           // set with the end of the game
    QuietMoves quietMoves;                        // recorded by the controllers, move by move

    // Extension points for the advert controller: run at the end of the board's first-frame
    // work and at the end of each victory declaration (not on the ignored second call).
    std::vector<std::function<void()>> onFirstFrame;
    std::vector<std::function<void()>> onVictoryDeclared;
    // Run at the end of every executed step or jump, after the grid is updated.
    std::vector<std::function<void(const ExecutedStep&)>> onStepExecuted;

    // --- accessors ------------------------------------------------------------------------------
    [[nodiscard]] engine::GameObject* GetActivePawn() const { return g_activePawn; }
    void SetActivePawn(engine::GameObject* gActivePawn) { g_activePawn = gActivePawn; }
    [[nodiscard]] glm::vec3 GetClickQuad() const { return v3_clickQuad; }
    void SetClickQuad(const glm::vec3& v3ClickQuad) { v3_clickQuad = v3ClickQuad; }
    [[nodiscard]] int GetBoardSize() const { return i_boardSize; }
    [[nodiscard]] bool B_Kill() const { return b_kill; }
    void B_Kill(bool value) { b_kill = value; }
    [[nodiscard]] bool A_Kill() const { return a_kill; }
    void A_Kill(bool value) { a_kill = value; }
    [[nodiscard]] const PawnGrid& G_Pawns() const { return g_pawns; }
    void G_Pawns(const PawnGrid& value) { g_pawns = value; }
    void showAd() {}  // called from the user interface; does nothing

    // Rebuilds the grid from the scene: white pieces by tag, then black ones (a later piece on
    // the same square replaces an earlier one). Pieces off the board are left out.
    void FillArrayg_pawns();

    // --- move highlighting ----------------------------------------------------------------------
    // Rebuilds the grid, remembers the square as usedPawn and, when it holds a man of the side to
    // move, shows its markers. Queens, enemy pieces and empty squares get none.
    void FindMove(const glm::vec3& Pawn);
    // Places a marker (a copy of the template tagged "Quad") on every step and capture target of
    // the man on (x, z); Color is the enemy side. y is unused.
    void ShowPawnQuads(int x, int y, int z, std::string_view Color);

    // --- capture detection ------------------------------------------------------------------------
    // Sets b_kill when a man named Type on ActivePawn's square could jump a piece of side Color
    // onto an empty square; otherwise leaves it as it was. Queens never capture here.
    void FindBeating(const glm::vec3& ActivePawn, std::string_view Color, std::string_view Type);
    // FindBeating for every piece of the side to move (Game::s_player); all are examined.
    void FindAllBeatings();
    void GetKillInfo() { a_kill = true; }

    // --- move execution ---------------------------------------------------------------------------
    // Moves the selected piece (whose markers were shown last) to the tapped marker with an
    // animation; a jump removes and counts the piece in between.
    void MovePawn(const glm::vec3& MoveOn);
    // Moves the piece on MoveFrom to MoveOn at once (squares as column, row); whatever piece lies
    // between is taken as captured. Black's moves draw the path for one second.
    void MovePawnWithoutAnimation(const glm::vec2& MoveFrom, const glm::vec2& MoveOn);
    // Plays the computer's move list as (from, to) pairs in one go; a final odd element is ignored.
    void AiMove(const std::optional<std::vector<glm::vec2>>& v2Moves);
    // Timed sequence: after one second, hides the three path segments (both ends to the origin).
    engine::Coroutine MakeRenderZero();

    // --- end of game --------------------------------------------------------------------------
    void VictoryW();
    void VictoryB();
    void PlayWhitePart();
    void PlayBlackPart();
    engine::Coroutine Wpartical();
    engine::Coroutine WApartical();
    engine::Coroutine Bpartical();
    engine::Coroutine BApartical();
    // Declares Black the winner when no object is named "WhitePawn", then White when none is
    // named "BlackPawn" (the first declaration wins).
    void CheckVictory();

    // The other ends of a game. The first two declare the other side the winner through
    // VictoryW / VictoryB (so a win is a win wherever it counts); the draw shows the end panel
    // with "Draw" and changes no statistic or level. Each does nothing once the end is declared.
    void Resign(std::string_view side);      // side gives the game up
    void NoMoveLeft(std::string_view side);  // side is to move and has no legal move
    void DeclareDraw();                      // 15 moves by each side without a capture
    [[nodiscard]] bool GameOver() const { return once; }

    // Sets both scores and shows them, as capturing does (a game taken back or resumed).
    void RestoreScores(int white, int black);

protected:
    void awake() override;   // creation: labels, line, panels, template, grid, Animations
    void start() override;   // first frame: the starting piece counts, score labels
    void update() override;  // keeps the screen awake

private:
    void RecordCapture(engine::GameObject& captured);
    // Removes a captured piece from the scene and the grid; a path that ended on its square
    // (the computer's last move) goes with it, so no line points at an empty square.
    void RemoveCaptured(engine::GameObject& captured, Square square);
    void HidePath();
    std::optional<Square> pathEnd_;  // the square the shown path ends on
    void StepExecuted(const ExecutedStep& step);
    [[nodiscard]] int CapturesSoFar() const { return whiteScore + blackScore; }
    void DrawPath(const glm::vec3& from, const glm::vec3& to);
    void PlaceMarker(int column, int row);
    void DeclareEnd(bool whiteWins);
    void ShowEndPanel(bool whiteWins, bool drawn);
    void WinBy(EndReason reason, std::string_view loser);
    std::optional<EndReason> pendingReason_;  // the reason of the victory call under way
};

}  // namespace c3d
