#include "scenes/PlayScene.h"

#include <sstream>

#include "ai/CompactPosition.h"
#include "board/Board.h"
#include "comforts/Journal.h"
#include "board/Game.h"
#include "board/GameBoard.h"
#include "board/PieceLooks.h"
#include "board/PieceAnimator.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/Visuals.h"
#include "presentation/Brightness.h"
#include "presentation/DetectTouchMovement.h"
#include "presentation/ParticalAnim.h"
#include "presentation/ParticalAnimbalck.h"
#include "presentation/PieceLook.h"
#include "presentation/SelectedSquare.h"
#include "presentation/VictoryClips.h"
#include "presentation/ViewResetButton.h"
#include "modes/PlayControls.h"
#include "scenes/ModeSceneParts.h"
#include "scenes/PortraitLayout.h"
#include "scenes/SceneTable.h"
#include "scenes/ShellSceneParts.h"
#include "scenes/ShellScenes.h"
#include "shell/MainManu.h"

namespace c3d::scenes {

namespace {

constexpr glm::vec4 kWhitePieceColor{0.92f, 0.89f, 0.80f, 1.0f};
constexpr glm::vec4 kBlackPieceColor{0.16f, 0.14f, 0.13f, 1.0f};
constexpr glm::vec4 kMarkerColor{0.25f, 0.85f, 0.35f, 0.55f};
constexpr glm::vec4 kSelectedColor{1.0f, 0.78f, 0.25f, 0.6f};
constexpr glm::vec4 kPathColor{0.95f, 0.45f, 0.15f, 1.0f};
constexpr glm::vec3 kBoardCentre{3.5f, 0.0f, 3.5f};
// Above Resign, its right edge in line with it.
constexpr engine::UiRect kResetViewRect{0.87f, 0.835f, 0.12f, 0.05f};
constexpr const char* kCapturedCaption = "Captured:";
// Far from the board and the camera's view: the template is never seen or tapped.
constexpr glm::vec3 kTemplateParking{1000.0f, -1000.0f, 1000.0f};

// Keeps a copy of another label's text after a caption (the end panel shows the in-play
// scores as "Captured: 4").
class MirrorText final : public engine::Component {
public:
    engine::Text* from = nullptr;
    engine::Text* to = nullptr;
    std::string prefix;

protected:
    void lateUpdate() override {
        if (from && to) to->text = prefix + from->text;
    }
};

engine::Text& AddText(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                      engine::UiRect rect, std::string text, engine::TextAlign align,
                      float fontScale = 1.0f, glm::vec4 color = glm::vec4(1.0f)) {
    return parts::Label(scene, name, rect, std::move(text), fontScale, color, parent, align, 11);
}

engine::GameObject& AddPanel(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                             engine::UiRect rect, std::string title, int sortOrder,
                             glm::vec4 background = {0.08f, 0.09f, 0.12f, 0.85f}) {
    engine::GameObject& object = scene.CreateObject(name, std::string(engine::GameObject::kUntagged), parent);
    auto& panel = object.AddComponent<engine::Panel>();
    panel.rect = rect;
    panel.title = std::move(title);
    panel.sortOrder = sortOrder;
    panel.background = background;
    panel.raycastTarget = false;  // the board behind stays tappable
    return object;
}

engine::LineRenderer& AddPathLine(engine::Scene& scene, const std::string& name) {
    engine::GameObject& object = scene.CreateObject(name);
    auto& line = object.AddComponent<engine::LineRenderer>();
    line.SetPositionCount(2);
    line.startWidth = 0.08f;
    line.endWidth = 0.08f;
    line.color = kPathColor;
    return line;
}

engine::GameObject& AddVictoryEffect(engine::Scene& scene, const std::string& name,
                                     std::vector<glm::vec4> colors, engine::AnimationClip clip) {
    engine::GameObject& object = scene.CreateObject(name);
    object.transform().localPosition = kBoardCentre + glm::vec3(0.0f, 0.6f, 0.0f);
    auto& emitter = object.AddComponent<engine::ParticleEmitter>();
    emitter.emitting = false;
    emitter.rate = 160.0f;
    emitter.speed = 3.5f;
    emitter.lifetime = 2.5f;
    emitter.size = 0.09f;
    emitter.colors = std::move(colors);
    object.AddComponent<engine::ClipPlayer>().AddClip(std::move(clip));
    return object;
}

}  // namespace

std::string SideTagOf(const std::string& pieceName) {
    return pieceName.rfind("White", 0) == 0 ? "WhitePawn" : "BlackPawn";
}

engine::GameObject& MakePiece(engine::Scene& scene, const std::string& name, const glm::vec3& position) {
    engine::GameObject& piece = scene.CreateObject(name, SideTagOf(name));
    piece.transform().localPosition = position;
    piece.transform().localScale = glm::vec3(0.82f);
    auto& mesh = piece.AddComponent<engine::MeshRenderer>();
    mesh.mesh = PieceMeshFor(name);  // PieceLooks keeps it in step with later renames
    mesh.color = SideTagOf(name) == "WhitePawn" ? kWhitePieceColor : kBlackPieceColor;
    auto& collider = piece.AddComponent<engine::BoxCollider>();
    // The disc mesh hangs below its origin (its top face): the box covers the body.
    collider.center = {0.0f, -0.09f, 0.0f};
    collider.size = {0.9f, 0.24f, 0.9f};
    AddPieceAnimations(piece.AddComponent<engine::Animator>());
    return piece;
}

PlayScene BuildPlayScene(engine::Scene& scene, const PlaySceneOptions& options) {
    PlayScene out;

    // Camera on White's side, looking at the board's centre; light; the board itself.
    engine::GameObject& camera = scene.CreateObject("Main Camera", "MainCamera");
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.fieldOfView = 50.0f;
    camera.transform().localPosition = {3.5f, 9.0f, -4.0f};
    camera.transform().LookAt(kBoardCentre);
    out.camera = &camera;
    // The player pans and zooms the view (drag, wheel, one finger, two fingers); the Home key
    // and the "Reset view" button, shown while the view is moved, put it back.
    auto& view = camera.AddComponent<DetectTouchMovement>();
    engine::Button& resetView = parts::ButtonAt(scene, "ResetView", kResetViewRect, "Reset view",
                                                [&view] { view.ResetView(); });
    resetView.gameObject().SetActive(false);
    auto& resetShown = camera.AddComponent<ViewResetButton>();
    resetShown.view = &view;
    resetShown.button = &resetView.gameObject();
    // The brightness the player set in the settings.
    camera.AddComponent<Brightness1>();

    engine::GameObject& light = scene.CreateObject("Directional Light");
    light.AddComponent<engine::DirectionalLight>();

    engine::GameObject& boardMesh = scene.CreateObject("Board");
    boardMesh.transform().localPosition = kBoardCentre;
    boardMesh.AddComponent<engine::MeshRenderer>().mesh = "board";

    // Pieces: the standard start through GameBoard (created before StartPoint, so the men exist
    // at the board's first frame), or the scene's own list.
    if (!options.pieces) {
        engine::GameObject& placer = scene.CreateObject("GameBoard");
        auto& gameBoard = placer.AddComponent<GameBoard>();
        engine::GameObject& white = MakePiece(scene, "WhitePawn", kTemplateParking);
        engine::GameObject& black = MakePiece(scene, "BlackPawn", kTemplateParking);
        white.SetActive(false);
        black.SetActive(false);
        gameBoard.whitePawn = &white;
        gameBoard.blackPawn = &black;
    } else {
        for (const PieceSpec& p : *options.pieces) {
            if (!IsInside(p.column, p.row)) continue;  // a piece off the board has no square
            MakePiece(scene, p.name,
                      {static_cast<float>(p.column), GameBoard::kManHeight, static_cast<float>(p.row)});
        }
    }

    // The move marker template: a translucent square with a collider for taps.
    engine::GameObject& quad = scene.CreateObject("InstantiateQuad");
    quad.transform().localPosition = kTemplateParking;
    quad.transform().localScale = {0.9f, 1.0f, 0.9f};
    auto& quadMesh = quad.AddComponent<engine::MeshRenderer>();
    quadMesh.mesh = "quad";
    quadMesh.color = kMarkerColor;
    quadMesh.castShadows = false;
    quad.AddComponent<engine::BoxCollider>().size = {1.0f, 0.05f, 1.0f};
    out.quadTemplate = &quad;

    // Move path lines (Black's unanimated moves) and the victory effects.
    engine::LineRenderer& path1 = AddPathLine(scene, "MovePath1");
    engine::LineRenderer& path2 = AddPathLine(scene, "MovePath2");
    engine::LineRenderer& path3 = AddPathLine(scene, "MovePath3");
    engine::GameObject& whiteEffect = AddVictoryEffect(
        scene, "WhiteParticles", {{1.0f, 0.85f, 0.2f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.3f, 0.9f, 0.4f, 1.0f}},
        presentation::WhiteVictoryClip());
    engine::GameObject& blackEffect = AddVictoryEffect(
        scene, "BlackParticles", {{0.8f, 0.1f, 0.1f, 1.0f}, {0.25f, 0.25f, 0.3f, 1.0f}},
        presentation::BlackVictoryClip());

    // In-play labels: Black's side at the top, White's at the bottom, as seen from White's side.
    using engine::TextAlign;
    // The score boxes say what their number is: the pieces that side has captured.
    engine::GameObject& whiteHud = AddPanel(scene, "WhiteHud", nullptr, {0.01f, 0.84f, 0.24f, 0.14f}, "White", 1);
    engine::Text& displayW = AddText(scene, "WhiteName", &whiteHud, {0.02f, 0.88f, 0.22f, 0.04f}, "", TextAlign::Left, 1.2f);
    AddText(scene, "WhiteScoreCaption", &whiteHud, {0.02f, 0.93f, 0.08f, 0.04f}, kCapturedCaption, TextAlign::Left, 1.2f);
    engine::Text& scoreW = AddText(scene, "WhiteScore", &whiteHud, {0.10f, 0.93f, 0.13f, 0.04f}, "0", TextAlign::Left, 1.2f);
    engine::GameObject& blackHud = AddPanel(scene, "BlackHud", nullptr, {0.01f, 0.02f, 0.24f, 0.14f}, "Black", 1);
    engine::Text& displayB = AddText(scene, "BlackName", &blackHud, {0.02f, 0.06f, 0.22f, 0.04f}, "", TextAlign::Left, 1.2f);
    AddText(scene, "BlackScoreCaption", &blackHud, {0.02f, 0.11f, 0.08f, 0.04f}, kCapturedCaption, TextAlign::Left, 1.2f);
    engine::Text& scoreB = AddText(scene, "BlackScore", &blackHud, {0.10f, 0.11f, 0.13f, 0.04f}, "0", TextAlign::Left, 1.2f);
    engine::GameObject& winsHud = AddPanel(scene, "WinsHud", nullptr, {0.80f, 0.02f, 0.19f, 0.09f}, "Wins vs computer", 1);
    engine::Text& winCount = AddText(scene, "WinCount", &winsHud, {0.81f, 0.06f, 0.17f, 0.04f}, "0", TextAlign::Right, 1.2f);

    engine::GameObject& turnPanel = AddPanel(scene, "TurnPanel", nullptr, {0.38f, 0.02f, 0.24f, 0.07f}, "", 2);
    engine::Text& whiteTurn = AddText(scene, "WhiteTurn", &turnPanel, {0.38f, 0.035f, 0.24f, 0.04f}, "White to move", TextAlign::Center, 1.3f);
    engine::Text& blackTurn = AddText(scene, "BlackTurn", &turnPanel, {0.38f, 0.035f, 0.24f, 0.04f}, "Black to move", TextAlign::Center, 1.3f);
    blackTurn.gameObject().SetActive(false);
    out.turnPanel = &turnPanel;
    out.whiteTurn = &whiteTurn.gameObject();
    out.blackTurn = &blackTurn.gameObject();

    // End panel, on the lower half of the screen so that the celebration rising over the board
    // stays in view: the result (level complete or failed, or the mode's own words, or a draw),
    // why the game ended, both names, the result words and the captures.
    engine::GameObject& winPanel = AddPanel(scene, "WinPanel", nullptr, {0.30f, 0.47f, 0.40f, 0.47f}, "Game over", 20,
                                            {0.05f, 0.06f, 0.09f, 0.93f});
    winPanel.GetComponent<engine::Panel>()->raycastTarget = true;  // the finished board is not tapped through it
    auto endText = [&](const char* name, engine::UiRect rect, std::string text, float scale,
                       glm::vec4 color = glm::vec4(1.0f)) -> engine::Text& {
        engine::Text& t = AddText(scene, name, &winPanel, rect, std::move(text), TextAlign::Center, scale, color);
        t.sortOrder = 21;
        return t;
    };
    engine::Text& complete = endText("LevelComplete", {0.31f, 0.515f, 0.38f, 0.06f}, "Level complete", 1.6f, {0.4f, 1.0f, 0.5f, 1.0f});
    engine::Text& failed = endText("LevelFailed", {0.31f, 0.515f, 0.38f, 0.06f}, "Level failed", 1.6f, {1.0f, 0.4f, 0.35f, 1.0f});
    engine::Text& drawn = endText("DrawResult", {0.31f, 0.515f, 0.38f, 0.06f}, "Draw", 1.6f, {0.85f, 0.85f, 0.95f, 1.0f});
    engine::Text& reason = endText("EndReason", {0.31f, 0.58f, 0.38f, 0.04f}, "", 1.05f, {0.8f, 0.8f, 0.85f, 1.0f});
    endText("WhiteCaption", {0.31f, 0.63f, 0.18f, 0.04f}, "White", 1.0f, {0.7f, 0.7f, 0.75f, 1.0f});
    endText("BlackCaption", {0.51f, 0.63f, 0.18f, 0.04f}, "Black", 1.0f, {0.7f, 0.7f, 0.75f, 1.0f});
    engine::Text& winWhiteName = endText("WinWhiteName", {0.31f, 0.67f, 0.18f, 0.05f}, "", 1.3f);
    engine::Text& winBlackName = endText("WinBlackName", {0.51f, 0.67f, 0.18f, 0.05f}, "", 1.3f);
    engine::Text& resultWhite = endText("ResultWhite", {0.31f, 0.72f, 0.18f, 0.05f}, "", 1.6f, {1.0f, 0.85f, 0.3f, 1.0f});
    engine::Text& resultBlack = endText("ResultBlack", {0.51f, 0.72f, 0.18f, 0.05f}, "", 1.6f, {1.0f, 0.85f, 0.3f, 1.0f});
    engine::Text& endScoreW = endText("EndScoreWhite", {0.31f, 0.78f, 0.18f, 0.05f}, "", 1.15f);
    engine::Text& endScoreB = endText("EndScoreBlack", {0.51f, 0.78f, 0.18f, 0.05f}, "", 1.15f);
    // A finished game can be played again without the menus (the Restart control's new game).
    engine::GameObject& again = scene.CreateObject("PlayAgain", std::string(engine::GameObject::kUntagged), &winPanel);
    auto& againButton = again.AddComponent<engine::Button>();
    againButton.rect = {0.42f, 0.86f, 0.16f, 0.05f};
    againButton.label = "Play again";
    againButton.sortOrder = 22;
    out.winPanel = &winPanel;

    // StartPoint last: its board takes the starting counts after GameBoard placed the men.
    engine::GameObject& startPoint = scene.CreateObject("StartPoint");
    auto& sound = startPoint.AddComponent<engine::AudioSource>();
    auto& board = startPoint.AddComponent<Board>();
    auto& game = startPoint.AddComponent<Game>();
    startPoint.AddComponent<PieceLooks>();  // after Board: a man renamed to a queen is drawn crowned
    auto& mirror = startPoint.AddComponent<MirrorText>();
    mirror.from = &scoreW;
    mirror.to = &endScoreW;
    mirror.prefix = kCapturedCaption + std::string(" ");
    auto& mirrorB = startPoint.AddComponent<MirrorText>();
    mirrorB.from = &scoreB;
    mirrorB.to = &endScoreB;
    mirrorB.prefix = mirror.prefix;

    board.playAnimpartical = &whiteEffect.AddComponent<ParticalAnim>();
    board.playAnimparticalbalck = &blackEffect.AddComponent<ParticalAnimbalck>();
    board.WinPanel = &winPanel;
    board.LevelComplete = &complete.gameObject();
    board.LevelFailed = &failed.gameObject();
    board.DrawResult = &drawn.gameObject();
    board.EndReasonText = &reason;
    board.TurnPanel = &turnPanel;
    board.WinWhiteNameText = &winWhiteName;
    board.WinBlackNameText = &winBlackName;
    board.displayWtext = &displayW;
    board.displayBtext = &displayB;
    board.ResultWhiteText = &resultWhite;
    board.ResultBlackText = &resultBlack;
    board.ScoreWhiteText = &scoreW;
    board.SCoreBlackText = &scoreB;
    board.whiteParticalsystem = whiteEffect.GetComponent<engine::ParticleEmitter>();
    board.BlackParticalsystem = blackEffect.GetComponent<engine::ParticleEmitter>();
    board.source = &sound;
    board.GuttiSound = engine::AudioClip{"move"};
    board.winningSound = engine::AudioClip{"win"};
    board.WinCountText = &winCount;
    board.NextToUnlock = options.nextToUnlock;
    board.lineRenderer1 = &path1;
    board.lineRenderer2 = &path2;
    board.lineRenderer3 = &path3;

    // The selected man's square glows while its markers are shown.
    engine::GameObject& selected = scene.CreateObject("SelectedSquare");
    selected.transform().localScale = {0.96f, 1.0f, 0.96f};
    auto& selectedMesh = selected.AddComponent<engine::MeshRenderer>();
    selectedMesh.mesh = "quad";
    selectedMesh.color = kSelectedColor;
    selectedMesh.castShadows = false;
    selectedMesh.visible = false;
    selected.AddComponent<SelectedSquare>().selected = [start = &startPoint]() -> engine::GameObject* {
        Board* b = start->removed() ? nullptr : start->GetComponent<Board>();
        return b ? b->GetActivePawn() : nullptr;
    };

    out.startPoint = &startPoint;
    out.board = &board;
    out.game = &game;
    out.controls = AddGameControls(scene, board).controls;
    againButton.AddListener([controls = out.controls] { controls->Restart(); });
    AddShellToPlayScene(scene, out);  // menu button, exit panel, sound volume, statistics, adverts
    // The upright phone's layout, once every mode has added its widgets (at the first frame).
    scene.CreateObject("PortraitLayout").AddComponent<PlayPortraitLayout>();
    return out;
}

GameControls AddGameControls(engine::Scene& scene, Board& board) {
    GameControls out;
    engine::GameObject& object = scene.CreateObject("PlayControls");
    auto& controls = object.AddComponent<PlayControls>();
    controls.board = &board;
    controls.startingSide = Game::s_player;  // what the previous scene or the side choice left
    // The menus' restart: the slot loaded now, once more.
    controls.restart = [&nav = shellparts::Navigation(scene)] { nav.Restart(); };
    out.restart = &parts::ButtonAt(scene, "Restart", kRestartRect, PlayControls::kRestartLabel,
                                   [&controls] { controls.PressRestart(); }, &object);
    out.resign = &parts::ButtonAt(scene, "Resign", kResignRect, PlayControls::kResignLabel,
                                  [&controls] { controls.PressResign(); }, &object);
    controls.restartButton = out.restart;
    controls.resignButton = out.resign;
    out.controls = &controls;
    return out;
}

std::vector<PieceSpec> PiecesOfCells(const std::vector<int>& cells) {
    std::vector<PieceSpec> pieces;
    for (int cell = 0; cell < static_cast<int>(cells.size()); ++cell) {
        const int code = cells[static_cast<std::size_t>(cell)];
        if (code <= 0 || !ai::InTable(cell)) continue;
        const glm::vec2 s = ai::ConvertToVector2(cell);
        const char* name = code == ai::Constants::WhitePawnNumber    ? "WhitePawn"
                           : code == ai::Constants::WhiteQueenNumber ? "WhiteQueen"
                           : code == ai::Constants::BlackPawnNumber  ? "BlackPawn"
                                                                     : "BlackQueen";
        pieces.push_back({name, static_cast<int>(s.x), static_cast<int>(s.y)});
    }
    return pieces;
}

PlaySceneOptions WithResumedStart(engine::Scene& scene, PlaySceneOptions options) {
    const comforts::LoadedJournal* resume = comforts::PendingResume(scene.engine().activeSceneSlot());
    if (!resume || options.pieces) return options;
    const comforts::BoardSetup& start = resume->journal->start;
    if (start.cells != comforts::StartSetup(start.toMove).cells) options.pieces = PiecesOfCells(start.cells);
    options.sideToMove = std::string(ai::SideText(start.toMove));
    return options;
}

std::optional<std::vector<PieceSpec>> ParsePieces(const std::string& text) {
    std::vector<PieceSpec> pieces;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        const auto at = token.find('@');
        const auto comma = token.find(',', at == std::string::npos ? 0 : at);
        if (at == std::string::npos || comma == std::string::npos) return std::nullopt;
        const std::string kind = token.substr(0, at);
        std::string name;
        if (kind == "w") name = "WhitePawn";
        else if (kind == "b") name = "BlackPawn";
        else if (kind == "WQ") name = "WhiteQueen";
        else if (kind == "BQ") name = "BlackQueen";
        else return std::nullopt;
        const std::string c = token.substr(at + 1, comma - at - 1);
        const std::string r = token.substr(comma + 1);
        if (c.size() != 1 || r.size() != 1 || c[0] < '0' || c[0] > '7' || r[0] < '0' || r[0] > '7')
            return std::nullopt;
        pieces.push_back({name, c[0] - '0', r[0] - '0'});
    }
    return pieces;
}

}  // namespace c3d::scenes
