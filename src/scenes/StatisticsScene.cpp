// The scene "Statistics": games played, games won against the computer and the challenge levels
// open, with a reset behind a confirmation; the medium-rectangle advert on the right.
#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "scenes/MenuPresentation.h"
#include "scenes/SceneSlots.h"
#include "scenes/ShellSceneParts.h"
#include "scenes/ShellScenes.h"
#include "shell/AdManager.h"
#include "shell/MainManu.h"
#include "shell/Managment.h"
#include "shell/States.h"
#include "shell/StoreKeys.h"

namespace c3d::scenes {

using namespace shellparts;

namespace {

constexpr glm::vec4 kSubtle{0.85f, 0.85f, 0.88f, 1.0f};
constexpr glm::vec4 kFigure{0.98f, 0.84f, 0.55f, 1.0f};

// Shows the rectangle advert while this page is up (the next menu screen hides it again).
class RectangleAdvert final : public engine::Component {
protected:
    // Instance is null until the manager's own start has run, hence the test. ShowRectangle does
    // nothing while adverts are off, so the page does not ask about that itself.
    void start() override {
        if (shell::AdManager* ads = shell::AdManager::Instance) ads->ShowRectangle();
    }
};

// The video advert's button shows only while adverts are on (the settings, --no-adverts).
class WhileAdvertsOn final : public engine::Component {
public:
    // The page keeps this component on its controller object and points target at the button, so
    // hiding the button does not switch off the object that has to bring it back.
    engine::GameObject* target = nullptr;

protected:
    void lateUpdate() override {
        const shell::AdManager* ads = shell::AdManager::Instance;
        // Read afresh each frame, so a change of the setting shows without rebuilding the page. A
        // missing manager counts as adverts off.
        const bool on = ads && ads->AdvertsOn();
        if (target && target->activeSelf() != on) target->SetActive(on);
    }
};

// "Challenge levels open": the stored counter, as the level page reads it.
class LevelsOpen final : public engine::Component {
public:
    engine::Text* label = nullptr;

protected:
    void lateUpdate() override {
        const int reached = engine().settings().GetInt(shell::keys::kLevelReached, 1);
        // With nothing stored the counter reads 1, and the clamp keeps a stored value between 1
        // and kLevelCount: a 0 shows as 1, a number past the last level as the last.
        if (label) label->text = std::to_string(std::clamp(reached, 1, kLevelCount)) + " of " + std::to_string(kLevelCount);
    }
};

}  // namespace

// Builds two cards on the same rectangle, the figures and the reset question, and hands both to
// the panels component. The button callbacks capture references to components, which belong to the
// scene's objects; capturing a local such as card or line by reference there would dangle once
// this function returns.
void BuildStatisticsScene(engine::Scene& scene) {
    engine::Camera& camera = Backdrop(scene);
    AddStatisticsShowPiece(scene, camera);  // right of the card, above the rectangle advert
    MenuSounds(scene);
    shell::MainManu& nav = Navigation(scene);
    engine::GameObject& controllers = scene.CreateObject("StatisticsPage");
    auto& states = controllers.AddComponent<shell::States>();
    auto& fill = controllers.AddComponent<shell::nonEmptyText>();
    auto& panels = controllers.AddComponent<shell::Managment>();
    controllers.AddComponent<RectangleAdvert>();

    const engine::UiRect card{0.06f, 0.12f, 0.52f, 0.70f};
    engine::GameObject& main = Card(scene, "StatisticsCard", card, "Statistics", nullptr);
    const float x = card.x + 0.03f;
    // With this card the labels start at 0.09 and the values at 0.06 + 0.52 - 0.17 = 0.41. A value
    // is 0.14 wide, so it ends at 0.55, as far from the card's right edge as the labels are from
    // its left.
    const float valueX = card.x + card.w - 0.17f;
    // Adds a label and an empty value beside it, and returns the value, whose text is left to the
    // components it is handed to below.
    auto line = [&](const std::string& name, float y, const std::string& text) -> engine::Text& {
        Caption(scene, name + "Label", {x, y, valueX - x, 0.06f}, text, &main, 1.1f, engine::TextAlign::Left, kSubtle);
        return Caption(scene, name, {valueX, y, 0.14f, 0.06f}, "", &main, 1.6f, engine::TextAlign::Right, kFigure);
    };
    engine::Text& played = line("GamesPlayed", card.y + 0.10f, "Games played");
    engine::Text& won = line("GamesWon", card.y + 0.19f, "Won against the computer");
    engine::Text& levels = line("LevelsOpen", card.y + 0.28f, "Challenge levels open");
    controllers.AddComponent<LevelsOpen>().label = &levels;
    states.toatalGameplayed = &played;
    states.TotalgameWin = &won;
    fill.GamePlayedText = &played;
    fill.gameWinTet = &won;

    const float by = card.y + card.h - 0.20f;
    MenuButton(scene, "ResetStatistics", {x, by, 0.22f, 0.065f}, "Reset statistics", [&panels] { panels.ModePanel1(); }, &main);
    engine::Button& video = MenuButton(scene, "WatchVideo", {x + 0.24f, by, 0.22f, 0.065f}, "Watch a video advert",
                                       [] { if (shell::AdManager* ads = shell::AdManager::Instance) ads->ShowReward(); }, &main);
    controllers.AddComponent<WhileAdvertsOn>().target = &video.gameObject();
    MenuButton(scene, "StatisticsBack", {x, by + 0.09f, 0.16f, 0.065f}, "Back", [&nav] { nav.MainScence(); }, &main);

    // The confirmation that replaces the page before a reset.
    engine::GameObject& confirm = Card(scene, "ResetCard", card, "Reset the statistics?", nullptr);
    Caption(scene, "ResetText", {x, card.y + 0.12f, card.w - 0.06f, 0.06f},
            "Games played and games won go back to 0.", &confirm, 1.0f, engine::TextAlign::Left, kSubtle);
    Caption(scene, "ResetText2", {x, card.y + 0.18f, card.w - 0.06f, 0.06f},
            "The challenge levels you opened stay open.", &confirm, 1.0f, engine::TextAlign::Left, kSubtle);
    // The reset comes first, then the figures' card is asked for again. Cancel takes the same way
    // back without touching the statistics.
    MenuButton(scene, "ResetConfirm", {x, by, 0.2f, 0.065f}, "Reset", [&states, &panels] {
        states.ResetState();
        panels.MainPanel1();
    }, &confirm);
    MenuButton(scene, "ResetCancel", {x + 0.22f, by, 0.2f, 0.065f}, "Cancel", [&panels] { panels.MainPanel1(); }, &confirm);
    // The callbacks above read these two fields when a button is pressed, not while the page is
    // built, so they can be filled once both cards exist.
    panels.MainPanel = &main;
    panels.ModePanel = &confirm;

    ExitPanel(scene, ExitKind::Screen, &nav);
}

}  // namespace c3d::scenes
