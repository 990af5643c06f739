/*
 * Builds the parts that the shell's scenes have in common: a 3D backdrop, panels, captions,
 * buttons, sound, navigation and the exit panel. Each function creates objects in the scene it is
 * given, sets up their components and returns a reference, so a scene builder can go on to adjust
 * the result or use it as a parent. The parts meet through object names: buttons look for
 * "Management" when pressed, and Navigation reuses an object called "Navigation" if it carries the
 * right component. ExitPanel is put together from Card, MenuButton and Navigation.
 */
#include "scenes/ShellSceneParts.h"

#include "board/GameBoard.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "presentation/Brightness.h"
#include "scenes/PlayScene.h"
#include "shell/Exit.h"
#include "shell/MainManu.h"
#include "shell/Menu.h"

namespace c3d::scenes::shellparts {

namespace {
constexpr glm::vec4 kCardBackground{0.07f, 0.08f, 0.11f, 0.96f};
constexpr glm::vec4 kBackdropClear{0.10f, 0.11f, 0.15f, 1.0f};
}  // namespace

engine::Camera& Backdrop(engine::Scene& scene, BackdropView view) {
    engine::GameObject& camera = scene.CreateObject("Main Camera", "MainCamera");
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.fieldOfView = 40.0f;
    cam.clearColor = kBackdropClear;
    if (view == BackdropView::Menu) {
        // Both views differ only in where the camera stands and what it looks at; the board and
        // pieces keep the same world positions.
        camera.transform().localPosition = {0.2f, 6.8f, -6.8f};
        camera.transform().LookAt({0.4f, 0.0f, 3.4f});
    } else {
        camera.transform().localPosition = {3.5f, 7.0f, -9.5f};
        camera.transform().LookAt({3.5f, 2.2f, 3.5f});
    }
    scene.CreateObject("Directional Light").AddComponent<engine::DirectionalLight>();
    engine::GameObject& board = scene.CreateObject("Board");
    // Columns and rows run from 0 to 7 with one unit per square, so the middle of the board is at
    // 3.5 on both axes.
    board.transform().localPosition = {3.5f, 0.0f, 3.5f};
    board.AddComponent<engine::MeshRenderer>().mesh = "board";
    // A game under way: a few men of each side, a white queen.
    const struct {
        const char* name;
        int c, r;
    } pieces[] = {{"WhitePawn", 0, 0}, {"WhitePawn", 2, 0}, {"WhitePawn", 1, 1}, {"WhitePawn", 5, 1},
                  {"WhitePawn", 4, 2}, {"WhitePawn", 3, 3}, {"WhiteQueen", 6, 4}, {"BlackPawn", 5, 5},
                  {"BlackPawn", 2, 6}, {"BlackPawn", 7, 5}, {"BlackPawn", 4, 6}, {"BlackPawn", 1, 7},
                  {"BlackPawn", 6, 6}, {"BlackPawn", 3, 7}};
    for (const auto& p : pieces) {
        // Column goes to x and row to z: the queen at 6, 4 stands at x 6, z 4, raised by
        // kManHeight.
        engine::GameObject& piece = MakePiece(scene, p.name,
                                              {static_cast<float>(p.c), GameBoard::kManHeight, static_cast<float>(p.r)});
        // Scenery: it takes no taps.
        if (auto* box = piece.GetComponent<engine::BoxCollider>()) piece.RemoveComponent(*box);
    }
    camera.AddComponent<Brightness1>();
    return cam;
}

engine::GameObject& Screen(engine::Scene& scene, const std::string& name, engine::GameObject* parent, bool animated) {
    engine::GameObject& object = scene.CreateObject(name, std::string(engine::GameObject::kUntagged), parent);
    auto& panel = object.AddComponent<engine::Panel>();
    panel.rect = {0.0f, 0.0f, 1.0f, 1.0f};
    // Zero alpha keeps the container invisible, and with raycastTarget off, presses pass through
    // it to whatever lies behind.
    panel.background = glm::vec4(0.0f);
    panel.raycastTarget = false;
    panel.sortOrder = 0;
    object.AddComponent<engine::InputGroup>();
    if (animated) {
        // The animator gets its states before Menu is attached to the same object. A screen that
        // is not animated gets neither component, but still has its InputGroup.
        shell::AddMenuStates(object.AddComponent<engine::Animator>());
        object.AddComponent<shell::Menu>();
    }
    return object;
}

engine::GameObject& Card(engine::Scene& scene, const std::string& name, engine::UiRect rect, std::string title,
                         engine::GameObject* parent, int sortOrder) {
    engine::GameObject& object = scene.CreateObject(name, std::string(engine::GameObject::kUntagged), parent);
    auto& panel = object.AddComponent<engine::Panel>();
    panel.rect = rect;
    panel.title = std::move(title);
    panel.background = kCardBackground;
    panel.sortOrder = sortOrder;
    panel.raycastTarget = true;  // presses on a card never reach the scene behind it
    return object;
}

engine::Text& Caption(engine::Scene& scene, const std::string& name, engine::UiRect rect, std::string text,
                      engine::GameObject* parent, float scale, engine::TextAlign align, glm::vec4 color, int sortOrder) {
    engine::GameObject& object = scene.CreateObject(name, std::string(engine::GameObject::kUntagged), parent);
    auto& label = object.AddComponent<engine::Text>();
    label.rect = rect;
    label.text = std::move(text);
    label.fontScale = scale;
    label.align = align;
    label.color = color;
    label.sortOrder = sortOrder;
    return label;
}

engine::GameObject& MenuSounds(engine::Scene& scene) {
    // MenuButton looks the object up by this exact name, so renaming it here alone would silence
    // the buttons.
    engine::GameObject& object = scene.CreateObject("Management");
    object.AddComponent<engine::AudioSource>().clip = engine::AudioClip{"click"};
    return object;
}

engine::Button& MenuButton(engine::Scene& scene, const std::string& name, engine::UiRect rect, std::string label,
                           std::function<void()> onClick, engine::GameObject* parent, int sortOrder) {
    engine::GameObject& object = scene.CreateObject(name, std::string(engine::GameObject::kUntagged), parent);
    auto& button = object.AddComponent<engine::Button>();
    button.rect = rect;
    button.label = std::move(label);
    button.sortOrder = sortOrder;
    // This listener is added before the action, so the click starts even when the action leaves
    // the scene. The sound object is looked up at the press, so MenuSounds may be called before or
    // after the buttons are made; without it the button is silent but still acts.
    button.AddListener([&scene] {
        if (engine::GameObject* sounds = scene.Find("Management"))
            if (auto* source = sounds->GetComponent<engine::AudioSource>()) source->Play();
    });
    // An empty function is left out, because calling an empty std::function throws.
    if (onClick) button.AddListener(std::move(onClick));
    return button;
}

engine::InputField& NameField(engine::Scene& scene, const std::string& name, engine::UiRect rect,
                              std::string placeholder, engine::GameObject* parent) {
    engine::GameObject& object = scene.CreateObject(name, std::string(engine::GameObject::kUntagged), parent);
    auto& field = object.AddComponent<engine::InputField>();
    field.rect = rect;
    field.placeholder = std::move(placeholder);
    field.characterLimit = 16;
    field.sortOrder = kContentOrder;
    return field;
}

shell::MainManu& Navigation(engine::Scene& scene) {
    // Repeated calls share one MainManu. An object of that name without the component is not
    // reused: a new object is made beside it.
    if (engine::GameObject* existing = scene.Find("Navigation"))
        if (auto* nav = existing->GetComponent<shell::MainManu>()) return *nav;
    return scene.CreateObject("Navigation").AddComponent<shell::MainManu>();
}

shell::Exit& ExitPanel(engine::Scene& scene, ExitKind kind, shell::MainManu* navigation,
                       std::function<void()> restart) {
    // Without a given navigation this finds or creates the scene's own, so a scene with an exit
    // panel has one even if no button here uses it directly.
    shell::MainManu& nav = navigation ? *navigation : Navigation(scene);
    engine::GameObject& panel = scene.CreateObject("ExitPanel");
    auto& shade = panel.AddComponent<engine::Panel>();
    shade.rect = {0.0f, 0.0f, 1.0f, 1.0f};
    shade.background = {0.0f, 0.0f, 0.0f, 0.55f};
    shade.sortOrder = kExitOrder;
    shade.raycastTarget = true;  // nothing behind the panel takes a press while it shows

    const bool play = kind == ExitKind::Play;
    const char* title = kind == ExitKind::MainMenu ? "Quit Checkers 3D?" : play ? "Leave this game?" : "Leave?";
    // Must equal the number of add calls for the kind below, since the card's height is worked out
    // from it.
    const int buttons = kind == ExitKind::MainMenu ? 2 : play ? 4 : 3;
    const float w = 0.36f;
    // The title takes the top 0.09 and each button a step of 0.08. Four buttons give a height of
    // 0.46; the last ends at 0.09 + 3 * 0.08 + 0.065 = 0.395, which leaves 0.065 below it. Other
    // counts leave the same margin.
    const float h = 0.14f + 0.08f * static_cast<float>(buttons);
    const engine::UiRect card{0.5f - w * 0.5f, 0.5f - h * 0.5f, w, h};
    // The card and the buttons are children of the panel, so they show and hide with the shade.
    // They sit one and two layers above it, at 41 and 42.
    Card(scene, "ExitCard", card, title, &panel, kExitOrder + 1);

    // The controller has an object of its own outside the panel, so hiding the panel does not stop
    // it.
    engine::GameObject& controller = scene.CreateObject("Exit");
    auto& exit = controller.AddComponent<shell::Exit>();
    exit.exit1 = &panel;
    exit.advertOnPanel = !play;

    float y = card.y + 0.09f;
    // Places a button at the current y and moves y down, so the order of the calls is the order on
    // the card from top to bottom. The lambda holds locals by reference and must not be kept after
    // this function returns; the onClick functions passed in capture only components or the
    // caller's restart.
    auto add = [&](const char* name, const char* label, std::function<void()> onClick) {
        MenuButton(scene, name, {card.x + 0.04f, y, w - 0.08f, 0.065f}, label, std::move(onClick), &panel, kExitOrder + 2);
        y += 0.08f;
    };
    if (play) {
        add("ExitNo", "Keep playing", [&exit] { exit.Nopress(); });
        // The caller's restart takes precedence over the navigation's. It is read only in this
        // branch, so other kinds ignore it.
        if (!restart) restart = [&nav] { nav.Restart(); };
        add("ExitRestart", "Restart", std::move(restart));
        add("ExitYes", "Main menu", [&exit] { exit.YesPress(); });
        add("ExitQuit", "Quit the game", [&exit] { exit.QuiteApp(); });
    } else if (kind == ExitKind::Screen) {
        add("ExitYes", "Main menu", [&exit] { exit.YesPress(); });
        add("ExitQuit", "Quit the game", [&exit] { exit.QuiteApp(); });
        add("ExitNo", "No", [&exit] { exit.Nopress(); });
    } else {
        add("ExitQuit", "Quit", [&exit] { exit.QuiteApp(); });
        add("ExitNo", "No", [&exit] { exit.Nopress(); });
    }
    return exit;
}

}  // namespace c3d::scenes::shellparts
