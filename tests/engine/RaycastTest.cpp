// Ray picks against box colliders, directly and through the main camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Scene.h"

namespace {

// Casts rays into a scene of box colliders and checks which object is hit, and where. AddBox makes
// one object with a box collider, and SetUp lines up four of them along -z. The tests then cast
// rays written by hand, or rays that the camera makes from a screen point. The camera tests go
// both ways: a world point is projected to the screen, and the ray back through that pixel must
// find the box standing there.
engine::GameObject& AddBox(engine::Scene& scene, const std::string& name, glm::vec3 position, int layer = 0) {
    engine::GameObject& o = scene.CreateObject(name);
    o.transform().localPosition = position;
    o.setLayer(layer);
    o.AddComponent<engine::BoxCollider>();
    return o;
}

// Along -z from the origin: a hidden box at 2, a box with its collider switched off at 3,
// "Near" at 5 (layer 0), "Far" at 10 (layer 3); unit boxes, so faces lie half a unit nearer.
class RaycastTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene& scene = engine.scene();
        // This box and the next stand in front of Near, so a cast that failed to skip them would
        // report them first, at 1.5 or 2.5 instead of 4.5.
        AddBox(scene, "Hidden", {0, 0, -2}).SetActive(false);
        // Here the object stays active and only its collider is off, the other way to drop out of
        // picking.
        AddBox(scene, "Disabled", {0, 0, -3}).GetComponent<engine::BoxCollider>()->setEnabled(false);
        AddBox(scene, "Near", {0, 0, -5});
        AddBox(scene, "Far", {0, 0, -10}, 3);
    }
    engine::Engine engine;
};

struct PickCase {
    const char* why;
    engine::Ray ray;
    float maxDistance;
    engine::LayerMask mask;
    const char* expected;  // nullptr: no hit
    // Not read when expected is nullptr.
    float distance;
};
// The direction has length 1, so distances along the ray are world units.
const engine::Ray kForward{{0, 0, 0}, {0, 0, -1}};
// Near's front face is at z = -4.5, so a maximum of 4.4 misses it and 4.5 just reaches it: the
// limit is inclusive. The boxes extend to x = 0.5, so the ray at x = 2 passes them. From inside a
// box the distance is 0, not the way to the far face.
const PickCase kPickCases[] = {
    {"nearest active collider wins; hidden and disabled ones are skipped", kForward, 500.0f,
     engine::kAllLayers, "Near", 4.5f},
    {"a collider beyond the maximum length is not hit", kForward, 4.4f, engine::kAllLayers, nullptr, 0},
    {"the maximum length reaching the face hits", kForward, 4.5f, engine::kAllLayers, "Near", 4.5f},
    {"the layer mask skips the nearer box", kForward, 500.0f, engine::layerBit(3), "Far", 9.5f},
    {"a mask without the boxes' layers hits nothing", kForward, 500.0f, engine::layerBit(5), nullptr, 0},
    {"a ray pointing away hits nothing", {{0, 0, 0}, {0, 0, 1}}, 500.0f, engine::kAllLayers, nullptr, 0},
    {"a ray passing beside the boxes hits nothing", {{2, 0, 0}, {0, 0, -1}}, 500.0f, engine::kAllLayers, nullptr, 0},
    {"a ray starting inside a box hits it at once", {{0, 0, -5}, {0, 0, -1}}, 500.0f, engine::kAllLayers, "Near", 0.0f},
};

TEST_F(RaycastTest, PicksTheNearestMatchingCollider) {
    for (const PickCase& c : kPickCases) {
        const auto hit = engine.Raycast(c.ray, c.maxDistance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value()) << c.why << " (hit " << (hit ? hit->object->name() : "") << ")";
            // There is no hit to look at, so the checks below must not run.
            continue;
        }
        // ASSERT leaves the test here, since the lines below read through the optional.
        ASSERT_TRUE(hit.has_value()) << c.why;
        EXPECT_EQ(hit->object->name(), c.expected) << c.why;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.why;
        // Point and distance are reported separately; this ties them together by walking the
        // expected distance along the ray.
        EXPECT_NEAR(glm::length(hit->point - c.ray.at(c.distance)), 0.0f, 1e-4f) << c.why;
    }
}

TEST_F(RaycastTest, ScaledAndRotatedBoxesAreHitWhereTheyStand) {
    // At x = 3 the ray stays clear of the fixture's boxes, which stand around x = 0.
    engine::GameObject& wide = AddBox(engine.scene(), "Wide", {3, 0, -5});
    wide.transform().localScale = {4, 1, 1};
    // Without the turn the front face would be at z = -4.5 and the distance 4.5, so the expected
    // 3.0 shows that both scale and rotation were applied.
    wide.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Turned a quarter round the vertical axis, the 4-unit side runs along z: faces at z=-3, -7.
    const auto hit = engine.Raycast({{3, 0, 0}, {0, 0, -1}}, 500.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "Wide");
    EXPECT_NEAR(hit->distance, 3.0f, 1e-4f);
}

