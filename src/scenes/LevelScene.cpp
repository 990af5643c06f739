// A challenge level's scene ("Level1" … "Level15"): the game against the computer on the
// level's own position, with the level's goal, the computer's depth, the level it unlocks, an
// optional countdown, and "Next level" once the next level is open.
#include <sstream>
#include <string>

#include "board/Board.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "modes/PlayerLocal.h"
#include "scenes/LevelScenes.h"
#include "scenes/PortraitLayout.h"
#include "scenes/ModeSceneParts.h"
#include "scenes/ModeScenes.h"
#include "scenes/SceneSlots.h"
#include "scenes/ShellSceneParts.h"
#include "shell/MainManu.h"
#include "shell/StoreKeys.h"
#include "shell/Timeout.h"

namespace c3d::scenes {

namespace {

constexpr glm::vec4 kGoalColor{0.95f, 0.93f, 0.86f, 1.0f};
constexpr std::size_t kGoalLineLength = 28;

// The goal in lines of at most kGoalLineLength characters, broken at blanks.
std::string Wrap(const std::string& text) {
    std::istringstream words(text);
    std::string out, line, word;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > kGoalLineLength) {
            out += (out.empty() ? "" : "\n") + line;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
    return out;
}

// Shows "Next level" on the end panel once this level's win has opened the next one.
class NextLevelOffer final : public engine::Component {
public:
    Board* board = nullptr;
    engine::Button* next = nullptr;
    engine::Button* again = nullptr;
    int nextLevel = 0;

protected:
    void lateUpdate() override {
        if (!board || !next) return;
        const bool won = board->once && board->LevelComplete && board->LevelComplete->activeSelf();
        const bool open = nextLevel >= 1 && nextLevel <= kLevelCount &&
                          engine().settings().GetInt(shell::keys::kLevelReached, 1) >= nextLevel &&
                          engine().registry().Get(levelSlot(nextLevel));
        const bool offer = won && open;
        if (next->gameObject().activeSelf() != offer) next->gameObject().SetActive(offer);
        // Play again sits in the middle alone, on the left beside Next level.
        if (again) again->rect.x = offer ? 0.32f : 0.42f;
        if (again && again->portraitRect) again->portraitRect->x = offer ? kPortraitAgainBesideNextX : kPortraitAgainAloneX;
    }
};

// The level's clock stands still while the game's exit panel (its "Menu") shows, and for good
// once the game has ended.
class ClockPause final : public engine::Component {
public:
    shell::Timeout* timeout = nullptr;
    engine::GameObject* exitPanel = nullptr;
    bool ended = false;

protected:
    void update() override {
        if (!timeout || ended) return;
        const bool paused = exitPanel && exitPanel->activeInHierarchy();
        if (timeout->enabled() == paused) timeout->setEnabled(!paused);
    }
};

}  // namespace

std::string LevelSceneName(int number) { return "Level" + std::to_string(number); }

void BuildLevelScene(engine::Scene& scene, int number, const shell::LevelDefinition& level) {
    PlaySceneOptions options;
    options.pieces.emplace();
    for (const shell::LevelPiece& p : level.pieces) options.pieces->push_back({p.name, p.column, p.row});
    options.nextToUnlock = level.unlocks;
    AiScene ai = BuildAiScene(scene, options);
    ai.controller->levelDepth = level.depth;
    Board& board = *ai.play.board;
    // A level's end speaks of the level.
    if (auto* t = board.LevelComplete->GetComponent<engine::Text>())
        t->text = number == kLevelCount ? "All levels complete" : "Level complete";
    if (auto* t = board.LevelFailed->GetComponent<engine::Text>()) t->text = "Level failed";
    parts::HideWinsBox(scene);  // only the game against the computer counts wins

    // The goal, on the left between the score boxes.
    engine::GameObject& goal = shellparts::Card(scene, "LevelGoal", {0.012f, 0.255f, 0.215f, 0.16f},
                                                "Level " + std::to_string(number) + ": " + level.title, nullptr, 11);
    goal.GetComponent<engine::Panel>()->raycastTarget = false;
    shellparts::Caption(scene, "LevelGoalText", {0.022f, 0.3f, 0.195f, 0.1f}, Wrap(level.goal), &goal, 1.0f,
                        engine::TextAlign::Left, kGoalColor, 12);

    // The end panel: Next level beside Play again.
    shell::MainManu& nav = shellparts::Navigation(scene);
    engine::GameObject& nextObject = scene.CreateObject("NextLevel", std::string(engine::GameObject::kUntagged), ai.play.winPanel);
    auto& next = nextObject.AddComponent<engine::Button>();
    next.rect = {0.51f, 0.86f, 0.17f, 0.05f};
    next.label = "Next level";
    next.sortOrder = 22;
    next.AddListener([&nav, number] { nav.CLG(number + 1); });
    auto& offer = ai.play.startPoint->AddComponent<NextLevelOffer>();
    offer.board = &board;
    offer.next = &next;
    if (engine::GameObject* again = scene.Find("PlayAgain")) offer.again = again->GetComponent<engine::Button>();
    offer.nextLevel = number + 1;

    if (!level.timeLimit) return;
    // The countdown: the time left under the goal; "Time is up" over the board when it runs out,
    // unless the game has ended first. It stops while the exit panel shows.
    engine::GameObject& clock = shellparts::Card(scene, "LevelClock", {0.012f, 0.43f, 0.215f, 0.09f}, "Time left",
                                                 nullptr, 11);
    clock.GetComponent<engine::Panel>()->raycastTarget = false;
    // Written at once: the countdown keeps the label when the seconds round to 60 (a whole
    // number of minutes in its first frame).
    engine::Text& left = shellparts::Caption(scene, "TimeOutText", {0.022f, 0.465f, 0.195f, 0.05f},
                                             shell::CountdownText(*level.timeLimit).value_or(""), &clock, 1.5f,
                                             engine::TextAlign::Center, kGoalColor, 12);
    engine::GameObject& panel = scene.CreateObject("TimeoutPanel");
    auto& shade = panel.AddComponent<engine::Panel>();
    shade.rect = {0.0f, 0.0f, 1.0f, 1.0f};
    shade.background = {0.0f, 0.0f, 0.0f, 0.5f};
    shade.sortOrder = 30;
    shade.raycastTarget = true;  // the board takes no more moves
    const engine::UiRect card{0.34f, 0.34f, 0.32f, 0.26f};
    shellparts::Card(scene, "TimeoutCard", card, "Time is up", &panel, 31);
    shellparts::Caption(scene, "TimeoutText", {card.x, card.y + 0.07f, card.w, 0.05f}, "Level failed", &panel, 1.4f,
                        engine::TextAlign::Center, {1.0f, 0.45f, 0.4f, 1.0f}, 32);
    shellparts::MenuButton(scene, "TimeoutRetry", {card.x + 0.02f, card.y + 0.16f, 0.13f, 0.06f}, "Try again",
                           [&nav] { nav.Restart(); }, &panel, 32);
    shellparts::MenuButton(scene, "TimeoutMenu", {card.x + 0.17f, card.y + 0.16f, 0.13f, 0.06f}, "Main menu",
                           [&nav] { nav.MainScence(); }, &panel, 32);
    auto& timeout = clock.AddComponent<shell::Timeout>();
    timeout.time = *level.timeLimit;
    timeout.TimeoutPanel = &panel;
    timeout.TimeOutText = &left;
    auto& pause = clock.AddComponent<ClockPause>();
    pause.timeout = &timeout;
    pause.exitPanel = scene.FindIncludingInactive("ExitPanel");
    board.onVictoryDeclared.push_back([&timeout, &pause] {
        pause.ended = true;
        timeout.setEnabled(false);
    });
}

}  // namespace c3d::scenes
