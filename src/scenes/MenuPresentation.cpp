#include "scenes/MenuPresentation.h"

#include <algorithm>
#include <string>

#include "board/Game.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "presentation/CameraAnimations.h"
#include "presentation/CameraMoving.h"
#include "presentation/Rotation.h"
#include "presentation/SideChoice.h"
#include "presentation/Swiper.h"
#include "presentation/rotationplease.h"
#include "scenes/SceneSlots.h"
#include "scenes/ShellSceneParts.h"
#include "scenes/PortraitLayout.h"
#include "scenes/ShowPieces.h"
#include "engine/Engine.h"
#include "engine/Ui.h"

namespace c3d::scenes {

namespace {

constexpr glm::vec4 kHint{0.85f, 0.85f, 0.88f, 1.0f};

// Forward and down towards the board, eased; relative, so it starts wherever the camera is.
engine::AnimationClip GoDownClip() {
    engine::AnimationClip clip;
    clip.name = AnimationsHandling::kGoDownState;
    clip.length = kCameraGoDownSeconds;
    clip.relative = true;
    constexpr int kSteps = 5;
    const glm::vec3 travel{0.0f, -2.2f, 3.3f};
    for (int i = 0; i <= kSteps; ++i) {
        const float u = static_cast<float>(i) / kSteps;
        engine::TransformKey k;
        k.time = u * kCameraGoDownSeconds;
        k.position = travel * (u * u * (3.0f - 2.0f * u));
        clip.keys.push_back(k);
    }
    return clip;
}

// The lowest field of view the statistics page's wheel zoom may reach (CameraMoving has none).
class ZoomFloor final : public engine::Component {
public:
    float floorDegrees = 24.0f;

protected:
    void lateUpdate() override {
        if (auto* camera = gameObject().GetComponent<engine::Camera>())
            camera->fieldOfView = std::max(camera->fieldOfView, floorDegrees);
    }
};

// Keeps an object within `range` units of where it started along the world's z axis: a pinch
// moves a piece one unit per pixel (rotationplease), which would send it out of sight at once.
class StayNear final : public engine::Component {
public:
    float range = 1.5f;

protected:
    void start() override { home_ = transform().position().z; }
    void lateUpdate() override {
        glm::vec3 p = transform().position();
        p.z = std::clamp(p.z, home_ - range, home_ + range);
        transform().setPosition(p);
    }

private:
    float home_ = 0.0f;
};

engine::Coroutine GoDownSequence(AnimationsHandling& flights, void (AnimationsHandling::*change)()) {
    flights.SetCameraDownTrigger();
    co_await engine::waitSeconds(kCameraGoDownSeconds);
    (flights.*change)();
}

}  // namespace

AnimationsHandling& AddMenuCameraFlight(engine::Scene& scene, engine::Camera& camera) {
    camera.gameObject().AddComponent<engine::Animator>().AddState(AnimationsHandling::kGoDownState, GoDownClip());
    auto& flights = scene.CreateObject("AnimationsHandling").AddComponent<AnimationsHandling>();
    flights.localMultiSlot = kLocal;
    flights.aivsAiSlot = kTrials;
    return flights;
}

void GoDownThen(AnimationsHandling& flights, void (AnimationsHandling::*change)()) {
    flights.StartCoroutine(GoDownSequence(flights, change));
}

namespace {

// Puts the home panel's spinning pieces at their place for the screen's shape (beside the
// column in landscape, between the title and the buttons upright) when the shape changes.
class ShowPiecesPlacement final : public engine::Component {
public:
    struct Placed {
        engine::GameObject* piece;
        glm::vec2 landscape;
        glm::vec2 portrait;
        float distance;
    };
    engine::Camera* camera = nullptr;
    std::vector<Placed> pieces;
    bool portrait = false;  // the shape the pieces are placed for

