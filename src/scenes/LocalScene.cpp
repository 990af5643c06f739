// The scene "Local": two people on one device. The camera flies down to White's side at the
// start and turns round the board to face the side to move at every change of side; a coin
// beside the board flips to the colour to move.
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

engine::TransformKey Overview(float time) {
    engine::TransformKey k;
    k.time = time;
    k.position = kBoardCentre + glm::vec3(0.0f, 15.0f, -1.5f);
    k.euler = {-84.0f, 180.0f, 0.0f};
    return k;
}

engine::AnimationClip FlyDown() {
    engine::AnimationClip clip;
    clip.name = "GoFullDown";
    clip.length = kFlyDownSeconds;
    clip.relative = false;
    clip.animatesRotation = true;
    clip.keys = {Overview(0.0f), ViewAt(kFlyDownSeconds, 180.0f)};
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
        Shift(box, 1.0f - 2.0f * panel->rect.y - panel->rect.h);
    }
    static void Shift(engine::GameObject& object, float dy) {
        for (engine::Widget* w : object.GetComponents<engine::Widget>()) w->rect.y += dy;
        for (engine::Transform* child : object.transform().children()) Shift(child->gameObject(), dy);
    }
    bool mirrored_ = false;
};

}  // namespace

LocalScene BuildLocalScene(engine::Scene& scene, const PlaySceneOptions& options) {
    LocalScene out;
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

    // The camera starts high above the board; its controller holds the three states.
    engine::GameObject& camera = *out.play.camera;
    const engine::TransformKey start = Overview(0.0f);
    camera.transform().localPosition = start.position;
    camera.transform().localRotation = glm::quat(glm::radians(start.euler));
    auto& animator = camera.AddComponent<engine::Animator>();
    animator.AddState("GoFullDown", FlyDown());
    animator.AddState("ChangeToBlack", Turn("ChangeToBlack", 180.0f));
    animator.AddState("ChangeToWhite", Turn("ChangeToWhite", 0.0f));

    out.turnCoin = &MakeTurnCoin(scene);

    auto& hud = scene.CreateObject("HudFacesSideToMove").AddComponent<HudFacesSideToMove>();
    for (const char* box : {"WhiteHud", "BlackHud"})
        if (engine::GameObject* found = scene.Find(box)) hud.boxes.push_back(found);

    engine::GameObject& object = scene.CreateObject("PlayerLocal1vs1");
    auto& controller = object.AddComponent<PlayerLocal1vs1>();
    controller.T1 = out.play.whiteTurn;
    controller.T2 = out.play.blackTurn;
    controller.animition = out.turnCoin;
    out.controller = &controller;
    return out;
}

}  // namespace c3d::scenes
