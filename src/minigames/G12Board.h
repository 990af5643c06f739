#pragma once
// The drag-and-drop checkers board for two people on one device, a game of its own beside the
// main board: its own grid of Piece objects, its own rules (Piece.h) and its own input.
//
// A player presses on a piece of the side to move, drags it with the pointer (it floats one
// unit above the board under the pointer) and releases it over the target square: a legal move
// snaps it there, anything else puts it back. A capture removes the jumped piece; the side that
// captured moves again while the capturing piece can capture once more. A side wins when the
// other has no piece left: "Green Win" for the white side, "Blue Win" for the black one. Each
// side starts with fourteen pieces, placed three seconds after the scene starts. Escape (the
// back key) loads the main menu.
//
// Squares are (x, y): x along world x, y along world z. The board lies in the x–z plane with the
// outer corner of square (0, 0) at `boardoffset`; the pointer finds squares by a ray pick (25
// units long) against the layer "Board" only.
//
// Decisions of this implementation (see docs/minigames.md):
//   - capture is not compulsory, as on the main board: the list of pieces that could capture is
//     built at every drop but emptied at the start of every frame step, so no pick-up is refused;
//   - the side keeps the move only after a move that captured (the capture flag is the last
//     move's, not the whole turn's): a plain step never grants a further move;
//   - the victory check waits for the pieces: before they are placed no side is "without
//     pieces", and the templates are inactive objects, which the check does not see.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "minigames/Piece.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace c3d::minigames {

class G12Board final : public engine::Component {
public:
    static constexpr int kBoardLayer = 8;       // the layer named "Board"
    static constexpr float kPickLength = 25.0f;  // the pointer's ray pick
    static constexpr double kSetUpSeconds = 3.0;
    static constexpr const char* kWhiteWins = "Green Win";
    static constexpr const char* kBlackWins = "Blue Win";

    // --- fields, in the board's order (the "set in the scene" ones by the scene builder) --------
    PieceGrid pieces{};
    engine::GameObject* WinPanel = nullptr;  // set in the scene
    engine::Text* WinText = nullptr;         // set in the scene
    engine::GameObject* P1Piece = nullptr;   // set in the scene: template of rows 4 to 7
    engine::GameObject* P2Piece = nullptr;   // set in the scene: template of rows 0 to 3
    engine::GameObject* quad = nullptr;      // set in the scene; nothing reads it
    glm::vec3 boardoffset{-4.0f, 0.0f, -4.0f};
    glm::vec3 Pieceoffset{0.5f, 0.0f, 0.5f};
    bool isWhite = true;      // the side whose pieces may be picked up now
    bool isWhiteTurn = true;  // the side to move; always flipped with isWhite
    bool hasKilled = false;   // the last move captured
    Piece* selectedPiece = nullptr;
    std::vector<Piece*> forcedPieces;
    glm::vec2 mouseOver{-1.0f, -1.0f};
    glm::vec2 startDrag{0.0f, 0.0f};
    glm::vec2 EndDrag{0.0f, 0.0f};
    float delay = 0.0f;                // set in the scene; nothing depends on it
    engine::GameObject* P1 = nullptr;  // set in the scene: shown while the white side is to move
    engine::GameObject* P2 = nullptr;  // set in the scene: shown while the black side is to move
    int backSlot = 0;                  // the scene slot the back key loads: the main menu

    // --- operations -------------------------------------------------------------------------------
    engine::Coroutine TestCoroutine();
    void GenerateBoard();
    void GeneratePiece(int x, int y);
    void MovePiece(Piece& p, int x, int y);
    void UpdateMouseOver();
    void UpdatePieceDrage(Piece& p);
    void SelectPiece(int x, int y);
    void TryMove(int x1, int y1, int x2, int y2);
    void EndTurn();
    void CheckVictory();
    void Victory(bool whiteWon);
    std::vector<Piece*> ScanforPossibleMove();
    std::vector<Piece*> ScanforPossibleMove(Piece* p, int x, int y);
    void CheckTextenable();

    // The square a pick hit maps to: each coordinate's distance from the board's corner,
    // truncated toward zero (so -0.5 is square 0, and 8 lies off the board).
    [[nodiscard]] glm::vec2 SquareOfHit(const glm::vec3& hit) const;
    [[nodiscard]] bool generated() const { return generated_; }
    [[nodiscard]] Piece* pieceAt(int x, int y) const;

protected:
    void start() override;
    void update() override;

private:
    void ResetDrag();
    [[nodiscard]] bool PointerHit(glm::vec3& point) const;

    bool generated_ = false;
};

}  // namespace c3d::minigames