    void PlaceFor(bool upright) {
        portrait = upright;
        for (const Placed& p : pieces)
            p.piece->transform().setPosition(show::InFront(*camera, upright ? p.portrait : p.landscape, p.distance));
    }

protected:
    void update() override {
        const engine::Screen& s = engine().screen();
        const bool upright = engine::UiSystem::IsPortrait({s.width, s.height});
        if (camera && upright != portrait) PlaceFor(upright);
    }
};

}  // namespace

void AddMenuShowPieces(engine::Scene& scene, engine::Camera& camera, engine::GameObject& homePanel,
                       engine::GameObject& levelPanel) {
    // Beside the home panel, over the board: the man spins like a coin on its edge, the queen
    // turns its crown towards the player.
    engine::GameObject& man = show::Piece(scene, camera, {"SpinningMan", "WhitePawn", {0.62f, 0.36f}, 6.0f, 1.4f, 0.0f});
    man.AddComponent<Rotation>().speed = 90;
    engine::GameObject& queen =
        show::Piece(scene, camera, {"SpinningQueen", "BlackQueen", {0.84f, 0.36f}, 6.0f, 1.4f, 35.0f});
    queen.AddComponent<Rotationx>().speed = 60;
    show::ShowWith(man, homePanel);
    show::ShowWith(queen, homePanel);
    auto& placement = scene.CreateObject("SpinningPiecesPlacement").AddComponent<ShowPiecesPlacement>();
    placement.camera = &camera;
    placement.pieces = {{&man, {0.62f, 0.36f}, kPortraitSpinningMan, 6.0f},
                        {&queen, {0.84f, 0.36f}, kPortraitSpinningQueen, 6.0f}};
    const engine::Screen& screen = scene.engine().screen();
    if (engine::UiSystem::IsPortrait({screen.width, screen.height})) placement.PlaceFor(true);

    // Above the level page, right of the title.
    engine::GameObject& smallMan = show::Piece(scene, camera, {"LevelsMan", "BlackPawn", {0.80f, 0.085f}, 6.0f, 0.8f, 0.0f});
    smallMan.AddComponent<Rotation>().speed = 90;
    engine::GameObject& smallQueen =
        show::Piece(scene, camera, {"LevelsQueen", "WhiteQueen", {0.89f, 0.085f}, 6.0f, 0.8f, 35.0f});
    smallQueen.AddComponent<Rotationx>().speed = 60;
    show::ShowWith(smallMan, levelPanel);
    show::ShowWith(smallQueen, levelPanel);
}

engine::Toggle& AddSideChoice(engine::Scene& scene, engine::Camera& camera, engine::GameObject& twoPanel,
                              engine::GameObject& card, const engine::UiRect& switchRect,
                              std::function<void()> saveNames) {
    // The switch: the left part is White, the right part Black.
    engine::GameObject& buttons = scene.CreateObject("FirstMove", std::string(engine::GameObject::kUntagged), &card);
    auto& white = buttons.AddComponent<WhiteButton>();
    auto& black = buttons.AddComponent<BlackButton>();
    white.mainCamera = &camera;
    black.mainCamera = &camera;
    auto& sideSwitch = buttons.AddComponent<engine::Toggle>();
    sideSwitch.rect = switchRect;
    sideSwitch.label = "White first";
    sideSwitch.offLabel = "Black first";
    sideSwitch.sortOrder = shellparts::kContentOrder;
    sideSwitch.onValueChanged.push_back([&white, &black](bool whiteFirst) {
        if (whiteFirst) white.WhiteButtonFunction();
        else black.BlackButtonFunction();
    });
    ResetSideChoice(sideSwitch);

    // The two men on the right half of the screen, and what they are for.
    const show::PieceOnShow men[] = {
        {ChooseClick::kWhiteName, "WhitePawn", {0.62f, 0.38f}, 6.0f, 1.5f, 20.0f, true},
        {ChooseClick::kBlackName, "BlackPawn", {0.84f, 0.38f}, 6.0f, 1.5f, 20.0f, true},
    };
    for (const show::PieceOnShow& m : men) {
        engine::GameObject& man = show::Piece(scene, camera, m);
        auto& choose = man.AddComponent<ChooseClick>();
        choose.boardSlot = kLocal;
        choose.beforeLoad = saveNames;
        show::ShowWith(man, twoPanel);
    }
    // The words on a card of their own, so they read over the board.
    engine::GameObject& words =
        shellparts::Card(scene, "ChooseSideCard", {0.53f, 0.60f, 0.40f, 0.12f}, "", &twoPanel);
    shellparts::Caption(scene, "ChooseSideHint", {0.53f, 0.605f, 0.40f, 0.055f}, "Or tap a man to start:", &words, 1.1f,
                        engine::TextAlign::Center, kHint);
    shellparts::Caption(scene, "ChooseWhiteLabel", {0.55f, 0.655f, 0.16f, 0.05f}, "White moves first", &words, 1.0f,
                        engine::TextAlign::Center, kHint);
    shellparts::Caption(scene, "ChooseBlackLabel", {0.75f, 0.655f, 0.16f, 0.05f}, "Black moves first", &words, 1.0f,
                        engine::TextAlign::Center, kHint);
    return sideSwitch;
}

void ResetSideChoice(engine::Toggle& sideSwitch) {
    sideSwitch.setIsOnWithoutNotify(true);
    Game::s_player = "White";
}

void AddStatisticsShowPiece(engine::Scene& scene, engine::Camera& camera) {
    // Scrolling up draws the picture closer, a degree a frame, down to the floor.
    camera.gameObject().AddComponent<CameraMoving>();
    camera.gameObject().AddComponent<ZoomFloor>();
    engine::GameObject& queen =
        show::Piece(scene, camera, {"TurningQueen", "WhiteQueen", {0.80f, 0.30f}, 6.0f, 1.6f, 30.0f, true});
    queen.AddComponent<Swiper>();
    // Two fingers twist it about its axis and pinch it nearer or further (within reach).
    queen.AddComponent<rotationplease>();
    queen.AddComponent<StayNear>();
    engine::GameObject& words = shellparts::Card(scene, "TurningQueenCard", {0.66f, 0.50f, 0.28f, 0.065f}, "", nullptr);
    shellparts::Caption(scene, "TurningQueenHint", {0.66f, 0.505f, 0.28f, 0.055f}, "Drag the queen to turn it", &words,
                        1.0f, engine::TextAlign::Center, kHint);
}

}  // namespace c3d::scenes
