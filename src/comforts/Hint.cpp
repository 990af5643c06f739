/*
 * Runs the game's own search on a copy of the live position and marks the move it picks. Show
 * clears the previous hint, searches, places the marks and records the position and side they
 * belong to; lateUpdate compares that record with the board and calls Hide once either differs.
 */
#include "comforts/Hint.h"

#include "ai/AI.h"
#include "ai/Evaluation.h"
#include "board/Board.h"
#include "board/Game.h"
#include "comforts/PlayMode.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace c3d::comforts {

namespace {

constexpr float kFromHeight = 0.22f;     // under a man's base, above the board's top
constexpr float kLandingHeight = 0.27f;  // just above a move marker: both stay visible

glm::vec3 At(Square s, float height) { return {static_cast<float>(s.column), height, static_cast<float>(s.row)}; }

}  // namespace

std::optional<HintMove> FindHint(ai::AI& ai, const PawnGrid& grid, std::string_view side, int depth) {
    // The viewer is static state shared with other searches, so it is saved here and put back
    // afterwards; left changed, later evaluations would score for this side.
    const std::string viewerBefore = ai::Evaluation::s_viewer;
    ai::Evaluation::s_viewer = std::string(side);  // values as the side to move sees them
    const ai::SearchReport report = ai.Analyse(ai::ConvertToInt1D(LiveCopy(grid)), side, depth);
    ai::Evaluation::s_viewer = viewerBefore;
    if (!report.chosen) return std::nullopt;
    HintMove hint;
    for (int cell : report.children[*report.chosen].i_moves) {
        // A negative cell ends the path: 21, 17, -1 gives two squares.
        if (cell < 0) break;
        const glm::vec2 s = ai::ConvertToVector2(cell);
        hint.cells.push_back(cell);
        hint.squares.push_back({static_cast<int>(s.x), static_cast<int>(s.y)});
    }
    return hint;
}

Hint::Hint() = default;
Hint::~Hint() = default;

bool Hint::Show() {
    Hide();
    if (!board || !mode || board->GameOver() || mode->Busy() || !mode->PersonPlays(Game::s_player)) return false;
    if (!ai_) ai_ = std::make_unique<ai::AI>();
    std::optional<HintMove> hint = FindHint(*ai_, board->g_pawns, Game::s_player, mode->SearchDepth());
    // The first square is where the man stands, so a hint needs at least one landing after it.
    if (!hint || hint->squares.size() < 2) return false;
    if (fromMark) {
        fromMark->transform().setPosition(At(hint->squares.front(), kFromHeight));
        fromMark->SetActive(true);
    }
    if (landingMark) {
        // Index 0 is the man's own square, so a path of three squares makes two copies.
        for (std::size_t i = 1; i < hint->squares.size(); ++i) {
            engine::GameObject& mark = scene().Instantiate(*landingMark);
            mark.transform().setPosition(At(hint->squares[i], kLandingHeight));
            mark.SetActive(true);
            landings_.push_back(&mark);
        }
    }
    std::string text;
    for (Square s : hint->squares) text += "(" + std::to_string(s.column) + "," + std::to_string(s.row) + ")";
    engine::Log::Info("hint " + text);
    shownOn_ = LiveCopy(board->g_pawns);
    shownFor_ = Game::s_player;
    shown_ = std::move(hint);
    return true;
}

void Hint::Hide() {
    if (fromMark) fromMark->SetActive(false);
    // A mark the scene has already removed must not be destroyed again.
    for (engine::GameObject* mark : landings_)
        if (!mark->removed()) scene().DestroyImmediate(*mark);
    landings_.clear();
    shown_.reset();
}

void Hint::lateUpdate() {
    if (!shown_ || !board) return;
    if (LiveCopy(board->g_pawns) != shownOn_ || Game::s_player != shownFor_ || board->GameOver()) Hide();
}

}  // namespace c3d::comforts
