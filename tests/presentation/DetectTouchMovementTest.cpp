// Camera pan and zoom: the speeds and clamps, which finger pans, the mouse road, the bounds that
// keep the board in sight from either side, camera flights and putting the view back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/FingerStrokes.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "presentation/DetectTouchMovement.h"

namespace c3d {
namespace {

constexpr glm::vec3 kCentre{3.5f, 0.0f, 3.5f};
constexpr float kWidth = 1280.0f;
constexpr float kHeight = 720.0f;

// A camera over White's side (or Black's) looking at the board's centre, as the play scenes
// place it, with the pan and zoom on its object.
struct PanZoomTest : ::testing::Test {
    void Build(bool blackSide = false) {
        engine.registry().Register(0, "Board", [this, blackSide](engine::Scene& s) {
            camera = &s.CreateObject("Main Camera", "MainCamera");
            cam = &camera->AddComponent<engine::Camera>();
            cam->fieldOfView = 50.0f;
            camera->transform().localPosition = kCentre + glm::vec3(0.0f, 9.0f, blackSide ? 7.5f : -7.5f);
            camera->transform().LookAt(kCentre);
            pan = &camera->AddComponent<DetectTouchMovement>();
        });
        ASSERT_TRUE(engine.LoadSceneNow(0));
        engine.Frame(0.02f);
    }
    void SetUp() override { Build(); }

