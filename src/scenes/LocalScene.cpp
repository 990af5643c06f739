// The scene "Local": two people on one device. The camera opens over the side to move (the side
// chosen in the menu), flies down to it and turns round the board to face the side to move at
// every change of side; a coin beside the board flips to the colour to move.
#include <cmath>
#include <vector>

#include "board/Board.h"
#include "board/Game.h"
#include "engine/Engine.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/Visuals.h"
#include "modes/PlayerLocal1vs1.h"
#include "presentation/CameraAnimations.h"
#include "scenes/ModeSceneParts.h"
#include "scenes/ModeScenes.h"

namespace c3d::scenes {

namespace {

constexpr glm::vec3 kBoardCentre{3.5f, 0.0f, 3.5f};
// The playing view: 9 units up and 7.5 units back from the board's centre, looking at it.
constexpr float kViewHeight = 9.0f;
constexpr float kViewDistance = 7.5f;
constexpr float kChangeSeconds = 1.0f;
constexpr float kFlyDownSeconds = 1.6f;
constexpr float kHighViewHeight = 15.0f;  // the overview and the opening flight's end
constexpr float kShowBoardSeconds = 0.45f;

float PitchDegrees() { return -glm::degrees(std::atan2(kViewHeight, kViewDistance)); }

// The camera pose on the circle round the board at `yaw` degrees (180: White's side, looking
// towards row 7; 0 or 360: Black's side, looking towards row 0). The rotation turns the camera
// about its own x axis first (pitch), then about the world's y axis (yaw).
engine::TransformKey ViewAt(float time, float yawDegrees) {
    engine::TransformKey k;
    k.time = time;
    const float yaw = glm::radians(yawDegrees);
    k.position = kBoardCentre + glm::vec3(kViewDistance * std::sin(yaw), kViewHeight, kViewDistance * std::cos(yaw));
    k.euler = {PitchDegrees(), yawDegrees, 0.0f};
    return k;
}

// Half a turn round the board, in eight even steps, so that the camera keeps looking at the
// centre all the way.
engine::AnimationClip Turn(const std::string& name, float fromYaw) {
    engine::AnimationClip clip;
    clip.name = name;
    clip.length = kChangeSeconds;
    clip.relative = false;
    clip.animatesRotation = true;
    constexpr int kSteps = 8;
    for (int i = 0; i <= kSteps; ++i) {
        const float u = static_cast<float>(i) / kSteps;
        // Ease in and out: slow at both ends of the turn.
        const float eased = u * u * (3.0f - 2.0f * u);
        clip.keys.push_back(ViewAt(u * kChangeSeconds, fromYaw + 180.0f * eased));
    }
    return clip;
}

// High above the board, nearly straight down, the side at `yaw` at the bottom of the picture.
engine::TransformKey Overview(float time, float yawDegrees = 180.0f) {
    engine::TransformKey k;
    k.time = time;
    const float yaw = glm::radians(yawDegrees);
    k.position = kBoardCentre + glm::vec3(1.5f * std::sin(yaw), kHighViewHeight, 1.5f * std::cos(yaw));
    k.euler = {-84.0f, yawDegrees, 0.0f};
    return k;
}

// Above the playing view of the side at `yaw`, looking at the board's centre.
float HighPitchDegrees() { return -glm::degrees(std::atan2(kHighViewHeight, kViewDistance)); }
engine::TransformKey HighView(float time, float yawDegrees) {
    engine::TransformKey k = ViewAt(time, yawDegrees);
    k.position.y = kBoardCentre.y + kHighViewHeight;
    k.euler.x = HighPitchDegrees();
    return k;
}

// The opening flight ("ShowBoardAnimWhite", "ShowBoardAnimBlack"): from the overview back to
// above the side's playing view, eased, in time for the fly-down half a second after the start.
engine::AnimationClip ShowBoard(const std::string& name, float yawDegrees) {
    engine::AnimationClip clip;
    clip.name = name;
    clip.length = kShowBoardSeconds;
    clip.relative = false;
    clip.animatesRotation = true;
    constexpr int kSteps = 6;
    const engine::TransformKey from = Overview(0.0f, yawDegrees);
    const engine::TransformKey to = HighView(kShowBoardSeconds, yawDegrees);
    for (int i = 0; i <= kSteps; ++i) {
        const float u = static_cast<float>(i) / kSteps;
        const float eased = u * u * (3.0f - 2.0f * u);
        engine::TransformKey k;
        k.time = u * kShowBoardSeconds;
        k.position = glm::mix(from.position, to.position, eased);
        k.euler = glm::mix(from.euler, to.euler, eased);
        clip.keys.push_back(k);
    }
    return clip;
}

// "GoFullDown": straight down from above a side's playing view into it, tilting up to keep the
// board's centre in view. Relative to where the camera is, so the same clip serves both sides.
engine::AnimationClip FlyDown() {
    engine::AnimationClip clip;
    clip.name = "GoFullDown";
    clip.length = kFlyDownSeconds;
    clip.relative = true;
    clip.animatesRotation = true;
    engine::TransformKey start;
    start.time = 0.0f;
    engine::TransformKey end;
    end.time = kFlyDownSeconds;
    end.position = {0.0f, kViewHeight - kHighViewHeight, 0.0f};
    end.euler = {PitchDegrees() - HighPitchDegrees(), 0.0f, 0.0f};
    clip.keys = {start, end};
    return clip;
}

// The coin's flip: half a turn about the board's x axis, from the white face up to the black.
engine::AnimationClip CoinFlip() {
    engine::AnimationClip clip;
    clip.name = PlayerLocal1vs1::kTurnClip;
    clip.length = 1.0f;
    clip.relative = false;
    clip.animatesPosition = false;
    clip.animatesRotation = true;
    engine::TransformKey up;
    up.time = 0.0f;
    engine::TransformKey down;
    down.time = 1.0f;
    down.euler = {180.0f, 0.0f, 0.0f};
    clip.keys = {up, down};
    return clip;
}

engine::GameObject& MakeTurnCoin(engine::Scene& scene) {
    engine::GameObject& coin = scene.CreateObject("animition");
    coin.transform().localPosition = {9.3f, 0.6f, 3.5f};
    auto face = [&](const char* name, float y, glm::vec4 color) {
        engine::GameObject& f = scene.CreateObject(name, std::string(engine::GameObject::kUntagged), &coin);
        f.transform().localPosition = {0.0f, y, 0.0f};
        f.transform().localScale = {1.3f, 0.12f, 1.3f};
        auto& mesh = f.AddComponent<engine::MeshRenderer>();
        mesh.mesh = "cylinder";
        mesh.color = color;
    };
    face("CoinWhiteFace", 0.07f, {0.92f, 0.89f, 0.80f, 1.0f});
    face("CoinBlackFace", -0.07f, {0.16f, 0.14f, 0.13f, 1.0f});
    coin.AddComponent<engine::ClipPlayer>().AddClip(CoinFlip());
    return coin;
}

// Keeps each side's name and score box on that side's edge of the screen: when the camera faces
// Black's side, the boxes (with everything in them) swap top and bottom.
class HudFacesSideToMove final : public engine::Component {
public:
    std::vector<engine::GameObject*> boxes;

protected:
    void lateUpdate() override {
        const bool blackView = Game::s_player == "Black";
        if (blackView == mirrored_) return;
        mirrored_ = blackView;
        for (engine::GameObject* box : boxes) Mirror(*box);
    }

private:
    // Moves the box to the mirror position of the screen's height, its content with it.
    static void Mirror(engine::GameObject& box) {
        const auto* panel = box.GetComponent<engine::Widget>();
        if (!panel) return;
        const auto mirrored = [](const engine::UiRect& r) { return 1.0f - 2.0f * r.y - r.h; };
        // The upright phone's layout is mirrored as well (and the landscape one kept while it shows).
        const float dyPortrait = panel->portraitRect ? mirrored(*panel->portraitRect) : 0.0f;
        const float dyLandscape = panel->landscapeRect ? mirrored(*panel->landscapeRect) : 0.0f;
        Shift(box, mirrored(panel->rect), dyPortrait, dyLandscape);
    }
    static void Shift(engine::GameObject& object, float dy, float dyPortrait, float dyLandscape) {
        for (engine::Widget* w : object.GetComponents<engine::Widget>()) {
            w->rect.y += dy;
            if (w->portraitRect) w->portraitRect->y += dyPortrait;
            if (w->landscapeRect && w->portraitShown) w->landscapeRect->y += dyLandscape;
        }
        for (engine::Transform* child : object.transform().children())
            Shift(child->gameObject(), dy, dyPortrait, dyLandscape);
    }
    bool mirrored_ = false;
};

}  // namespace

LocalScene BuildLocalScene(engine::Scene& scene, const PlaySceneOptions& given) {
    LocalScene out;
    const PlaySceneOptions options = WithResumedStart(scene, given);
    if (!options.sideToMove.empty()) Game::s_player = options.sideToMove;  // before the turn panel reads it
    out.play = BuildPlayScene(scene, options);
    parts::HideWinsBox(scene);
    // The end panel names the winner (the side's colour when no name was saved).
    engine::SettingsStore& store = scene.engine().settings();
    auto wins = [&](const char* key, const char* side) {
        const std::string name = store.GetString(key, "");
        return (name.empty() ? std::string(side) : name) + " wins";
    };
    if (auto* t = out.play.board->LevelComplete->GetComponent<engine::Text>()) t->text = wins("p1", "White");
    if (auto* t = out.play.board->LevelFailed->GetComponent<engine::Text>()) t->text = wins("p2", "Black");

    // The camera starts high above the board, over the side to move. Its controller holds the
    // opening flight of each side (LocalSceneCameraAnim plays the one of the side to move at the
    // first frame), the fly-down after it and the two turns.
    engine::GameObject& camera = *out.play.camera;
    const engine::TransformKey start = Overview(0.0f, Game::s_player == "Black" ? 0.0f : 180.0f);
    camera.transform().localPosition = start.position;
    camera.transform().localRotation = glm::quat(glm::radians(start.euler));
    auto& animator = camera.AddComponent<engine::Animator>();
    animator.AddState(LocalSceneCameraAnim::kWhiteState, ShowBoard(LocalSceneCameraAnim::kWhiteState, 180.0f));
    animator.AddState(LocalSceneCameraAnim::kBlackState, ShowBoard(LocalSceneCameraAnim::kBlackState, 0.0f));
    animator.AddState("GoFullDown", FlyDown());
    animator.AddState("ChangeToBlack", Turn("ChangeToBlack", 180.0f));
    animator.AddState("ChangeToWhite", Turn("ChangeToWhite", 0.0f));
    camera.AddComponent<LocalSceneCameraAnim>();

    out.turnCoin = &MakeTurnCoin(scene);
    // A game that opens with Black to move (chosen in the menu) shows the coin's black face: the
    // flip's end, which the turn to White plays back from.
    if (Game::s_player == "Black")
        out.turnCoin->transform().localRotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(1.0f, 0.0f, 0.0f));

    auto& hud = scene.CreateObject("HudFacesSideToMove").AddComponent<HudFacesSideToMove>();
    for (const char* box : {"WhiteHud", "BlackHud"})
        if (engine::GameObject* found = scene.Find(box)) hud.boxes.push_back(found);

    engine::GameObject& object = scene.CreateObject("PlayerLocal1vs1");
    auto& controller = object.AddComponent<PlayerLocal1vs1>();
    controller.T1 = out.play.whiteTurn;
    controller.T2 = out.play.blackTurn;
    controller.animition = out.turnCoin;
    out.controller = &controller;
    out.comforts = AddComforts(scene, out.play, controller, "Checkers 3D: two players");
    return out;
}

}  // namespace c3d::scenes
