/*
 * Keeps the grid of pieces in step with the world and carries out moves on it, from marking
 * targets to ending the game. FindMove rebuilds the grid, stores the origin in usedPawn and places
 * markers; MovePawn then relies on that origin, removes a jumped piece and leaves the motion to
 * Animations. Moves given as squares enter through AiMove and place the pieces directly. Both
 * paths score through RecordCapture and report through StepExecuted. Endings meet in DeclareEnd or
 * DeclareDraw, where once lets only the first take effect, and after a win delayed coroutines play
 * the effects and save progress.
 */
#include "board/Board.h"

#include <cmath>
#include <sstream>

#include "ai/CompactPosition.h"
#include "board/Animations.h"
#include "board/Game.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/Visuals.h"
#include "presentation/ParticalAnim.h"
#include "presentation/ParticalAnimbalck.h"

namespace c3d {

namespace {

constexpr std::string_view kWhiteTag = "WhitePawn";
constexpr std::string_view kBlackTag = "BlackPawn";

void SetText(engine::Text* label, std::string value) {
    if (label) label->text = std::move(value);
}

void Show(engine::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

// The world point of a square on which the path lines are drawn.
glm::vec3 LinePoint(Square s) {
    return {static_cast<float>(s.column), Board::kPlacedHeight, static_cast<float>(s.row)};
}

void SetSegment(engine::LineRenderer* line, const glm::vec3& from, const glm::vec3& to) {
    if (!line) return;
    if (line->positionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, from);
    line->SetPosition(1, to);
}

std::string FormatSquare(const glm::vec2& v) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    out << '(' << v.x << ", " << v.y << ')';
    return out.str();
}

}  // namespace

// --- creation, first frame, each frame -----------------------------------------------------------

void Board::awake() {
    engine::SettingsStore& store = engine().settings();
    SetText(displayWtext, store.GetString("p1", ""));
    SetText(displayBtext, store.GetString("p2", ""));
    SetText(WinCountText, std::to_string(store.GetInt("wonCount", 0)));

    lineRenderer = &gameObject().AddComponent<engine::LineRenderer>();
    lineRenderer->startWidth = 0.05f;
    lineRenderer->endWidth = 0.05f;
    lineRenderer->SetPositionCount(2);

    Show(WinPanel, false);
    Show(LevelComplete, false);
    Show(LevelFailed, false);

    g_quad = scene().Find("InstantiateQuad");

    i_boardSize = kBoardSize;
    g_pawns = PawnGrid{};
    FillArrayg_pawns();

    a_animations = &gameObject().AddComponent<Animations>();
}

void Board::start() {
    NoOfWhitePawns = scene().FindGameObjectsWithTag(kWhiteTag);
    NoOfBlackPawns = scene().FindGameObjectsWithTag(kBlackTag);
    SetText(ScoreWhiteText, "0");
    SetText(SCoreBlackText, "0");
    // Pieces placed at the first frame (GameBoard) did not exist when the board was created;
    // rebuilding here keeps the grid current before any rule reads it.
    FillArrayg_pawns();
    for (const auto& f : onFirstFrame) f();
}

void Board::update() { engine().platform().setSleepTimeout(engine::kSleepNever); }

// Rebuilds from nothing using world positions: a piece that is not on a square is left out, and if
// two map to the same square the later one replaces the earlier.
void Board::FillArrayg_pawns() {
    g_pawns = PawnGrid{};
    for (std::string_view tag : {kWhiteTag, kBlackTag}) {
        for (engine::GameObject* piece : scene().FindGameObjectsWithTag(tag)) {
            if (auto s = SquareOf(piece->transform().position())) Cell(g_pawns, *s) = piece;
        }
    }
}

// --- move highlighting ------------------------------------------------------------------------

void Board::FindMove(const glm::vec3& Pawn) {
    FillArrayg_pawns();
    const auto square = SquareOf(Pawn);
    if (!square) return;
    // MovePawn reads its origin square from here, not from the selected piece, so usedPawn must
    // name the moving piece's square when that runs.
    usedPawn = {static_cast<float>(square->column), static_cast<float>(engine::RoundToInt(Pawn.y)),
                static_cast<float>(square->row)};

    std::string_view ownMan;
    std::string_view enemy;
    if (Game::s_player == "White") {
        ownMan = "WhitePawn";
        enemy = "Black";
    } else if (Game::s_player == "Black") {
        ownMan = "BlackPawn";
        enemy = "White";
    } else {
        return;
    }
    engine::GameObject* piece = PieceAt(g_pawns, *square);
    // The name decides, not the tag: a piece named WhiteQueen gets no markers from here. enemy is
    // only the colour word; ShowPawnQuads appends "Pawn" to form the tag.
    if (piece && piece->name() == ownMan) ShowPawnQuads(square->column, 0, square->row, enemy);
}

void Board::PlaceMarker(int column, int row) {
    scene().Instantiate(*g_quad, {static_cast<float>(column), kMarkerHeight, static_cast<float>(row)},
                        g_quad->transform().rotation());
}

void Board::ShowPawnQuads(int x, int y, int z, std::string_view Color) {
    (void)y;
    if (!g_quad || g_quad->removed() || !IsInside(x, z)) return;
    // The template carries this tag only while markers are made from it and gets kUntagged back at
    // the end, so it does not stay tagged as a marker itself.
    g_quad->setTag("Quad");

    struct Offset {
        int dc;
        int dr;
    };
    auto stepTo = [&](Offset o) {
        const int c = x + o.dc;
        const int r = z + o.dr;
        if (IsInside(c, r) && !PieceAt(g_pawns, {c, r})) PlaceMarker(c, r);
    };
    if (Game::s_player == "White") {
        BlackIn = 0;
        for (Offset o : {Offset{-1, 1}, Offset{1, 1}, Offset{-1, -1}, Offset{1, -1}}) stepTo(o);
        // The side to move gets 1 here, and a jump marker placed further down sets both WhiteIn
        // and BlackIn to 0.
        WhiteIn = 1;
    }
    if (Game::s_player == "Black") {
        WhiteIn = 0;
        for (Offset o : {Offset{-1, -1}, Offset{1, -1}, Offset{-1, 1}, Offset{1, 1}}) stepTo(o);
        BlackIn = 1;
    }

    const std::string enemyTag = std::string(Color) + "Pawn";
    for (Offset o : {Offset{-1, -1}, Offset{-1, 1}, Offset{1, -1}, Offset{1, 1}}) {
        const int nc = x + o.dc;
        const int nr = z + o.dr;
        const int lc = x + 2 * o.dc;
        const int lr = z + 2 * o.dr;
        // From (2, 3) the offset (1, 1) looks at (3, 4) for an enemy and at (4, 5) for a free
        // landing; both must be inside before the grid is read.
        if (!IsInside(nc, nr) || !IsInside(lc, lr)) continue;
        engine::GameObject* neighbour = PieceAt(g_pawns, {nc, nr});
        if (neighbour && neighbour->tag() == enemyTag && !PieceAt(g_pawns, {lc, lr})) {
            PlaceMarker(lc, lr);
            BlackIn = 0;
            WhiteIn = 0;
        }
    }
    g_quad->setTag(std::string(engine::GameObject::kUntagged));
}

// --- capture detection --------------------------------------------------------------------------

void Board::FindBeating(const glm::vec3& ActivePawn, std::string_view Color, std::string_view Type) {
    // Type is the piece's name, so a piece named as a queen is passed over. This method can only
    // raise b_kill, so the flag must be cleared beforehand to get a fresh answer.
    if (Type != "WhitePawn" && Type != "BlackPawn") return;
    const auto square = SquareOf(ActivePawn);
    if (!square) return;
    const std::string enemyTag = std::string(Color) + "Pawn";
    const int a = square->column;
    const int b = square->row;
    for (auto [dc, dr] : {std::pair{-1, -1}, std::pair{-1, 1}, std::pair{1, -1}, std::pair{1, 1}}) {
        // Testing the landing square is enough: if a and a + 2 * dc are both on the board, so is a
        // + dc between them.
        if (!IsInside(a + 2 * dc, b + 2 * dr)) continue;
        engine::GameObject* neighbour = PieceAt(g_pawns, {a + dc, b + dr});
        if (!neighbour || neighbour->tag() != enemyTag) continue;
        if (PieceAt(g_pawns, {a + 2 * dc, b + 2 * dr})) continue;
        b_kill = true;
        return;
    }
}

// Reads g_pawns as it stands without rebuilding it, so the grid must match the pieces' positions.
// A player text other than White or Black checks nothing.
void Board::FindAllBeatings() {
    const auto whites = scene().FindGameObjectsWithTag(kWhiteTag);
    const auto blacks = scene().FindGameObjectsWithTag(kBlackTag);
    if (Game::s_player == "White") {
        for (engine::GameObject* p : whites) FindBeating(p->transform().position(), "Black", p->name());
    } else if (Game::s_player == "Black") {
        for (engine::GameObject* p : blacks) FindBeating(p->transform().position(), "White", p->name());
    }
}

// --- move execution -----------------------------------------------------------------------------

void Board::RecordCapture(engine::GameObject& captured) {
    if (captured.tag() == kWhiteTag) {
        engine::Log::Info("BlackSCore = " + std::to_string(blackScore));
        ++blackScore;
        SetText(SCoreBlackText, std::to_string(blackScore));
        if (blackScore >= static_cast<int>(NoOfWhitePawns.size())) VictoryB();
    } else {
        engine::Log::Info("WhiteSCore = " + std::to_string(whiteScore));
        ++whiteScore;
        SetText(ScoreWhiteText, std::to_string(whiteScore));
        if (whiteScore >= static_cast<int>(NoOfBlackPawns.size())) VictoryW();
    }
}

void Board::MovePawn(const glm::vec3& MoveOn) {
    if (!g_activePawn || g_activePawn->removed()) return;
    const int capturesBefore = CapturesSoFar();
    const glm::vec3 from = g_activePawn->transform().position();
    const float d = glm::distance(from, MoveOn);

    // A two-square diagonal measures about 2.83 and a single step 1.41. From (2, 3) to (4, 5) the
    // averages give the jumped square (3, 4).
    if (d > 1.5f && d <= 3.0f) {
        const int mc = engine::RoundToInt((from.x + MoveOn.x) * 0.5f);
        const int mr = engine::RoundToInt((from.z + MoveOn.z) * 0.5f);
        if (IsInside(mc, mr)) {
            if (engine::GameObject* captured = PieceAt(g_pawns, {mc, mr})) {
                RecordCapture(*captured);
                RemoveCaptured(*captured, {mc, mr});
                a_kill = true;
            }
        }
    }

    // Started while the origin and target cells are unchanged, because a long move searches this
    // grid for the piece between its ends.
    if (a_animations) a_animations->AnimationStart(MoveOn, from, g_pawns);
    if (source) source->PlayOneShot(GuttiSound);

    const auto to = SquareOf(MoveOn);
    const auto origin = SquareOf(usedPawn);
    if (to && origin) {
        engine::GameObject* moving = Cell(g_pawns, *origin);
        // Clearing the origin before writing the target keeps the piece in the grid if both are
        // the same square.
        Cell(g_pawns, *origin) = nullptr;
        Cell(g_pawns, *to) = moving;
        if (moving) StepExecuted({*origin, *to, CapturesSoFar() > capturesBefore, moving->name()});
    }
}

// Unlike the long move in Animations, this clears the cell too, so the grid keeps no reference to
// the destroyed object. A drawn path ending on that square is hidden with it.
void Board::RemoveCaptured(engine::GameObject& captured, Square square) {
    scene().DestroyImmediate(captured);
    Cell(g_pawns, square) = nullptr;
    if (pathEnd_ == square) HidePath();
}

void Board::HidePath() {
    // Collapses the lines to a point at the origin instead of disabling them. blint is untouched,
    // so a later step of the same turn continues the count.
    for (engine::LineRenderer* line : {lineRenderer1, lineRenderer2, lineRenderer3})
        SetSegment(line, glm::vec3(0.0f), glm::vec3(0.0f));
    pathEnd_.reset();
}

void Board::StepExecuted(const ExecutedStep& step) {
    // A copy: a listener may add listeners, which would move the vector under the loop.
    const auto listeners = onStepExecuted;
    for (const auto& f : listeners) f(step);
}

void Board::RestoreScores(int white, int black) {
    whiteScore = white;
    blackScore = black;
    SetText(ScoreWhiteText, std::to_string(whiteScore));
    SetText(SCoreBlackText, std::to_string(blackScore));
}

// blint counts the steps since it was last reset. For a chain A-B-C-D the first call draws A-B,
// the second A-B and B-C, the third all three, using the corners stored by the earlier calls.
// Earlier segments are drawn again because HidePath may have collapsed them in between.
void Board::DrawPath(const glm::vec3& from, const glm::vec3& to) {
    const int k = blint;
    blint = k + 1;
    if (k == 0) {
        SetSegment(lineRenderer1, from, to);
        lineRenderert1 = from;
        lineRenderert2 = to;
    }
    if (k + 1 == 2) {
        SetSegment(lineRenderer1, lineRenderert1, lineRenderert2);
        SetSegment(lineRenderer2, lineRenderert2, to);
        lineRenderert2 = from;
        lineRenderert3 = to;
    }
    if (k + 1 == 3) {
        SetSegment(lineRenderer1, lineRenderert1, lineRenderert2);
        SetSegment(lineRenderer2, lineRenderert2, lineRenderert3);
        SetSegment(lineRenderer3, lineRenderert3, to);
    }
    if (k < 3) pathEnd_ = SquareOf(to);  // from the fourth move on nothing more is drawn
}

void Board::MovePawnWithoutAnimation(const glm::vec2& MoveFrom, const glm::vec2& MoveOn) {
    const auto from = SquareOf(MoveFrom);
    const auto on = SquareOf(MoveOn);
    if (!from || !on) return;
    engine::GameObject* piece = PieceAt(g_pawns, *from);
    if (!piece) return;  // nothing stands there: there is nothing to move
    const int capturesBefore = CapturesSoFar();

    const glm::vec2 between = ai::FindPawnBetween(LiveCopy(g_pawns), MoveFrom, MoveOn);
    const std::string& name = piece->name();
    // A black step extends the drawn path and starts a timer to hide it; a white one resets blint,
    // so the next black turn draws from the first line again.
    if (name == "BlackPawn" || name == "BlackQueen") {
        DrawPath(LinePoint(*from), LinePoint(*on));
        StartCoroutine(MakeRenderZero());
    }
    if (name == "WhitePawn" || name == "WhiteQueen") blint = 0;

    if (between.x != -1.0f) {
        if (const auto b = SquareOf(between)) {
            if (engine::GameObject* captured = PieceAt(g_pawns, *b)) {
                // A winning capture declares the end in here, so the onVictoryDeclared callbacks
                // run before the piece is moved and before the onStepExecuted listeners.
                RecordCapture(*captured);
                RemoveCaptured(*captured, *b);
                a_kill = true;
            }
        }
    }

    engine::Log::Info(FormatSquare(MoveFrom) + " " + FormatSquare(MoveOn));
    piece->transform().setPosition(LinePoint(*on));
    if (source) source->PlayOneShot(GuttiSound);
    Cell(g_pawns, *on) = piece;
    Cell(g_pawns, *from) = nullptr;
    StepExecuted({*from, *on, CapturesSoFar() > capturesBefore, piece->name()});
}

void Board::AiMove(const std::optional<std::vector<glm::vec2>>& v2Moves) {
    if (!v2Moves) return;
    glm::vec2 origin{0.0f};
    // The list is flat pairs of from and to, so a double jump a-b-c is given as a, b, b, c; an
    // unpaired last entry moves nothing.
    for (std::size_t i = 0; i < v2Moves->size(); ++i) {
        if (i % 2 == 0) {
            origin = (*v2Moves)[i];
        } else {
            MovePawnWithoutAnimation(origin, (*v2Moves)[i]);
        }
    }
}

engine::Coroutine Board::MakeRenderZero() {
    co_await engine::waitSeconds(1.0);
    HidePath();
}

// --- end of game -------------------------------------------------------------------------------

void Board::ShowEndPanel(bool whiteWins, bool drawn) {
    SetText(WinWhiteNameText, displayWtext ? displayWtext->text : std::string());
    SetText(WinBlackNameText, displayBtext ? displayBtext->text : std::string());
    Show(WinPanel, true);
    Show(LevelComplete, !drawn && whiteWins);
    Show(LevelFailed, !drawn && !whiteWins);
    Show(DrawResult, drawn);
    const EndReason reason = endReason.value_or(EndReason::AllCaptured);
    SetText(EndReasonText, EndReasonWords(reason, whiteWins ? "Black" : "White"));
}

void Board::DeclareEnd(bool whiteWins) {
    if (once) return;
    once = true;
    // pendingReason_ holds a value only while WinBy is calling down to here; a direct VictoryW or
    // VictoryB therefore reports AllCaptured.
    endReason = pendingReason_.value_or(EndReason::AllCaptured);
    ShowEndPanel(whiteWins, false);
    engine::Log::Info("Green Win");
    if (whiteWins) {
        PlayWhitePart();
    } else {
        PlayBlackPart();
    }
    for (const auto& f : onVictoryDeclared) f();
}

// Lends the reason to DeclareEnd for the length of one call: the victory is declared in full
// before the reset. A loser other than White or Black ends nothing.
void Board::WinBy(EndReason reason, std::string_view loser) {
    if (once) return;
    pendingReason_ = reason;
    if (loser == "White") VictoryB();
    else if (loser == "Black") VictoryW();
    pendingReason_.reset();
}

void Board::Resign(std::string_view side) {
    if (!once) engine::Log::Info(std::string(side) + " resigns");
    WinBy(EndReason::Resigned, side);
}

void Board::NoMoveLeft(std::string_view side) {
    if (!once) engine::Log::Info(std::string(side) + " has no move");
    WinBy(EndReason::NoMove, side);
}

// Unlike DeclareEnd, this starts no effects and does not call the onVictoryDeclared callbacks.
void Board::DeclareDraw() {
    if (once) return;
    once = true;
    endReason = EndReason::QuietMoves;
    ShowEndPanel(false, true);
    SetText(ResultWhiteText, "Draw");
    SetText(ResultBlackText, "Draw");
    Show(TurnPanel, false);
    hasplayed = true;  // a draw earns nothing: no win bookkeeping may follow
    engine::Log::Info("Draw");
}

void Board::VictoryW() { DeclareEnd(true); }
void Board::VictoryB() { DeclareEnd(false); }

void Board::PlayWhitePart() {
    SetText(ResultWhiteText, "Winner");
    SetText(ResultBlackText, "Looser");
    StartCoroutine(Wpartical());
    StartCoroutine(WApartical());
    Show(TurnPanel, false);
}

void Board::PlayBlackPart() {
    SetText(ResultWhiteText, "Looser");
    SetText(ResultBlackText, "Winner");
    StartCoroutine(Bpartical());
    StartCoroutine(BApartical());
    Show(TurnPanel, false);
}

engine::Coroutine Board::Wpartical() {
    co_await engine::waitSeconds(0.5);
    if (whiteParticalsystem) whiteParticalsystem->Play();
}

engine::Coroutine Board::Bpartical() {
    co_await engine::waitSeconds(0.5);
    if (BlackParticalsystem) BlackParticalsystem->Play();
}

// hasplayed is read only after the wait, so a flag set during those 1.5 seconds still stops the
// sound and the saving. Setting it at the end keeps the win from being booked twice.
engine::Coroutine Board::WApartical() {
    co_await engine::waitSeconds(1.5);
    if (playAnimpartical) playAnimpartical->playanimatioofpartical();
    if (hasplayed) co_return;
    if (source) source->PlayOneShot(winningSound);
    engine::SettingsStore& store = engine().settings();
    const std::string& sceneName = engine().activeSceneName();
    // The scene decides the booking: kAIScene counts wins, kLocalScene saves nothing, and other
    // scenes are treated as levels to unlock.
    if (sceneName == kAIScene) {
        const int won = store.GetInt("wonCount", 0) + 1;
        store.SetInt("wonCount", won);
        SetText(WinCountText, std::to_string(won));  // the box shows the new total at once
    }
    if (sceneName != kLocalScene && sceneName != kAIScene) {
        // Progress only rises: with 6 stored, a NextToUnlock of 4 changes nothing, while 7
        // replaces it.
        if (NextToUnlock > store.GetInt("levelReached", 0)) store.SetInt("levelReached", NextToUnlock);
    }
    hasplayed = true;
}

engine::Coroutine Board::BApartical() {
    co_await engine::waitSeconds(1.5);
    if (playAnimparticalbalck) playAnimparticalbalck->playblackparticalanim();
    if (!hasplayed) {
        if (source) source->PlayOneShot(winningSound);
        hasplayed = true;
    }
}

void Board::CheckVictory() {
    // If neither name is found, VictoryB takes effect and once turns the second call into nothing.
    if (!scene().Find("WhitePawn")) VictoryB();
    if (!scene().Find("BlackPawn")) VictoryW();
}

}  // namespace c3d