    glm::vec3 Position() const { return camera->transform().position(); }
    void Frame() { engine.Frame(0.02f); }
    void Touches(std::vector<engine::Touch> touches) {
        engine.input().setTouchSupported(true);
        engine.input().queueTouches(std::move(touches));
        Frame();
    }
    void Stroke(std::vector<engine::FingerStroke> fingers, int steps) {
        for (auto& frame : engine::StrokeFrames(fingers, steps)) Touches(frame);
    }
    void MouseDrag(glm::vec2 from, glm::vec2 to, int steps) {
        engine.input().queuePointerPosition(from);
        engine.input().queueButtonDown(0);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            engine.input().queuePointerPosition(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        engine.input().queueButtonUp(0);
        Frame();
    }
    void Wheel(float units) {
        engine.input().queueWheel({0.0f, units});
        Frame();
    }
    // Where the middle of the screen looks on the board's plane.
    glm::vec3 Aim() const {
        const engine::Ray ray = cam->ScreenPointToRay({kWidth / 2, kHeight / 2});
        return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    }

    engine::Engine engine;
    engine::GameObject* camera = nullptr;
    engine::Camera* cam = nullptr;
    DetectTouchMovement* pan = nullptr;
};

struct ZoomCase {
    const char* why;
    std::vector<float> wheel;  // units per frame; empty: the pinch below instead
    float pinchFrom = 0, pinchTo = 0;
    float fov;
};
const ZoomCase kZoomCases[] = {
    {"one unit of scroll up zooms in by half a degree", {1.0f}, 0, 0, 49.5f},
    {"scrolling down zooms out", {-2.0f}, 0, 0, 51.0f},
    {"a frame without scroll changes nothing", {0.0f}, 0, 0, 50.0f},
    {"the field of view stops at 10 degrees", {30.0f, 30.0f, 30.0f}, 0, 0, 10.0f},
    {"and at 85", {-100.0f}, 0, 0, 85.0f},
    // Each pinch comes down the frame after the previous one lifted: a new pair is measured
    // from its own first frame, not against the old pair's distance.
    {"fingers 50 pixels further apart in a frame zoom in by 5 degrees", {}, 200, 250, 45.0f},
    {"fingers closing by 100 pixels zoom out by 10", {}, 300, 200, 60.0f},
    {"a pinch stops at the bounds too", {}, 100, 1100, 10.0f},
};

TEST_F(PanZoomTest, WheelAndPinchZoomWithinTheBounds) {
    for (const ZoomCase& c : kZoomCases) {
        cam->fieldOfView = 50.0f;
        if (c.pinchFrom > 0) {
            // The first two-finger frame only records; the one step moves the fingers.
            const auto a = engine::FingersAround({640, 360}, c.pinchFrom, 0.0f);
            const auto b = engine::FingersAround({640, 360}, c.pinchTo, 0.0f);
            const auto frames = engine::StrokeFrames(std::vector<engine::FingerStroke>{{0, a[0], b[0]}, {1, a[1], b[1]}}, 1);
            Touches(frames[0]);
            EXPECT_FLOAT_EQ(cam->fieldOfView, 50.0f) << c.why << ": the first frame only records";
            Touches(frames[1]);
            Touches(frames[2]);
        }
        for (float w : c.wheel) Wheel(w);
        EXPECT_FLOAT_EQ(cam->fieldOfView, c.fov) << c.why;
    }
}

TEST_F(PanZoomTest, DragsPanTwentyUnitsPerScreenOppositeToThePointer) {
    const glm::vec3 start = Position();
    // A tenth of the width to the left: the camera goes 2 units right along x (the board follows
    // the finger to the left); its height does not change.
    Stroke({{0, {700, 300}, {572, 300}}}, 4);
    EXPECT_NEAR(Position().x - start.x, 2.0f, 1e-4f);
    EXPECT_NEAR(Position().z - start.z, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Position().y, start.y);
    // A tenth of the height downwards with the mouse: 2 units towards +z (away from White).
    MouseDrag({640, 400}, {640, 328}, 3);
    EXPECT_NEAR(Position().x - start.x, 2.0f, 1e-4f);
    EXPECT_NEAR(Position().z - start.z, 2.0f, 1e-4f);
    // The whole width to the right would be 20 units to the left; the bound stops the aim at
    // column 0.
    Stroke({{0, {0, 300}, {kWidth, 300}}}, 10);
    EXPECT_NEAR(Aim().x, DetectTouchMovement::BoundsX[0], 1e-3f);
    EXPECT_NEAR(Position().x - start.x, -3.5f, 1e-3f) << "from the centre's 3.5 down to 0";
}

TEST_F(PanZoomTest, TheBoardStaysInSightWhateverThePlayerDoes) {
    engine::Random::Seed(7);
    for (int i = 0; i < 60; ++i) {
        const glm::vec2 from{static_cast<float>(engine::Random::Range(0, 1280)), static_cast<float>(engine::Random::Range(0, 720))};
        const glm::vec2 to{static_cast<float>(engine::Random::Range(-2000, 3300)), static_cast<float>(engine::Random::Range(-2000, 2700))};
        if (i % 3 == 0) Wheel(static_cast<float>(engine::Random::Range(-40, 40)));
        if (i % 2 == 0) MouseDrag(from, to, 1 + i % 4);
        else Stroke({{0, from, to}}, 1 + i % 5);
        const glm::vec3 aim = Aim();
        ASSERT_GE(aim.x, -1e-3f) << "step " << i;
        ASSERT_LE(aim.x, 7.0f + 1e-3f) << "step " << i;
        ASSERT_GE(aim.z, -1e-3f) << "step " << i;
        ASSERT_LE(aim.z, 7.0f + 1e-3f) << "step " << i;
        ASSERT_GE(cam->fieldOfView, 10.0f);
        ASSERT_LE(cam->fieldOfView, 85.0f);
    }
}

TEST_F(PanZoomTest, FromBlacksSideTheBoardStillFollowsTheFinger) {
    Build(/*blackSide=*/true);
    // The board point under the middle of the screen goes the way the finger goes.
    const glm::vec3 under = Aim();
    const glm::vec3 before = cam->WorldToScreenPoint(under);
    Stroke({{0, {600, 300}, {700, 340}}}, 2);
    const glm::vec3 after = cam->WorldToScreenPoint(under);
    EXPECT_GT(after.x, before.x + 1.0f);
    EXPECT_GT(after.y, before.y + 1.0f);
}

TEST_F(PanZoomTest, OnlyThePanFingerPansAndAZoomDoesNotMoveItsStart) {
    const glm::vec3 start = Position();
    using engine::TouchPhase;
    Touches({{0, TouchPhase::Began, {600, 300}}});
    // Another finger alone (the pan finger lifted in between, as far as this frame shows).
    Touches({{3, TouchPhase::Moved, {700, 300}, {100, 0}}});
    EXPECT_EQ(Position(), start) << "a finger that did not start the pan never pans";

    Touches({{0, TouchPhase::Moved, {536, 300}, {-64, 0}}});  // a twentieth of the width: 1 unit
    EXPECT_NEAR(Position().x - start.x, 1.0f, 1e-4f);
    // A second finger comes and goes; the pan finger moves on meanwhile.
    Touches({{0, TouchPhase::Moved, {500, 300}, {-36, 0}}, {1, TouchPhase::Began, {900, 300}}});
    Touches({{0, TouchPhase::Moved, {472, 300}, {-28, 0}}, {1, TouchPhase::Moved, {900, 300}}});
    Touches({{0, TouchPhase::Stationary, {472, 300}}, {1, TouchPhase::Ended, {900, 300}}});
    const float afterZoom = Position().x;
    EXPECT_NEAR(afterZoom - start.x, 1.0f, 1e-4f) << "two fingers zoom, they do not pan";
    // The next pan step counts from 536 (its last pan step), not from 472 (where the zoom left it).
    Touches({{0, TouchPhase::Moved, {408, 300}, {-64, 0}}});
    EXPECT_NEAR(Position().x - start.x, 1.0f + 2.0f, 1e-4f);
}

TEST_F(PanZoomTest, AMousePressRecordsAndTheFirstMovePansTheWholeWay) {
    const glm::vec3 start = Position();
    engine.input().queuePointerPosition({640, 360});
    Frame();
    engine.input().queuePointerPosition({576, 360});
    engine.input().queueButtonDown(0);
    Frame();
    EXPECT_EQ(Position(), start) << "the press only records where it went down";
    engine.input().queuePointerPosition({512, 360});
    Frame();
    EXPECT_NEAR(Position().x - start.x, 1.0f, 1e-4f) << "64 pixels since the press";
    engine.input().queueButtonUp(0);
    engine.input().queuePointerPosition({0, 0});
    Frame();
    Frame();
    EXPECT_NEAR(Position().x - start.x, 1.0f, 1e-4f) << "moving with the button up does nothing";
}

TEST_F(PanZoomTest, AFingerOnAWidgetWorksTheWidgetNotTheCamera) {
    auto& slider = engine.scene().CreateObject("Slider").AddComponent<engine::Slider>();
    slider.rect = {0.0f, 0.0f, 0.5f, 0.2f};  // top-left corner of the screen
    const glm::vec3 start = Position();
    Stroke({{0, {100, 700}, {500, 700}}}, 4);
    EXPECT_EQ(Position(), start);
    Stroke({{0, {100, 300}, {500, 300}}}, 4);
    EXPECT_NE(Position(), start) << "the same stroke beside the widget pans";
}

TEST_F(PanZoomTest, HomePutsBackTheViewThePlayerStartedFrom) {
    const glm::vec3 start = Position();
    EXPECT_FALSE(pan->viewMoved());
    Stroke({{0, {700, 300}, {600, 200}}}, 3);
    Wheel(6.0f);
    ASSERT_TRUE(pan->viewMoved());
    engine.input().queueKeyDown("home");
    Frame();
    engine.input().queueKeyUp("home");
    Frame();
    EXPECT_EQ(Position(), start);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50.0f);
    EXPECT_FALSE(pan->viewMoved());

