// The small turning behaviours: the two-finger twist and pinch (rotationplease), the drag spin
// (Swiper), the steady spins (Rotation, Rotationx) and the wheel zoom-in (CameraMoving).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/FingerStrokes.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "presentation/CameraMoving.h"
#include "presentation/Rotation.h"
#include "presentation/Swiper.h"
#include "presentation/rotationplease.h"

namespace c3d {
namespace {

using engine::TouchPhase;

// The angle between two rotations, in degrees (0 when they are the same turn).
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    // The rotation from a to b, its angle from the length of its vector part (exact near 0).
    const glm::dquat d = glm::dquat(glm::inverse(a)) * glm::dquat(b);
    const double s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A quaternion holds half the angle, hence the factor 2. Taking the absolute value of w treats
    // q and -q as the same turn: with w = -1 and s = 0 the result is 0, not 360. Results therefore
    // lie between 0 and 180.
    return static_cast<float>(2.0 * std::atan2(s, std::fabs(d.w)) * 180.0 / 3.14159265358979323846);
}

// The objects are made straight in the engine's current scene, with no scene load and no frame
// run, so each test can add its components and set its start pose before the first frame.
struct GesturesTest : ::testing::Test {
    GesturesTest() {
        camera = &engine.scene().CreateObject("Main Camera", "MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->transform().localPosition = {0.0f, 0.0f, 10.0f};  // looking along -z at the origin
        object = &engine.scene().CreateObject("Piece");
    }
    void Frame(float dt = 0.02f) { engine.Frame(dt); }
    // One call stands for one frame of touch input: the list is queued first, then the frame that
    // reads it runs. An empty list means no fingers on the screen.
    void Touches(std::vector<engine::Touch> touches) {
        engine.input().queueTouches(std::move(touches));
        Frame();
    }
    engine::Engine engine;
    engine::GameObject* camera = nullptr;
    engine::GameObject* object = nullptr;
};

struct AngleCase {
    glm::vec2 from, to;
    float degrees;
};
// Angles run from 0 up to 360, not from -180 to 180: straight down is 270, not -90. The row from
// (2, 2) to (-3, 2) shows that the direction is taken from the first point; measured from the
// origin it would be about 146 degrees instead of 180.
constexpr AngleCase kAngles[] = {
    {{0, 0}, {5, 0}, 0.0f},     {{0, 0}, {0, 5}, 90.0f},   {{2, 2}, {-3, 2}, 180.0f},
    {{0, 0}, {0, -5}, 270.0f},  {{0, 0}, {4, -4}, 315.0f}, {{0, 0}, {-4, 4}, 135.0f},
};

TEST(rotationpleaseAngle, IsTheCounterclockwiseDirectionFromTheXAxis) {
    for (const AngleCase& c : kAngles)
        EXPECT_NEAR(rotationplease::Angle(c.from, c.to), c.degrees, 1e-4f) << c.to.x << "," << c.to.y;
}

struct StillCase {
    const char* why;
    // A touch is written as its number, phase, position and movement in pixels, with the movement
    // left out where the finger did not move.
    std::vector<engine::Touch> touches;
};

TEST_F(GesturesTest, NoTwoMovingFingersMeasureNothing) {
    const StillCase cases[] = {
        {"no finger", {}},
        {"one finger moving", {{0, TouchPhase::Moved, {10, 10}, {5, 0}}}},
        {"two fingers standing still", {{0, TouchPhase::Stationary, {10, 10}}, {1, TouchPhase::Stationary, {90, 40}}}},
        {"three fingers moving",
         {{0, TouchPhase::Moved, {10, 10}, {5, 0}}, {1, TouchPhase::Moved, {90, 40}, {0, 5}}, {2, TouchPhase::Moved, {50, 90}, {1, 1}}}},
    };
    // One component serves all the cases. Its measurements are static members, so they outlast a
    // frame and have to be reset by the component itself when no gesture is going on.
    object->AddComponent<rotationplease>();
    for (const StillCase& c : cases) {
        // A real gesture first, so that stale values would show.
        Touches({{0, TouchPhase::Moved, {0, 0}, {0, 0}}, {1, TouchPhase::Moved, {100, 20}, {0, 20}}});
        // The second finger rose from (100, 0) to (100, 20), which turns the line by about 11.3
        // degrees and lengthens it by about 1.98 pixels. With both values known to be nonzero, a
        // zero after the next call can only come from the case under test.
        ASSERT_NE(rotationplease::turnAngleDelta, 0.0f);
        ASSERT_NE(rotationplease::pinchDistanceDelta, 0.0f);
        // Taken after the warm-up gesture, which itself moves and turns the object.
        const glm::vec3 at = object->transform().position();
        const glm::quat turned = object->transform().rotation();
        Touches(c.touches);
        EXPECT_EQ(rotationplease::turnAngleDelta, 0.0f) << c.why;
        EXPECT_EQ(rotationplease::turnAngle, 0.0f) << c.why;
        EXPECT_EQ(rotationplease::pinchDistanceDelta, 0.0f) << c.why;
        EXPECT_EQ(rotationplease::pinchDistance, 0.0f) << c.why;
        // Compared exactly, without a tolerance: the object must be left as it was, not moved by a
        // tiny amount.
        EXPECT_EQ(object->transform().position(), at) << c.why;
        EXPECT_EQ(object->transform().rotation(), turned) << c.why;
    }
}

// Two fingers 100 pixels apart, the first at the origin, the second at `degrees` from it.
glm::vec2 At(double degrees) {
    // The sums stay in double and are rounded to float once at the end, which keeps the error
    // within the narrow tolerances of the twist table.
    const double a = degrees * 3.14159265358979323846 / 180.0;
    return {static_cast<float>(100.0 * std::cos(a)), static_cast<float>(100.0 * std::sin(a))};
}

struct TwistCase {
    const char* why;
    double from, to;   // the line from the first finger to the second, degrees
    float expected;    // turnAngleDelta
    float tolerance;   // the angles' own float rounding (a 32-bit float near 355 is 3e-5 apart)
};
// Each expected value is the shortest signed turn between the two directions times pi / 2. From
// 355 to 5 the plain difference is -350, which wraps to +10, and 10 * 1.5707964 = 15.707964. A
// half turn could go either way and is taken as positive: 180 * 1.5707964 = 282.74335.
const TwistCase kTwists[] = {
    {"ten degrees counterclockwise", 0.0, 10.0, 15.707964f, 4e-6f},
    {"across the 0/360 line it is +10, not -350", 355.0, 5.0, 15.707964f, 1e-4f},
    {"clockwise is negative", 40.0, 30.0, -15.707964f, 2e-5f},
    {"back across the line", 5.0, 355.0, -15.707964f, 1e-4f},
    {"a half turn counts as +180", 0.0, 180.0, 282.74335f, 1e-4f},
};

TEST_F(GesturesTest, ATwistTurnsTheObjectAboutItsOwnZByTheTwistTimesAQuarterTurnRatio) {
    object->AddComponent<rotationplease>();
    // The tilt keeps the object's own z apart from the world's z, so a turn about the wrong one
    // would show.
    object->transform().localRotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    for (const TwistCase& c : kTwists) {
        const glm::vec2 q = At(c.from), p = At(c.to);
        // Both fingers are put down first, and the pose is read after that frame, so the
        // comparison covers just the movement that follows. The object keeps its turn from row to
        // row, which is why the pose is read again each time.
        Touches({{0, TouchPhase::Began, {0, 0}}, {1, TouchPhase::Began, q}});
        const glm::quat before = object->transform().rotation();
        const glm::vec3 at = object->transform().position();
        // The first finger rests at the origin and one moving finger is enough for a twist. The
        // movement p - q leads from the new position back to the old one.
        Touches({{0, TouchPhase::Stationary, {0, 0}}, {1, TouchPhase::Moved, p, p - q}});
        EXPECT_NEAR(rotationplease::turnAngleDelta, c.expected, c.tolerance) << c.why;
        EXPECT_NEAR(rotationplease::turnAngle, static_cast<float>(std::fmod(c.to + 360.0, 360.0)), 1e-4f) << c.why;
        EXPECT_NEAR(rotationplease::pinchDistanceDelta, 0.0f, 1e-3f) << c.why << ": the fingers kept their distance";
        // The sign is reversed: a counterclockwise twist gives a negative turn about z.
        // Multiplying on the right applies that turn in the object's own axes.
        const glm::quat expected =
            before * glm::angleAxis(glm::radians(-c.expected), glm::vec3(0.0f, 0.0f, 1.0f));
        EXPECT_LT(DegreesBetween(object->transform().rotation(), expected), 1e-3f) << c.why;
        EXPECT_NEAR(glm::distance(object->transform().position(), at), 0.0f, 1e-3f) << c.why;
        // Lifts both fingers, so that the next row starts with a new pair.
        Touches({});
    }
}

TEST_F(GesturesTest, SpreadingTheFingersMovesTheObjectOneUnitPerPixelTowardsPlusZ) {
    object->AddComponent<rotationplease>();
    // Turned by 90 degrees about y, the object's own z lies along the world's x. A move along its
    // own axis would therefore appear in moved.x, which is checked to be 0.
    object->transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 start = object->transform().position();
    Touches({{0, TouchPhase::Began, {600, 300}}, {1, TouchPhase::Began, {700, 300}}});
    Touches({{0, TouchPhase::Stationary, {600, 300}}, {1, TouchPhase::Moved, {712, 300}, {12, 0}}});
    EXPECT_FLOAT_EQ(rotationplease::pinchDistanceDelta, 12.0f);
    EXPECT_FLOAT_EQ(rotationplease::pinchDistance, 112.0f);
    EXPECT_EQ(rotationplease::turnAngleDelta, 0.0f) << "a level spread does not twist";
    const glm::vec3 moved = object->transform().position() - start;
    EXPECT_NEAR(moved.z, 12.0f, 1e-4f) << "along the world's z, whatever the object faces";
    EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
    // The first finger moves 5 pixels towards the second, so the distance falls from 112 to 107
    // and the object goes from 12 back to 7.
    Touches({{0, TouchPhase::Moved, {605, 300}, {5, 0}}, {1, TouchPhase::Stationary, {712, 300}}});
    EXPECT_NEAR(object->transform().position().z - start.z, 7.0f, 1e-4f) << "closing moves it back";
}

TEST_F(GesturesTest, DraggingOnTheObjectSpinsItAboutTheWorldAxes) {
    // The collider gives the object a shape that the pointer can hit; the later part of the test
    // relies on a press outside it.
    object->AddComponent<engine::BoxCollider>().size = {2.0f, 2.0f, 2.0f};
    auto& swiper = object->AddComponent<Swiper>();
    EXPECT_FLOAT_EQ(swiper.rotSpeed, 3.0f);
    // The starting turn about z makes spinning about the world's axes differ from spinning about
    // the object's own.
    const glm::quat start = glm::angleAxis(glm::radians(20.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    object->transform().localRotation = start;
    engine.input().queuePointerPosition({640, 360});  // the middle of the screen: on the object
    engine.input().queueButtonDown(0);
    Frame();
    engine.input().queuePointerPosition({690, 380});  // 50 right, 20 up: axes 5 and 2
    Frame();
    // The drag of (50, 20) pixels counts as a tenth of that, times rotSpeed 3: 2 * 3 = 6 degrees
    // about x and -5 * 3 = -15 about y. Both turns stand to the left of start, which makes them
    // turns about the world's axes.
    const glm::quat expected = glm::angleAxis(glm::radians(6.0f), glm::vec3(1.0f, 0.0f, 0.0f)) *
                               glm::angleAxis(glm::radians(-15.0f), glm::vec3(0.0f, 1.0f, 0.0f)) * start;
    EXPECT_LT(DegreesBetween(object->transform().rotation(), expected), 1e-3f);
    engine.input().queueButtonUp(0);
    Frame();

    // The pointer a touch screen emulates from the first of two fingers is no drag.
    engine.input().queueButtonDown(0);
    engine.input().queueTouches({{0, TouchPhase::Began, {640, 360}}, {1, TouchPhase::Began, {800, 360}}});
    Frame();
    // Read after the press, so that only the pointer's move to (700, 400) with two fingers down is
    // judged.
    const glm::quat beforeTwoFingers = object->transform().rotation();
    engine.input().queuePointerPosition({700, 400});
    engine.input().queueTouches({{0, TouchPhase::Moved, {700, 400}, {60, 40}}, {1, TouchPhase::Stationary, {800, 360}}});
    Frame();
    EXPECT_EQ(object->transform().rotation(), beforeTwoFingers);
    // Button and fingers are both released here. If two fingers stayed down, the next part would
    // hold still because of them and would prove nothing about where a drag starts.
    engine.input().queueButtonUp(0);
    engine.input().queueTouches({});
    Frame();

    // A drag that starts beside the object leaves it alone.
    const glm::quat settled = object->transform().rotation();
    engine.input().queuePointerPosition({50, 50});
    engine.input().queueButtonDown(0);
    Frame();
    // The pointer reaches the object with the button still held. What counts is where the press
    // began, not what lies under the pointer now.
    engine.input().queuePointerPosition({640, 360});
    Frame();
    EXPECT_EQ(object->transform().rotation(), settled);
}

TEST_F(GesturesTest, SteadySpinsCloseACircleInSixSecondsAtSixtyDegrees) {
    auto& spinZ = object->AddComponent<Rotation>();
    engine::GameObject& other = engine.scene().CreateObject("Queen");
    auto& spinY = other.AddComponent<Rotationx>();
    EXPECT_EQ(spinZ.speed, 60);
    EXPECT_EQ(spinY.speed, 60);
    // Tilted by 90 degrees about x, the own y and z axes no longer match the world's, so the
    // checks below can tell a spin about the own axis from one about the world's.
    const glm::quat tilt = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    object->transform().localRotation = tilt;
    other.transform().localRotation = tilt;
    for (int i = 0; i < 150; ++i) Frame(0.02f);  // 3 s: half a turn about their own axes
    // 150 frames * 0.02 s * 60 degrees per second = 180 degrees. The tolerance is wider than in
    // the other tests because 150 small turns add up their rounding.
    EXPECT_LT(DegreesBetween(object->transform().rotation(), tilt * glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1))), 1e-2f);
    EXPECT_LT(DegreesBetween(other.transform().rotation(), tilt * glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0))), 1e-2f);
    for (int i = 0; i < 150; ++i) Frame(0.02f);
    EXPECT_LT(DegreesBetween(object->transform().rotation(), tilt), 1e-2f) << "a full circle in 6 s";
    EXPECT_LT(DegreesBetween(other.transform().rotation(), tilt), 1e-2f);
    // The speed may change while the spin runs, and its sign sets the direction. The circle has
    // just closed, so 50 frames of 0.02 s at -90 end a quarter turn behind tilt.
    spinZ.speed = -90;
    for (int i = 0; i < 50; ++i) Frame(0.02f);  // 1 s backwards at 90
    EXPECT_LT(DegreesBetween(object->transform().rotation(), tilt * glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1))), 1e-2f);
}

TEST_F(GesturesTest, WheelUpNarrowsTheViewByOneDegreePerFrame) {
    auto* cam = camera->GetComponent<engine::Camera>();
    camera->AddComponent<CameraMoving>();
    cam->fieldOfView = 2.5f;
    // Only the sign of the wheel counts: 25 and 0.1 each take off one degree, while 0 and -3
    // change nothing. From 2.5 the view goes 1.5, 0.5, 0.5, 0.5, -0.5, -1.5. Both lists need the
    // same length, since the loop counts by this one and indexes the other.
    const std::vector<float> wheel = {1.0f, 25.0f, 0.0f, -3.0f, 0.1f, 1.0f};
    const std::vector<float> fov = {1.5f, 0.5f, 0.5f, 0.5f, -0.5f, -1.5f};  // no lower limit here
    for (std::size_t i = 0; i < wheel.size(); ++i) {
        engine.input().queueWheel({0.0f, wheel[i]});
        Frame();
        EXPECT_FLOAT_EQ(cam->fieldOfView, fov[i]) << "frame " << i << " wheel " << wheel[i];
    }
}

}  // namespace
}  // namespace c3d
