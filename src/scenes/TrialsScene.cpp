// The scene "AivsAi": the computer against itself on the trials' schedule, one move a frame,
// with two depth sliders, a restart button, a pause button, a speed button and a status line.
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "modes/AivsAi.h"
#include "modes/TrialsPace.h"
#include "modes/TrialsSchedule.h"
#include "scenes/ModeSceneParts.h"
#include "scenes/ModeScenes.h"

namespace c3d::scenes {

namespace {

constexpr float kMinDepth = 1.0f;
constexpr float kMaxDepth = 8.0f;

// Shows what the trials are doing: the pair of depths, the game's move count, the side to move.
class TrialsStatus final : public engine::Component {
public:
    AivsAi* trials = nullptr;
    engine::Text* label = nullptr;

protected:
    void lateUpdate() override {
        if (!trials || !label) return;
        if (trials->SeriesOver()) {
            label->text = "Series over: every pair of depths has played its " +
                          std::to_string(modes::kGamesPerPair) + " games";
            return;
        }
        const auto pieces = [&](const char* tag) { return std::to_string(scene().FindGameObjectsWithTag(tag).size()); };
        label->text = "White depth " + std::to_string(trials->i_deep_white) + " vs Black depth " +
                      std::to_string(trials->i_deep_black) + "   move " +
                      std::to_string(trials->i_number_of_moves) + "   pieces " + pieces("WhitePawn") + " : " +
                      pieces("BlackPawn") + "   " + AivsAi::s_player + " to move" +
                      (trials->b_paused ? "   (paused)" : "");
    }
};

engine::Slider& DepthSlider(engine::Scene& scene, const std::string& name, engine::UiRect rect,
                            std::string label) {
    engine::GameObject& object = scene.CreateObject(name);
    auto& slider = object.AddComponent<engine::Slider>();
    slider.rect = rect;
    slider.label = std::move(label);
    slider.minValue = kMinDepth;
    slider.maxValue = kMaxDepth;
    slider.wholeNumbers = true;
    slider.setValueWithoutNotify(static_cast<float>(modes::kFirstDepth));
    slider.sortOrder = 12;
    return slider;
}

}  // namespace

TrialsScene BuildTrialsScene(engine::Scene& scene, int slot, const PlaySceneOptions& options) {
    TrialsScene out;
    out.play = BuildPlayScene(scene, options);
    parts::HideWinsBox(scene);
    // The trials move pieces without the board's scoring: its score boxes and turn panel would
    // stand still, so the status line says what they would.
    for (const char* hud : {"WhiteHud", "BlackHud"})
        if (engine::GameObject* box = scene.Find(hud)) box->SetActive(false);
    out.play.turnPanel->SetActive(false);
    // The trials keep their own rules and their own restart: no Resign or Restart of a game.
    if (engine::GameObject* controls = scene.Find("PlayControls")) controls->SetActive(false);

    // On the board's own object, after the board: its first frame sees the board's grid filled.
    auto& trials = out.play.startPoint->AddComponent<AivsAi>();
    trials.i_sceneSlot = slot;
    out.controller = &trials;

    out.whiteDepth = &DepthSlider(scene, "WhiteDepth", {0.76f, 0.20f, 0.22f, 0.05f}, "White depth");
    out.blackDepth = &DepthSlider(scene, "BlackDepth", {0.76f, 0.27f, 0.22f, 0.05f}, "Black depth");
    trials.ui_deep_white = out.whiteDepth;
    trials.ui_deep_black = out.blackDepth;
    out.whiteDepth->onValueChanged.push_back([&trials](float) { trials.DeepWhite(); });
    out.blackDepth->onValueChanged.push_back([&trials](float) { trials.DeepBlack(); });
    parts::ButtonAt(scene, "RestartScene", {0.76f, 0.34f, 0.105f, 0.05f}, "Restart", [&trials] { trials.RestartScene(); });
    parts::ButtonAt(scene, "StartStopMove", {0.875f, 0.34f, 0.105f, 0.05f}, "Pause / go", [&trials] { trials.StartStopMove(); });
    // One move a frame is too fast to follow: a person can slow the trials down to watch them.
    // The pace and its button share one object (the trials pay per object every frame).
    engine::GameObject& speedObject = scene.CreateObject("TrialsSpeed");
    auto& pace = speedObject.AddComponent<TrialsPace>();
    auto& speed = speedObject.AddComponent<engine::Button>();
    speed.rect = {0.76f, 0.41f, 0.22f, 0.05f};
    speed.label = TrialsPace::Current().label;
    speed.sortOrder = 12;
    speed.AddListener([&pace] { pace.NextPace(); });
    pace.trials = &trials;
    pace.button = &speed;

    engine::Text& status = parts::Label(scene, "TrialsStatus", {0.25f, 0.02f, 0.50f, 0.05f}, "", 1.2f);
    auto& statusView = status.gameObject().AddComponent<TrialsStatus>();
    statusView.trials = &trials;
    statusView.label = &status;
    return out;
}

}  // namespace c3d::scenes
