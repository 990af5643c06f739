// The scene "FourInARow": the 14 × 9 upright board seen straight on through an orthographic
// camera (so a tap's pick-ray origin x is the world x under the pointer), the two disk templates
// (inactive, far away), the advisor's hint arrow, the turn line, the result panel with a restart,
// and the choice of opponent: a friend on the same device, or the computer at a strength from 1
// to 7 playing Blue (second) or Red (first).
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/Visuals.h"
#include "minigames/ComputerOpponent.h"
#include "minigames/FallingDisk.h"
#include "minigames/FourInARowHud.h"
#include "minigames/GameController.h"
#include "presentation/Brightness.h"
#include "scenes/MinigameScenes.h"
#include "scenes/ModeSceneParts.h"
#include "scenes/SceneSlots.h"

namespace c3d::scenes {

namespace {

// Builds the whole scene in one pass and hands back pointers to its camera, controller, opponent
// and hud. Visible pieces come first, because the controller and the hud are then wired to them by
// plain pointers. Input runs through callbacks: buttons, slider and toggles change the opponent's
// settings, restart the controller, set the hud's hint flag or load the menu. The hud is made
// last, since it needs the address of nearly everything before it.
constexpr glm::vec4 kRed{0.86f, 0.16f, 0.14f, 1.0f};
constexpr glm::vec4 kBlue{0.16f, 0.38f, 0.90f, 1.0f};
constexpr glm::vec4 kBoardColour{0.93f, 0.78f, 0.30f, 1.0f};
// Far below and to the side of the camera's view, so a disk left here can't appear in the picture.
constexpr glm::vec3 kParking{1000.0f, -1000.0f, 1000.0f};

// Makes one template per colour; the two differ only in name and colour. The caller keeps the
// address in the controller, so the object must live as long as the controller uses it.
engine::GameObject& MakeDisk(engine::Scene& scene, const char* name, glm::vec4 color) {
    engine::GameObject& disk = scene.CreateObject(name);
    disk.transform().localPosition = kParking;
    auto& mesh = disk.AddComponent<engine::MeshRenderer>();
    mesh.mesh = "disk_upright";
    mesh.color = color;
    disk.AddComponent<minigames::FallingDisk>();
    disk.SetActive(false);
    return disk;
}

// Used for both the first text and the slider's updates, so the wording can't drift apart: 3 gives
// "Computer strength: 3".
std::string StrengthLabel(int strength) { return "Computer strength: " + std::to_string(strength); }

}  // namespace

FourInARowScene BuildFourInARowScene(engine::Scene& scene) {
    FourInARowScene out;
    engine::Engine& engine = scene.engine();

    // Looking along +z at the board's front; the view is wider than the board so that the
    // panel on the right leaves it free.
    engine::GameObject& camera = scene.CreateObject("Main Camera", "MainCamera");
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 5.8f;
    cam.clearColor = {0.10f, 0.11f, 0.15f, 1.0f};
    // The camera's x lies 2.4 units past the board's centre at 7.0, which moves the board off the
    // middle of the picture and clear of the options panel.
    camera.transform().localPosition = {9.4f, 4.7f, -10.0f};
    camera.transform().localRotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    camera.AddComponent<Brightness1>();  // the brightness the player set in the settings
    out.camera = &camera;
    engine::GameObject& light = scene.CreateObject("Directional Light");
    auto& sun = light.AddComponent<engine::DirectionalLight>();
    // The light travels downwards and towards +z, so it falls on the board face that the camera
    // sees.
    sun.direction = {-0.45f, -1.0f, 0.5f};
    sun.ambient = 0.5f;

    engine::GameObject& board = scene.CreateObject("UprightBoard");
    // Half of 14 and half of 9: a mesh centred on its own origin then covers x from 0 to 14 and y
    // from 0 to 9.
    board.transform().localPosition = {7.0f, 4.5f, 0.0f};
    auto& boardMesh = board.AddComponent<engine::MeshRenderer>();
    boardMesh.mesh = "upright_board";
    boardMesh.color = kBoardColour;

    engine::GameObject& red = MakeDisk(scene, "RedDisk", kRed);
    engine::GameObject& blue = MakeDisk(scene, "BlueDisk", kBlue);

    engine::GameObject& arrow = scene.CreateObject("HintArrow");
    arrow.transform().localScale = glm::vec3(0.9f);
    auto& arrowMesh = arrow.AddComponent<engine::MeshRenderer>();
    arrowMesh.mesh = "arrow_down";
    // The hint is a marker, not a piece, so it throws no shadow on the board.
    arrowMesh.castShadows = false;
    arrow.SetActive(false);

    engine::GameObject& lineObject = scene.CreateObject("WinningLine");
    auto& line = lineObject.AddComponent<engine::LineRenderer>();
    line.startWidth = 0.16f;
    line.endWidth = 0.16f;
    line.color = {1.0f, 0.95f, 0.55f, 1.0f};
    // Hidden through the renderer's flag, while the object itself stays active, unlike the arrow
    // and the result panel.
    line.visible = false;

    // The game.
    engine::GameObject& object = scene.CreateObject("GameController");
    auto& controller = object.AddComponent<minigames::GameController>();
    controller.redObject = &red;
    controller.blueObject = &blue;
    auto& opponent = object.AddComponent<minigames::ComputerOpponent>();
    opponent.controller = &controller;
    out.controller = &controller;
    out.opponent = &opponent;

    // The turn line over the board, the panel of choices on the right.
    engine::Text& turn = parts::Label(scene, "TurnText", {0.02f, 0.015f, 0.70f, 0.06f}, "Red to move", 1.6f, kRed);
    engine::GameObject& side = scene.CreateObject("OptionsPanel");
    auto& sidePanel = side.AddComponent<engine::Panel>();
    sidePanel.rect = {0.755f, 0.12f, 0.23f, 0.62f};
    sidePanel.title = "Four in a row";
    sidePanel.raycastTarget = false;
    // The slider and toggles inside use 12, which puts them above this background.
    sidePanel.sortOrder = 10;
    engine::Text& mode = parts::Label(scene, "ModeText", {0.765f, 0.18f, 0.21f, 0.04f}, "Two players", 1.1f,
                                      glm::vec4(1.0f), &side, engine::TextAlign::Left);
    engine::Slider* strengthSlider = nullptr;
    engine::Text* strengthText = nullptr;
    engine::Toggle* redToggle = nullptr;
    parts::ButtonAt(scene, "TwoPlayers", {0.765f, 0.24f, 0.21f, 0.05f}, "Two players",
                    [&opponent, &controller] {
                        // Passes the present colour back in, so switching to two players doesn't
                        // alter the choice of side. The opponent is set before the restart, so the
                        // new game begins under the new mode.
                        opponent.Play(false, opponent.computerPlaysRed());
                        controller.Restart();
                    }, &side);
    parts::ButtonAt(scene, "AgainstComputer", {0.765f, 0.30f, 0.21f, 0.05f}, "Against the computer",
                    [&opponent, &controller] {
                        opponent.Play(true, opponent.computerPlaysRed());
                        controller.Restart();
                    }, &side);
    strengthText = &parts::Label(scene, "StrengthText", {0.765f, 0.37f, 0.21f, 0.04f}, StrengthLabel(opponent.strength),
                                 1.0f, glm::vec4(1.0f), &side, engine::TextAlign::Left);
    engine::GameObject& sliderObject = scene.CreateObject("Strength", std::string(engine::GameObject::kUntagged), &side);
    strengthSlider = &sliderObject.AddComponent<engine::Slider>();
    strengthSlider->rect = {0.765f, 0.41f, 0.21f, 0.04f};
    strengthSlider->minValue = static_cast<float>(minigames::ComputerOpponent::kMinStrength);
    strengthSlider->maxValue = static_cast<float>(minigames::ComputerOpponent::kMaxStrength);
    // Whole steps mean that the cast to int in the listener drops no fraction.
    strengthSlider->wholeNumbers = true;
    strengthSlider->sortOrder = 12;
    strengthSlider->setValueWithoutNotify(static_cast<float>(opponent.strength));
    // The text pointer is captured by value because it is a local variable, gone when this
    // function returns; the label must therefore exist before this line. A new strength doesn't
    // restart the game.
    strengthSlider->onValueChanged.push_back([&opponent, strengthText](float v) {
        opponent.strength = static_cast<int>(v);
        strengthText->text = StrengthLabel(opponent.strength);
    });
    engine::GameObject& toggleObject = scene.CreateObject("ComputerPlaysRed", std::string(engine::GameObject::kUntagged), &side);
    redToggle = &toggleObject.AddComponent<engine::Toggle>();
    redToggle->rect = {0.765f, 0.47f, 0.21f, 0.04f};
    redToggle->label = "Computer plays Red (first)";
    redToggle->sortOrder = 12;
    // The mode is read first and passed back unchanged, so this toggle alters only the colour. A
    // game between two people goes on undisturbed; one against the computer restarts, because the
    // sides have changed.
    redToggle->onValueChanged.push_back([&opponent, &controller](bool on) {
        const bool playing = opponent.playing();
        opponent.Play(playing, on);
        if (playing) controller.Restart();
    });
    engine::Toggle& hintToggle = scene.CreateObject("ShowHint", std::string(engine::GameObject::kUntagged), &side)
                                     .AddComponent<engine::Toggle>();
    hintToggle.rect = {0.765f, 0.53f, 0.21f, 0.04f};
    hintToggle.label = "Show the advisor's hint";
    hintToggle.sortOrder = 12;
    // Set without notifying, and before the listener exists, so this value doesn't reach the hud.
    // It has to agree with the starting value of the hud's own showHint.
    hintToggle.setIsOnWithoutNotify(true);
    parts::ButtonAt(scene, "Restart", {0.765f, 0.60f, 0.10f, 0.05f}, "Restart", [&controller] { controller.Restart(); }, &side);
    // The two buttons share the column's width: 0.765 + 0.10 leaves a gap of 0.01 before 0.875,
    // and 0.875 + 0.10 ends at 0.975, level with the wider buttons above.
    parts::ButtonAt(scene, "Menu", {0.875f, 0.60f, 0.10f, 0.05f}, "Menu", [&engine] { engine.LoadScene(kMainMenu); }, &side);

    // The result, in the strip above the board (over the turn line), so that the line of four
    // stays in view wherever it is.
    engine::GameObject& result = scene.CreateObject("ResultPanel");
    auto& resultPanel = result.AddComponent<engine::Panel>();
    resultPanel.rect = {0.03f, 0.004f, 0.68f, 0.102f};
    resultPanel.background = {0.05f, 0.06f, 0.09f, 0.96f};
    // Above the options panel's 10 to 12; the texts at 21 and the button at 22 then lie over this
    // background.
    resultPanel.sortOrder = 20;
    resultPanel.raycastTarget = false;
    engine::Text& resultText = parts::Label(scene, "ResultText", {0.05f, 0.012f, 0.30f, 0.06f}, "", 2.0f,
                                            {1.0f, 0.88f, 0.35f, 1.0f}, &result, engine::TextAlign::Left);
    resultText.sortOrder = 21;
    engine::Text& detail = parts::Label(scene, "ResultDetail", {0.05f, 0.068f, 0.40f, 0.03f}, "", 1.0f,
                                        glm::vec4(1.0f), &result, engine::TextAlign::Left);
    detail.sortOrder = 21;
    engine::Button& again = parts::ButtonAt(scene, "PlayAgain", {0.50f, 0.026f, 0.17f, 0.055f}, "Play again",
                                            [&controller] { controller.Restart(); }, &result);
    again.sortOrder = 22;
    // The texts and the button are children of the panel, so this one switch hides them all until
    // a result is due.
    result.SetActive(false);

    engine::GameObject& hudObject = scene.CreateObject("FourInARowHud");
    auto& hud = hudObject.AddComponent<minigames::FourInARowHud>();
    hud.controller = &controller;
    hud.opponent = &opponent;
    hud.turnText = &turn;
    hud.hintArrow = &arrow;
    hud.resultPanel = &result;
    hud.resultText = &resultText;
    hud.resultDetail = &detail;
    hud.winLine = &line;
    hud.modeText = &mode;
    hud.backSlot = kMainMenu;
    // Attached only here because the hud doesn't exist when the toggle is built. The capture
    // refers to the component itself, not to a local, so it stays valid after the return.
    hintToggle.onValueChanged.push_back([&hud](bool on) { hud.showHint = on; });
    out.hud = &hud;
    (void)redToggle;
    return out;
}

}  // namespace c3d::scenes