TEST_F(RaycastTest, ScreenPointThroughTheMainCameraHitsWhatAppearsThere) {
    engine::GameObject& cam = engine.scene().CreateObject("Main Camera", "MainCamera");
    cam.AddComponent<engine::Camera>();
    cam.transform().localPosition = {4, 8, -6};
    cam.transform().LookAt({3.5f, 0, 3.5f});
    engine::GameObject& square = AddBox(engine.scene(), "Square", {6, 0.3f, 2});
    // Almost flat, so the point where a slanting ray enters lies close to the centre that was
    // projected.
    square.GetComponent<engine::BoxCollider>()->size = {1, 0.02f, 1};
    engine::Camera* main = engine.mainCamera();
    // Stops the test before main is used below.
    ASSERT_NE(main, nullptr);

    const glm::vec3 screen = main->WorldToScreenPoint({6, 0.3f, 2});
    EXPECT_GT(screen.x, 0.0f);
    EXPECT_LT(screen.x, static_cast<float>(engine.screen().width));
    const auto hit = engine.Raycast(main->ScreenPointToRay({screen.x, screen.y}), 500.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "Square");
    // The ray aims at the centre but enters at the top face, 0.01 higher. On its slant that shifts
    // the point by about 0.003 in x and 0.01 in z, well within 0.05.
    EXPECT_NEAR(hit->point.x, 6.0f, 0.05f);
    EXPECT_NEAR(hit->point.z, 2.0f, 0.05f);
}

// On a screen narrower than the camera's fitAspect the view keeps that aspect's width: a point
// at the edge of a 5:4 screen's view is at the edge of an upright phone's too, and picks still
// find what is drawn where they land.
TEST_F(RaycastTest, UprightScreensKeepTheWidthOfViewAndPicksStillAgree) {
    engine::GameObject& cam = engine.scene().CreateObject("Main Camera", "MainCamera");
    auto& camera = cam.AddComponent<engine::Camera>();
    cam.transform().localPosition = {0, 0, 0};  // looking along -z
    const glm::vec3 edge{2.0f, 0.0f, -5.0f};
    struct Case {
        const char* why;
        int width, height;
        float fitAspect;
        // False means that the edge point must land at a clearly different share of the width, not
        // merely that it may.
        bool sameWidthAsFitScreen;
    };
    // The aspects are 1.78, 1.25, 0.46, 1 and again 0.46. Only those at or below a fitAspect of
    // 1.25 show the same width as the reference screen.
    const Case cases[] = {
        {"landscape screens are as before", 1280, 720, 1.25f, false},
        {"the fit aspect itself is as before", 1000, 800, 1.25f, true},
        {"an upright phone keeps the width", 390, 844, 1.25f, true},
        {"a square screen keeps the width", 800, 800, 1.25f, true},
        {"fitAspect 0 switches the widening off", 390, 844, 0.0f, false},
    };
    engine.screen() = {1000, 800};
    // Kept as a share of the width, since pixel positions on screens of different sizes cannot be
    // compared.
    const float fitScreenX = camera.WorldToScreenPoint(edge).x / 1000.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both the fit aspect and the screen size must be set before projecting, because the view
        // follows from them.
        camera.fitAspect = c.fitAspect;
        engine.screen() = {c.width, c.height};
        const glm::vec3 s = camera.WorldToScreenPoint(edge);
        const float across = s.x / static_cast<float>(c.width);
        if (c.sameWidthAsFitScreen) EXPECT_NEAR(across, fitScreenX, 1e-4f);
        else EXPECT_GT(std::abs(across - fitScreenX), 1e-3f);
        // At or above the fit aspect the field of view is left alone. With fitAspect 0 this holds
        // for every screen.
        if (static_cast<float>(c.width) / static_cast<float>(c.height) >= c.fitAspect) {
            EXPECT_FLOAT_EQ(camera.effectiveFieldOfView(), camera.fieldOfView);
        }
        engine::GameObject& box = AddBox(engine.scene(), std::string("Box") + std::to_string(c.width), edge);
        const auto hit = engine.Raycast(camera.ScreenPointToRay({s.x, s.y}), 500.0f);
        ASSERT_TRUE(hit.has_value());
        // Compared by address, because two rows share the width 390 and so give their boxes the
        // same name.
        EXPECT_EQ(hit->object, &box);
        // The next row puts its box in the same place; left active, this one could be hit instead.
        box.SetActive(false);
    }
    engine.screen() = {390, 844};
    // The last row left fitAspect at 0, so it has to be set again before the widening can be seen.
    camera.fitAspect = 1.25f;
    EXPECT_GT(camera.effectiveFieldOfView(), camera.fieldOfView) << "the height of view grows instead";
}

}  // namespace