    // The scene moving the camera itself makes that its view: a reset keeps it.
    Wheel(2.0f);
    camera->transform().setPosition(start + glm::vec3(1.0f, 0.0f, 0.0f));
    Stroke({{0, {700, 300}, {640, 300}}}, 1);
    pan->ResetView();
    EXPECT_EQ(Position(), start + glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50.0f);
}

TEST_F(PanZoomTest, ACameraFlightOwnsTheCameraAndStartsFromTheScenesView) {
    engine::AnimationClip flight;
    flight.name = "Fly";
    flight.length = 1.0f;
    flight.relative = false;
    const glm::vec3 start = Position();
    flight.keys = {{0.0f, start}, {1.0f, start + glm::vec3(0.0f, 2.0f, 0.0f)}};
    auto& animator = camera->AddComponent<engine::Animator>();
    animator.AddState("Fly", flight);
    Wheel(10.0f);
    ASSERT_FLOAT_EQ(cam->fieldOfView, 45.0f);
    animator.Play("Fly");
    Frame();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50.0f) << "the flight starts from the scene's zoom";
    Wheel(4.0f);
    Stroke({{0, {700, 300}, {300, 300}}}, 2);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50.0f) << "no zoom during the flight";
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(Position().x, start.x, 1e-4f) << "no pan during the flight";
    EXPECT_NEAR(Position().y, start.y + 2.0f, 1e-4f);
    Stroke({{0, {700, 300}, {636, 300}}}, 1);
    EXPECT_NEAR(Position().x, start.x + 1.0f, 1e-4f) << "after it the player pans again";
}

}  // namespace
}  // namespace c3d
