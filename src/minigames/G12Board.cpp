/*
 * Runs the drag-and-drop board from one update: find the square under the pointer, check for a
 * winner, move the held piece, then handle press and release. The pieces grid decides what stands
 * where, and the transforms merely follow it, so a move must change both. A release goes through
 * TryMove, which either puts the piece back or changes the grid and calls EndTurn to pass the turn
 * or keep it. forcedPieces is shared scratch space that both scans overwrite.
 */
#include "minigames/G12Board.h"

#include <cmath>
#include <cstdlib>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace c3d::minigames {

namespace {
int Truncate(float v) { return static_cast<int>(std::trunc(v)); }
}  // namespace

Piece* G12Board::pieceAt(int x, int y) const {
    return OnDragBoard(x, y) ? pieces[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] : nullptr;
}

void G12Board::start() {
    if (WinPanel) WinPanel->SetActive(false);
    isWhite = true;
    isWhiteTurn = true;
    if (P1) P1->SetActive(true);
    if (P2) P2->SetActive(false);
    StartCoroutine(TestCoroutine());
    forcedPieces.clear();
}

// The board stays empty during the wait, and generated_ stays false, which keeps CheckVictory from
// declaring a winner before the pieces exist.
engine::Coroutine G12Board::TestCoroutine() {
    engine::Log::Info("about to yield return WaitForSeconds(1)");
    co_await engine::waitSeconds(kSetUpSeconds);
    GenerateBoard();
}

// Each side gets three rows of four plus two extra pieces, fourteen in all. x starts at y % 2, so
// x + y is even on each filled square; the extras, such as (1, 3) and (0, 4), keep to the same
// colour.
void G12Board::GenerateBoard() {
    GeneratePiece(1, 3);
    GeneratePiece(7, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = y % 2; x < kDragBoardSize; x += 2) GeneratePiece(x, y);
    GeneratePiece(0, 4);
    GeneratePiece(6, 4);
    for (int y = 7; y > 4; --y)
        for (int x = y % 2; x < kDragBoardSize; x += 2) GeneratePiece(x, y);
    generated_ = true;
}

