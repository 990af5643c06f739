// The scene "MainManu": the main menu (see ShellScenes.h for its panels and object names).
#include <string>
#include <vector>

#include "comforts/Strength.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "presentation/CameraAnimations.h"
#include "scenes/MenuPresentation.h"
#include "scenes/PortraitLayout.h"
#include "scenes/ContinueCard.h"
#include "scenes/SceneSlots.h"
#include "scenes/ShellSceneParts.h"
#include "scenes/ShellScenes.h"
#include "shell/GameManager.h"
#include "shell/LevelCatalog.h"
#include "shell/LevelSelector.h"
#include "shell/Links.h"
#include "shell/MainManu.h"
#include "shell/Menu.h"
#include "shell/Saveinfo.h"
#include "shell/States.h"
#include "shell/StoreKeys.h"
#include "shell/Exit.h"
#include "shell/ToggleGroupe.h"

namespace c3d::scenes {

using namespace shellparts;

namespace {

constexpr glm::vec4 kSubtle{0.78f, 0.78f, 0.82f, 1.0f};
constexpr float kColumnX = 0.06f;
constexpr float kColumnW = 0.30f;
constexpr float kButtonH = 0.068f;
constexpr float kButtonStep = 0.083f;

// Looked up afresh at each use instead of being kept by the builder. The result can be null, so
// callers test it before saving anything.
shell::Saveinfo* Settings(engine::Scene& scene) { return scene.FindObjectOfType<shell::Saveinfo>(true); }

// A mode button: enabled exactly when its scene exists in this build; otherwise its label says
// why ("coming soon", or the reason the build gives, such as "not in the browser").
engine::Button& ModeButton(engine::Scene& scene, const std::string& name, float y, const std::string& label,
                           int slot, std::function<void()> onClick, engine::GameObject* parent) {
    // The registry answers two questions about the slot: whether a scene is registered there and,
    // if not, whether a reason was given. Without a reason, "Online" would read "Online (coming
    // soon)".
    const engine::SceneRegistry& registry = scene.engine().registry();
    const bool available = registry.Get(slot) != nullptr;
    const std::string* reason = registry.UnavailableReason(slot);
    engine::Button& b = MenuButton(scene, name, {kColumnX, y, kColumnW, kButtonH},
                                   available ? label : label + " (" + (reason ? *reason : "coming soon") + ")",
                                   std::move(onClick), parent);
    // The button is built even when its scene is missing, so the rows below it keep their places.
    b.interactable = available;
    return b;
}

// Filled in while the menu is built. It is a local of the builder, so listeners copy the pointers
// out of it and do not refer to the struct itself.
struct Panels {
    engine::GameObject* home = nullptr;
    engine::GameObject* computer = nullptr;
    engine::GameObject* two = nullptr;
    engine::GameObject* levels = nullptr;
};

// The panel before a game: a card with the two names, Play and Back.
engine::GameObject& GamePanel(engine::Scene& scene, const std::string& name, const std::string& title,
                              const std::string& whiteField, const std::string& whiteLabel,
                              const std::string& blackField, const std::string& blackLabel,
                              const std::string& startName, std::function<void()> onStart,
                              std::function<void()> onBack) {
    // The object names are derived from `name`: "TwoPanel" gives "TwoPanelCard" and
    // "BackTwoPanel". The builder finds the card and the Back button again by these names, so
    // changing the pattern here breaks those lookups.
    engine::GameObject& screen = Screen(scene, name);
    const engine::UiRect card{kColumnX, 0.2f, 0.36f, 0.52f};
    engine::GameObject& c = Card(scene, name + "Card", card, title, &screen);
    // The margin of 0.025 on each side gives x = 0.085 and w = 0.31. The strength row and the side
    // switch repeat these numbers to line up with the name fields, so change them together.
    const float x = card.x + 0.025f;
    const float w = card.w - 0.05f;
    // Both panels show the pair of names kept last (the run-long settings controller fills
    // them too when it starts in this scene).
    engine::SettingsStore& store = scene.engine().settings();
    Caption(scene, name + "WhiteLabel", {x, card.y + 0.08f, w, 0.04f}, whiteLabel, &c, 0.9f, engine::TextAlign::Left, kSubtle);
    NameField(scene, whiteField, {x, card.y + 0.125f, w, 0.06f}, "White's name", &c)
        .setTextWithoutNotify(store.GetString(shell::keys::kWhiteName, shell::Saveinfo::kDefaultWhite));
    Caption(scene, name + "BlackLabel", {x, card.y + 0.2f, w, 0.04f}, blackLabel, &c, 0.9f, engine::TextAlign::Left, kSubtle);
    // This field ends at 0.2 + 0.245 + 0.06 = 0.505 and the buttons start at 0.2 + 0.42 = 0.62.
    // The free band between them holds the extra row, at 0.525, that the builder adds to either
    // panel.
    NameField(scene, blackField, {x, card.y + 0.245f, w, 0.06f}, "Black's name", &c)
        .setTextWithoutNotify(store.GetString(shell::keys::kBlackName, shell::Saveinfo::kDefaultBlack));
    // Play takes 58% of the inner width and Back starts at 62%, which leaves a gap of 4% between
    // them.
    MenuButton(scene, startName, {x, card.y + 0.42f, w * 0.58f, kButtonH}, "Play", std::move(onStart), &c);
    // Both calls pass an empty onBack. The action that returns home is attached afterwards, once
    // the panels are built, by finding this button by name.
    MenuButton(scene, "Back" + name, {x + w * 0.62f, card.y + 0.42f, w * 0.38f, kButtonH}, "Back", std::move(onBack), &c);
    return screen;
}

// The computer's strength on its panel, in the row below the names: a press moves on to the
// next strength. The same setting as the settings screen's row ("strength", an index).
void AddStrengthChoice(engine::Scene& scene, engine::GameObject& card) {
    engine::SettingsStore& store = scene.engine().settings();
    // Matches the inner left edge and width of GamePanel's card (0.06 + 0.025 and 0.36 - 0.05).
    // The row ends at 0.525 + 0.062 = 0.587, above the Play button at 0.62.
    const float x = kColumnX + 0.025f;
    const float w = 0.31f;
    Caption(scene, "ComputerStrengthLabel", {x, 0.525f, w * 0.45f, 0.062f}, "Strength", &card, 0.9f,
            engine::TextAlign::Left, kSubtle);
    // Made with no label and no action, because the listener below has to change the label of the
    // button that this call returns.
    engine::Button& choice = MenuButton(scene, "ComputerStrength", {x + w * 0.45f, 0.525f, w * 0.55f, 0.062f}, "", {},
                                        &card);
    const auto name = [](std::size_t i) { return std::string(comforts::kStrengths[i].name); };
    // The stored number goes through WrappedIndex before it is used as an index into the
    // strengths, here and in the listener.
    choice.label = name(comforts::WrappedIndex(store.GetInt(comforts::kStrengthKey, comforts::kDefaultStrength),
                                               comforts::kStrengths.size()));
    // `name` is captured by copy because it is a local that is gone when the button is pressed;
    // the store and the button are captured by reference and must outlive the listener.
    choice.AddListener([&store, &choice, name] {
        // The setting is read again at each press, so the step starts from the value stored now,
        // even if something else changed it after the panel was built.
        const std::size_t now = comforts::WrappedIndex(store.GetInt(comforts::kStrengthKey, comforts::kDefaultStrength),
                                                       comforts::kStrengths.size());
        // The modulo leads from the last strength back to the first: with n strengths, index n - 1
        // gives n % n = 0.
        const std::size_t next = (now + 1) % comforts::kStrengths.size();
        store.SetInt(comforts::kStrengthKey, static_cast<int>(next));
        choice.label = name(next);
    });
}

}  // namespace

// Creates the controllers first, then the panels, then their contents, because the buttons'
// listeners refer to what was made before them. Those listeners run long after this function
// returns, so they hold references to objects of the scene but copies of plain locals such as a
// panel pointer or a level number.
void BuildMainMenuScene(engine::Scene& scene, const shell::LevelCatalog& levels) {
    engine::Camera& camera = Backdrop(scene);
    // The camera's move down before a game for two or the trials (MenuPresentation.h).
    AnimationsHandling& flights = AddMenuCameraFlight(scene, camera);
    engine::GameObject& sounds = MenuSounds(scene);
    shell::MainManu& nav = Navigation(scene);
    // Counts a game played when a game starts from this menu (the statistics page shows it).
    auto& states = scene.CreateObject("GameStates").AddComponent<shell::States>();
    nav.gamestates = &states;
    auto& links = scene.CreateObject("Links").AddComponent<shell::Links>();

    engine::GameObject& managers = scene.CreateObject("MenuManagers");
    auto& menus = managers.AddComponent<shell::GameManager>();
    auto& animated = managers.AddComponent<shell::ManuManager>();

    Caption(scene, "Title", {kColumnX, 0.04f, 0.5f, 0.1f}, "Checkers 3D", nullptr, 2.6f, engine::TextAlign::Left,
            {0.98f, 0.84f, 0.55f, 1.0f});

    Panels p;
    // Opens a panel of the menu: shown by the GameManager, faded in by the ManuManager.
    auto open = [&animated](engine::GameObject* panel, std::function<void()> show) {
        // The returned action owns its copies of the panel pointer and of `show`. On a press
        // `show` runs first, and then the panel's Menu component is looked up and handed to the
        // ManuManager.
        return [&animated, panel, show = std::move(show)] {
            show();
            animated.ShowMenu(panel->GetComponent<shell::Menu>());
        };
    };

    // --- home -----------------------------------------------------------------------------------
    p.home = &Screen(scene, "HomePanel");
    p.computer = &GamePanel(
        scene, "ComputerPanel", "Against the computer", "InpPlayer2T1", "Your name (White)", "InpPlayer2T2",
        "The computer's name (Black)", "StartComputer",
        [&scene, &nav] {
            // The names are saved before the move to the game. If no settings controller is found,
            // saving is skipped and the game still starts.
            if (shell::Saveinfo* s = Settings(scene)) s->SavePlayerNameAI();
            nav.AI();
        },
        {});
    // The card is dereferenced without a test, which relies on GamePanel having just created it
    // under exactly this name.
    AddStrengthChoice(scene, *scene.FindIncludingInactive("ComputerPanelCard"));
    p.two = &GamePanel(
        scene, "TwoPanel", "Two players", "InpPlayer1T1", "White's name", "InpPlayer1T2", "Black's name", "StartTwo",
        [&scene, &flights] {
            if (shell::Saveinfo* s = Settings(scene)) s->SavePlayerName1();
            // The scene changes when the camera's move ends, 0.45 seconds after the press, so the
            // names are already saved by then.
            GoDownThen(flights, &AnimationsHandling::ChangeSceneToLocalMulti);
        },
        {});
    p.levels = &Screen(scene, "LevelsPanel");
    menus.MainMenu = p.home;
    menus.AI = p.computer;
    menus.Local = p.two;
    // The list has one entry, so the "PlayLevels" button below opens it with index 0.
    menus.Levels = {p.levels};
    // The home panel is the view the menu starts on, so it is set as the current menu before any
    // button can ask for another.
    animated.CurrentMenu = p.home->GetComponent<shell::Menu>();
    const auto backHome = open(p.home, [&menus] { menus.OpenMainMenu(); });
    // Gives both game panels the same way home. A name that is not found is skipped.
    for (const char* back : {"BackComputerPanel", "BackTwoPanel"})
        if (engine::GameObject* b = scene.FindIncludingInactive(back)) b->GetComponent<engine::Button>()->AddListener(backHome);

    // The mode switch: versus games, or the challenges (levels and trials). The switch names both
    // modes of its second part, so that a player looking for the trials knows where they are.
    Card(scene, "HomeCard", {kColumnX - 0.015f, 0.155f, kColumnW + 0.03f, 0.725f}, "", p.home);
    engine::GameObject& modeSwitch = scene.CreateObject("ModeSwitch", std::string(engine::GameObject::kUntagged), p.home);
    auto& toggle = modeSwitch.AddComponent<engine::Toggle>();
    toggle.rect = {kColumnX, 0.17f, kColumnW, 0.062f};
    toggle.label = "Versus";
    toggle.offLabel = "Levels & trials";
    // On stands for "Versus". The starting state is set without notifying, since it is not a
    // choice by the player.
    toggle.setIsOnWithoutNotify(true);
    toggle.sortOrder = kContentOrder;
    // Each half of the switch has a parent object for its buttons, so that a whole set can be
    // shown or hidden through one object.
    engine::GameObject& versus = scene.CreateObject("VersusGames", std::string(engine::GameObject::kUntagged), p.home);
    engine::GameObject& challenges = scene.CreateObject("Challenges", std::string(engine::GameObject::kUntagged), p.home);
    auto& group = managers.AddComponent<shell::ToggleGroupe>();
    group.PlayerVs = &toggle;
    group.plyervsGameobject = &versus;
    group.challengesGameobject = &challenges;

    // The five versus rows start at 0.26, 0.343, 0.426, 0.509 and 0.592. The last ends at 0.66,
    // just above the settings row at 0.70, so a sixth would overlap it.
    float y = 0.26f;
    ModeButton(scene, "PlayComputer", y, "Against the computer", kAI, open(p.computer, [&menus] { menus.OpenAIScene(); }), &versus);
    // The side choice of the two-player panel: a switch on its card, two men to tap beside it.
    engine::Toggle& sideSwitch = AddSideChoice(scene, camera, *p.two, *scene.FindIncludingInactive("TwoPanelCard"),
                                               {kColumnX + 0.025f, 0.525f, 0.31f, 0.062f}, [&scene] {
                                                   if (shell::Saveinfo* s = Settings(scene)) s->SavePlayerName1();
                                               });
    // The side switch has to exist before this button, because the press resets it and then opens
    // the panel. `y` is advanced inside the argument, so the button gets the new row.
    ModeButton(scene, "PlayTwo", y += kButtonStep, "Two players", kLocal, open(p.two, [&menus, &sideSwitch] {
        ResetSideChoice(sideSwitch);
        menus.OpenLcoalScene();
    }), &versus);
    ModeButton(scene, "PlayOnline", y += kButtonStep, "Online", kOnline, [&nav] { nav.Online(); }, &versus);
    ModeButton(scene, "PlayDragBoard", y += kButtonStep, "Drag board", kDragBoard, [&nav] { nav.DragBoard(); }, &versus);
    ModeButton(scene, "PlayFourInARow", y += kButtonStep, "Four in a row", kFourInARow, [&nav] { nav.FourInARow(); }, &versus);
    // Back to the first row: the challenges take the same place in the column as the versus
    // buttons.
    y = 0.26f;
    ModeButton(scene, "PlayLevels", y, "Challenge levels", kFirstLevel, open(p.levels, [&menus] { menus.OpenLevelScecne(0); }), &challenges);
    // The trials have no panel for names, so a press starts the camera's move straight away.
    ModeButton(scene, "PlayTrials", y += kButtonStep, "Computer trials", kTrials,
               [&flights] { GoDownThen(flights, &AnimationsHandling::ChangeSceneToAivsAi); }, &challenges);
    // `y` is 0.343 after the trials button, which puts the hint one row lower, at 0.426.
    Caption(scene, "ChallengesHint", {kColumnX, y + kButtonStep, kColumnW, 0.08f},
            "Levels open one after another.\nIn the trials the computer plays itself.", &challenges, 0.9f,
            engine::TextAlign::Left, kSubtle);

    // Settings, statistics, links and exit under the modes.
    const float row = 0.70f;
    // Two buttons with a gap of 0.01 fill the column: (0.30 - 0.01) / 2 = 0.145 each.
    const float half = (kColumnW - 0.01f) * 0.5f;
    // Unlike a mode button, this one keeps its plain label when its scene is not available.
    MenuButton(scene, "OpenSettings", {kColumnX, row, half, kButtonH}, "Settings", [&nav] { nav.Settings(); }, p.home)
        .interactable = nav.Available(kSettings);
    MenuButton(scene, "OpenStatistics", {kColumnX + half + 0.01f, row, half, kButtonH}, "Statistics",
               [&nav] { nav.Statistics(); }, p.home)
        .interactable = nav.Available(kStatistics);
    // Three buttons and two gaps of 0.01 share the second row, about 0.093 each. The third place
    // is left for Exit, which is added at the end of the function.
    const float third = (kColumnW - 0.02f) / 3.0f;
    const float row2 = row + kButtonStep;
    MenuButton(scene, "LinkRate", {kColumnX, row2, third, kButtonH}, "Rate us", [&links] { links.rate(); }, p.home);
    MenuButton(scene, "LinkPage", {kColumnX + third + 0.01f, row2, third, kButtonH}, "Our page", [&links] { links.facebook(); }, p.home);

    // The sound corner: volume and mute (the run-long settings controller binds them by name).
    engine::SettingsStore& store = scene.engine().settings();
    engine::GameObject& sound = Card(scene, "SoundCard", {0.70f, 0.04f, 0.27f, 0.13f}, "", p.home);
    engine::GameObject& sliderObject = scene.CreateObject("Slider", std::string(engine::GameObject::kUntagged), &sound);
    auto& slider = sliderObject.AddComponent<engine::Slider>();
    slider.rect = {0.715f, 0.055f, 0.24f, 0.05f};
    slider.label = "Volume";
    // With no stored volume the slider starts at full, 1.0. Showing the stored value is not a
    // change by the player, so listeners are not notified.
    slider.setValueWithoutNotify(store.GetFloat(shell::keys::kVolume, 1.0f));
    slider.sortOrder = kContentOrder;
    // The menu's sounds follow the slider at once, and the volume is kept.
    slider.onValueChanged.push_back([&scene, &sounds](float v) {
        if (auto* source = sounds.GetComponent<engine::AudioSource>()) source->volume = v;
        if (shell::Saveinfo* s = Settings(scene)) s->saveAudio();
    });
    engine::GameObject& muteObject = scene.CreateObject("Mute", std::string(engine::GameObject::kUntagged), &sound);
    auto& mute = muteObject.AddComponent<engine::Toggle>();
    mute.rect = {0.715f, 0.113f, 0.24f, 0.045f};
    mute.label = "Mute";
    // The mute state is stored as a number, and just the exact value 1 shows as muted.
    mute.setIsOnWithoutNotify(store.GetFloat(shell::keys::kMuteToggle) == 1.0f);
    mute.sortOrder = kContentOrder;
    mute.onValueChanged.push_back([&scene](bool on) {
        if (shell::Saveinfo* s = Settings(scene)) s->SetMuted(on);
    });

    // A saved game in progress: its card, under the sound corner.
    AddContinueCard(scene, p.home);

    // --- the challenge-level page ------------------------------------------------------------
    const engine::UiRect page{0.05f, 0.17f, 0.90f, 0.70f};
    engine::GameObject& levelCard = Card(scene, "LevelsCard", page, "Challenge levels", p.levels);
    auto& selector = levelCard.AddComponent<shell::LevelSelector>();
    constexpr int kColumns = 5;
    const float bw = 0.16f, bh = 0.13f, gapX = 0.0125f, gapY = 0.03f;
    // Centres the grid on the page: five buttons and four gaps take 5 * 0.16 + 4 * 0.0125 = 0.85
    // of the 0.90 width, so the left edge is 0.05 + 0.025 = 0.075.
    const float left = page.x + (page.w - (kColumns * bw + (kColumns - 1) * gapX)) * 0.5f;
    for (int level = 1; level <= kLevelCount; ++level) {
        const int i = level - 1;
        // Fills the rows from left to right. Level 7 has i = 6, so column 1 and row 1: x = 0.075 +
        // 0.1725 = 0.2475 and y = 0.25 + 0.16 = 0.41.
        const engine::UiRect r{left + static_cast<float>(i % kColumns) * (bw + gapX),
                               page.y + 0.08f + static_cast<float>(i / kColumns) * (bh + gapY), bw, bh};
        // A null definition changes just the text under the level's number; the button is still
        // made, so the later levels keep their places in the grid.
        const shell::LevelDefinition* definition = levels.level(level);
        const std::string second = definition ? definition->title : "(file damaged)";
        engine::Button& b = MenuButton(scene, "Level" + std::to_string(level), r,
                                       "Level " + std::to_string(level) + "\n" + second,
                                       [&nav, level] { nav.CLG(level); }, &levelCard);
        // Whether the button can be pressed depends on the level's scene being registered, not on
        // its definition having been found.
        b.interactable = scene.engine().registry().Get(levelSlot(level)) != nullptr;
        // Added in level order, so the button of level n is at index n - 1.
        selector.levelButtons.push_back(&b);
    }
    selector.lockedMark = "\n(locked)";
    p.levels->SetActive(false);  // the home panel is the menu's first view
    AddMenuShowPieces(scene, camera, *p.home, *p.levels);
    MenuButton(scene, "LevelsBack", {page.x + page.w * 0.5f - 0.08f, page.y + page.h - 0.09f, 0.16f, kButtonH}, "Back",
               backHome, &levelCard);

    // --- exit ------------------------------------------------------------------------------------
    shell::Exit& exit = ExitPanel(scene, ExitKind::MainMenu, &nav);
    // Fills the third place of the row begun above: it starts at about 0.267 and ends at 0.36, the
    // column's right edge. It is made here because its action needs the exit panel.
    MenuButton(scene, "OpenExit", {kColumnX + 2.0f * (third + 0.01f), row2, third, kButtonH}, "Exit",
               [&exit] { exit.ExitPanel(); }, p.home);
    // Gets nothing but the scene, so it stays last, after the objects it may have to look up.
    SetMainMenuPortraitLayout(scene);
}

}  // namespace c3d::scenes
