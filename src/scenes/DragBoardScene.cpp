// The scene "DragBoard": drag-and-drop checkers for two people. The white side plays green
// (the template P1Piece, rows 4 to 7, moving first), the black side blue (P2Piece, rows 0 to 3,
// nearest the camera). The templates wait inactive far from the board, so that neither the
// victory check nor the pointer ever meets them.
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/Visuals.h"
#include "minigames/G12Board.h"
#include "minigames/Piece.h"
#include "presentation/Brightness.h"
#include "scenes/MinigameScenes.h"
#include "scenes/ModeSceneParts.h"
#include "scenes/SceneSlots.h"

namespace c3d::scenes {

namespace {

constexpr glm::vec4 kGreen{0.30f, 0.78f, 0.38f, 1.0f};
constexpr glm::vec4 kBlue{0.25f, 0.48f, 0.92f, 1.0f};
constexpr glm::vec3 kParking{1000.0f, -1000.0f, 1000.0f};
// The board's squares: their top at y = -0.15, so that a piece standing at y = 0 (the disc hangs
// below its origin, 0.15 at the pieces' scale) rests on them.
constexpr float kSquaresTop = -0.15f;

engine::GameObject& MakeTemplate(engine::Scene& scene, const char* name, bool white, glm::vec4 color) {
    engine::GameObject& piece = scene.CreateObject(name);
    piece.transform().localPosition = kParking;
    piece.transform().localScale = glm::vec3(0.82f);
    auto& mesh = piece.AddComponent<engine::MeshRenderer>();
    mesh.mesh = "disc";
    mesh.color = color;
    auto& rules = piece.AddComponent<minigames::Piece>();
    rules.IsWhite = white;
    piece.SetActive(false);
    return piece;
}

}  // namespace

DragBoardScene BuildDragBoardScene(engine::Scene& scene) {
    DragBoardScene out;
    engine::GameObject& camera = scene.CreateObject("Main Camera", "MainCamera");
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.fieldOfView = 50.0f;
    camera.transform().localPosition = {0.0f, 9.3f, -7.3f};
    camera.transform().LookAt({0.0f, kSquaresTop, 0.6f});
    camera.AddComponent<Brightness1>();  // the brightness the player set in the settings
    out.camera = &camera;
    scene.CreateObject("Directional Light").AddComponent<engine::DirectionalLight>();

    // The board's look, and the surface the pointer picks: exactly the 8 × 8 squares.
    engine::GameObject& look = scene.CreateObject("BoardMesh");
    look.transform().localPosition = {0.0f, kSquaresTop - 0.2f, 0.0f};
    look.AddComponent<engine::MeshRenderer>().mesh = "board";
    engine::GameObject& surface = scene.CreateObject("BoardSurface");
    surface.setLayer(minigames::G12Board::kBoardLayer);
    auto& box = surface.AddComponent<engine::BoxCollider>();
    box.center = {0.0f, kSquaresTop - 0.05f, 0.0f};
    box.size = {8.0f, 0.1f, 8.0f};
    out.surface = &surface;

    engine::GameObject& green = MakeTemplate(scene, "GreenPiece", true, kGreen);
    engine::GameObject& blue = MakeTemplate(scene, "BluePiece", false, kBlue);

    // Turn indicators, the victory panel (it leaves the board free: play goes on), the menu.
    engine::Text& p1 = parts::Label(scene, "P1", {0.35f, 0.03f, 0.30f, 0.06f}, "Green to move", 1.6f, kGreen);
    engine::Text& p2 = parts::Label(scene, "P2", {0.35f, 0.03f, 0.30f, 0.06f}, "Blue to move", 1.6f, kBlue);
    // The victory panel sits over the turn line (the indicators go on switching behind it) and
    // leaves the board free: play goes on after a victory.
    engine::GameObject& winPanel = scene.CreateObject("WinPanel");
    auto& panel = winPanel.AddComponent<engine::Panel>();
    panel.rect = {0.33f, 0.012f, 0.34f, 0.16f};
    panel.background = {0.05f, 0.06f, 0.09f, 0.96f};
    panel.raycastTarget = false;
    panel.sortOrder = 20;
    engine::Text& winText = parts::Label(scene, "WinText", {0.33f, 0.025f, 0.34f, 0.07f}, "", 2.0f,
                                         {1.0f, 0.85f, 0.3f, 1.0f}, &winPanel);
    winText.sortOrder = 21;
    engine::Engine& engine = scene.engine();
    engine::Button& again = parts::ButtonAt(scene, "PlayAgain", {0.36f, 0.11f, 0.13f, 0.045f}, "Play again",
                                            [&engine] { engine.LoadScene(kDragBoard); }, &winPanel);
    again.sortOrder = 22;
    engine::Button& menuOnPanel = parts::ButtonAt(scene, "WinMenu", {0.51f, 0.11f, 0.13f, 0.045f}, "Menu",
                                                  [&engine] { engine.LoadScene(kMainMenu); }, &winPanel);
    menuOnPanel.sortOrder = 22;
    parts::ButtonAt(scene, "Menu", {0.015f, 0.025f, 0.09f, 0.045f}, "Menu", [&engine] { engine.LoadScene(kMainMenu); });
    parts::Label(scene, "Hint", {0.0f, 0.19f, 1.0f, 0.035f},
                 "Drag a piece onto a diagonal square; jump an opponent to capture it", 1.0f,
                 {0.8f, 0.8f, 0.85f, 1.0f});

    engine::GameObject& object = scene.CreateObject("G12Board");
    auto& board = object.AddComponent<minigames::G12Board>();
    board.WinPanel = &winPanel;
    board.WinText = &winText;
    board.P1Piece = &green;
    board.P2Piece = &blue;
    board.P1 = &p1.gameObject();
    board.P2 = &p2.gameObject();
    board.backSlot = kMainMenu;
    out.board = &board;
    return out;
}

}  // namespace c3d::scenes