void G12Board::GeneratePiece(int x, int y) {
    // Rows 4 and up copy P1Piece, the lower rows P2Piece.
    engine::GameObject* original = y > 3 ? P1Piece : P2Piece;
    if (!original || !OnDragBoard(x, y)) return;
    engine::GameObject& copy = scene().Instantiate(*original, &gameObject());
    copy.SetActive(true);  // the templates wait hidden, so that no check counts them
    Piece* piece = copy.GetComponent<Piece>();
    if (!piece) return;
    pieces[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = piece;
    MovePiece(*piece, x, y);
}

// Moves the object alone; the caller updates the grid. With the default offsets square (2, 3) is
// placed at (-1.5, 0, -0.5).
void G12Board::MovePiece(Piece& p, int x, int y) {
    p.transform().setPosition(glm::vec3(static_cast<float>(x), 0.0f, static_cast<float>(y)) + boardoffset +
                              Pieceoffset);
}

void G12Board::update() {
    // 1. the back key
    if (engine().input().GetKeyDown(engine::kKeyCodeEscape)) engine().LoadScene(backSlot);
    // Capture is optional: whatever the last drop's scan found restricts no pick-up.
    forcedPieces.clear();
    // 2. - 5.
    CheckTextenable();
    // Must run before the press and release below, which read mouseOver as this frame's square.
    UpdateMouseOver();
    CheckVictory();
    if (selectedPiece) UpdatePieceDrage(*selectedPiece);
    // 6. a press picks up, 7. a release drops
    const engine::Input& input = engine().input();
    if (input.GetMouseButtonDown(0)) SelectPiece(Truncate(mouseOver.x), Truncate(mouseOver.y));
    if (input.GetMouseButtonUp(0) && selectedPiece)
        TryMove(Truncate(startDrag.x), Truncate(startDrag.y), Truncate(mouseOver.x), Truncate(mouseOver.y));
}

void G12Board::CheckTextenable() {
    if (P1) P1->SetActive(isWhite);
    if (P2) P2->SetActive(!isWhite);
}

bool G12Board::PointerHit(glm::vec3& point) const {
    const engine::Camera* camera = engine().mainCamera();
    if (!camera) {
        engine::Log::Info("Unable to find camera");
        return false;
    }
    const engine::Ray ray = camera->ScreenPointToRay(engine().input().mousePosition());
    const auto hit = engine().Raycast(ray, kPickLength, engine::layerBit(kBoardLayer));
    if (!hit) return false;
    point = hit->point;
    return true;
}

glm::vec2 G12Board::SquareOfHit(const glm::vec3& hit) const {
    // With the default corner at -4, a hit at x = -1.2 is 2.8 from the corner and gives square 2.
    return {std::trunc(hit.x - boardoffset.x), std::trunc(hit.z - boardoffset.z)};
}

void G12Board::UpdateMouseOver() {
    if (!engine().mainCamera()) {
        engine::Log::Info("Unable to find camera");
        return;
    }
    glm::vec3 point;
    // A miss gives (-1, -1), which is off the board: a press there picks up nothing and a release
    // there sends the piece back.
    mouseOver = PointerHit(point) ? SquareOfHit(point) : glm::vec2(-1.0f, -1.0f);
}

void G12Board::UpdatePieceDrage(Piece& p) {
    glm::vec3 point;
    // When the ray misses the board the piece stays where it last floated.
    if (PointerHit(point)) p.transform().setPosition(point + glm::vec3(0.0f, 1.0f, 0.0f));
}

void G12Board::SelectPiece(int x, int y) {
    if (!OnDragBoard(x, y)) return;
    Piece* p = pieceAt(x, y);
    // An empty square or a piece of the other side leaves the selection as it was.
    if (!p || p->IsWhite != isWhite) return;
    if (!forcedPieces.empty() && std::find(forcedPieces.begin(), forcedPieces.end(), p) == forcedPieces.end()) return;
    selectedPiece = p;
    // Remembers the square of origin, which TryMove later uses to look the piece up and to put it
    // back.
    startDrag = mouseOver;
}

void G12Board::ResetDrag() {
    startDrag = {0.0f, 0.0f};
    selectedPiece = nullptr;
}

void G12Board::TryMove(int x1, int y1, int x2, int y2) {
    forcedPieces = ScanforPossibleMove();
    // 1.
    startDrag = {static_cast<float>(x1), static_cast<float>(y1)};
    EndDrag = {static_cast<float>(x2), static_cast<float>(y2)};
    // Read from the grid again, so the piece moved is the one standing on the given square.
    selectedPiece = pieceAt(x1, y1);
    // 2. off the board: back to its square
    if (!OnDragBoard(x2, y2)) {
        if (selectedPiece) MovePiece(*selectedPiece, x1, y1);
        ResetDrag();
        return;
    }
    // 3.
    if (!selectedPiece) return;
    // 4. dropped where it started
    if (x1 == x2 && y1 == y2) {
        MovePiece(*selectedPiece, x1, y1);
        ResetDrag();
        return;
    }
    // 5. a legal move
    if (selectedPiece->validMove(pieces, x1, y1, x2, y2)) {
        hasKilled = false;
        // Two columns apart means a jump, and the jumped square is the midpoint: from (2, 2) to
        // (4, 4) it is (3, 3).
        if (std::abs(x2 - x1) == 2) {
            const int mx = (x1 + x2) / 2;
            const int my = (y1 + y2) / 2;
            if (Piece* jumped = pieceAt(mx, my)) {
                // The grid entry is cleared before the object is destroyed, so no later scan
                // follows a dangling pointer.
                pieces[static_cast<std::size_t>(mx)][static_cast<std::size_t>(my)] = nullptr;
                // At once, so that this frame's victory check no longer sees it.
                scene().DestroyImmediate(jumped->gameObject());
                hasKilled = true;
            }
        }
        pieces[static_cast<std::size_t>(x2)][static_cast<std::size_t>(y2)] = selectedPiece;
        pieces[static_cast<std::size_t>(x1)][static_cast<std::size_t>(y1)] = nullptr;
        MovePiece(*selectedPiece, x2, y2);
        // Reads EndDrag and hasKilled, so both must be set, and the grid updated, before this
        // call.
        EndTurn();
        return;
    }
    // 6. anything else: back to its square
    MovePiece(*selectedPiece, x1, y1);
    ResetDrag();
}

// Decides who moves next, looking from the square the piece has just reached.
void G12Board::EndTurn() {
    CheckVictory();
    const int x = Truncate(EndDrag.x);
    const int y = Truncate(EndDrag.y);
    selectedPiece = nullptr;
    startDrag = {0.0f, 0.0f};
    const std::vector<Piece*> again = ScanforPossibleMove(pieceAt(x, y), x, y);
    // Leaving before the flip keeps isWhite and isWhiteTurn on the same side. Both conditions
    // matter: a plain step that ends beside a possible capture still passes the turn.
    if (!again.empty() && hasKilled) return;  // the same side moves again
    hasKilled = false;
    isWhiteTurn = !isWhiteTurn;
    isWhite = !isWhite;
    CheckVictory();
}

void G12Board::CheckVictory() {
    if (!generated_) return;
    bool white = false;
    bool black = false;
    // Looks at the Piece objects in the scene, not at the grid, so a captured piece counts until
    // its object is gone.
    for (const Piece* p : scene().FindObjectsOfType<Piece>()) (p->IsWhite ? white : black) = true;
    if (!white) Victory(false);
    if (!black) Victory(true);
}

void G12Board::Victory(bool whiteWon) {
    const char* text = whiteWon ? kWhiteWins : kBlackWins;
    if (WinPanel) WinPanel->SetActive(true);
    if (WinText) WinText->text = text;
    engine::Log::Info(text);
}

// Collects the pieces of the side to move that could capture. The caller gets a copy, which stays
// valid when forcedPieces is cleared.
std::vector<Piece*> G12Board::ScanforPossibleMove() {
    forcedPieces.clear();
    for (int x = 0; x < kDragBoardSize; ++x)
        for (int y = 0; y < kDragBoardSize; ++y)
            if (Piece* p = pieceAt(x, y); p && p->IsWhite == isWhiteTurn && p->isForceMove(pieces, x, y))
                forcedPieces.push_back(p);
    return forcedPieces;
}

// Checks a single square; the piece is taken from the grid and the first argument is ignored.
std::vector<Piece*> G12Board::ScanforPossibleMove(Piece* /*p*/, int x, int y) {
    forcedPieces.clear();
    if (Piece* here = pieceAt(x, y); here && here->isForceMoveN(pieces, x, y)) forcedPieces.push_back(here);
    return forcedPieces;
}

}  // namespace c3d::minigames
