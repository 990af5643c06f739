// Pointer presses: a press on a widget goes to the UI, a press elsewhere to the collider under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeComponent.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

using enginetest::Probe;

namespace {

// A camera at z=10 looking at a large box at the origin that fills the screen; a button in the
// middle of the screen ("rect" is top-left based, 0..1).
struct UiScene {
    // Builds the scene and runs one frame, so a test's input meets objects that are already
    // running. The hooks capture this, so a UiScene must stay where it was constructed and not be
    // copied or moved.
    UiScene() {
        engine::Scene& scene = engine.scene();
        engine::GameObject& cam = scene.CreateObject("Main Camera", "MainCamera");
        cam.AddComponent<engine::Camera>();
        cam.transform().localPosition = {0, 0, 10};
        engine::GameObject& wall = scene.CreateObject("Wall");
        wall.AddComponent<engine::BoxCollider>().size = {40, 40, 1};
        Probe& probe = wall.AddComponent<Probe>();
        // Two counters watch the two ways a press can reach the scene: pointerDowns counts events
        // delivered to the collider's object, buttonDowns counts frames in which polling the input
        // reports the press. The UI has to hold back both.
        probe.onDown = [this](Probe&, const engine::PointerEvent&) { ++pointerDowns; };
        probe.onUpdate = [this](Probe& self) { buttonDowns += self.engine().input().GetMouseButtonDown(0); };
        engine::GameObject& ui = scene.CreateObject("Menu");
        group = &ui.AddComponent<engine::InputGroup>();
        // A child of Menu, so the settings of the group on Menu apply to the button.
        engine::GameObject& b = scene.CreateObject("PlayButton", "Untagged", &ui);
        button = &b.AddComponent<engine::Button>();
        // On a 1280×720 screen this covers x from 512 to 768 and y from 288 to 432, with {640,
        // 360} at its centre.
        button->rect = {0.4f, 0.4f, 0.2f, 0.2f};
        button->AddListener([this] { ++clicks; });
        engine.Frame(0.02f);
    }

    engine::Engine engine;
    engine::Button* button = nullptr;
    engine::InputGroup* group = nullptr;
    int clicks = 0;
    int pointerDowns = 0;
    int buttonDowns = 0;
};

// Inheriting the scene lets the test bodies use engine, button and the counters by their plain
// names; gtest constructs a new fixture, and so a new scene, for each test.
class InputUiTest : public ::testing::Test, public UiScene {};

// What is changed in the fresh scene before the press. None leaves it as built.
enum class Setup { None, HideButton, NotInteractable, GroupPassesPointer, TextOnly };
struct PressCase {
    const char* why;
    Setup setup;
    glm::vec2 screen;  // pixels, bottom-left origin, screen 1280×720
    int clicks;
    bool reachesScene;
};
// The presses at {640, 360} hit the middle of the button's rect; {200, 360} lies at 200/1280 =
// 0.16 of the width, left of the rect's edge at 0.4. Clicking and covering are separate results:
// the button that is not interactable gives 0 clicks and still keeps the press from the wall.
const PressCase kPressCases[] = {
    {"a press on the button clicks it and stays out of the scene", Setup::None, {640, 360}, 1, false},
    {"a press beside the button reaches the collider", Setup::None, {200, 360}, 0, true},
    {"y is measured from the bottom: below the rect misses it", Setup::None, {640, 200}, 0, true},
    {"a hidden button takes no press", Setup::HideButton, {640, 360}, 0, true},
    {"a button that is not interactable still covers the scene", Setup::NotInteractable, {640, 360}, 0, false},
    {"a group that lets the pointer through uncovers the scene", Setup::GroupPassesPointer, {640, 360}, 0, true},
    {"a text label is no pointer target", Setup::TextOnly, {640, 360}, 0, true},
};

TEST(InputUi, PressGoesToTheWidgetOrToTheColliderBehindIt) {
    for (const PressCase& c : kPressCases) {
        UiScene f;  // a fresh scene per case: each case changes it
        switch (c.setup) {
            case Setup::None: break;
            case Setup::HideButton: f.button->gameObject().SetActive(false); break;
            case Setup::NotInteractable: f.button->interactable = false; break;
            case Setup::GroupPassesPointer: f.group->blocksRaycasts = false; break;
            case Setup::TextOnly: {
                // After this f.button must not be used again; the checks below read only the
                // counters.
                f.button->gameObject().RemoveComponent(*f.button);
                // The label takes the same object and the same rect, so the kind of widget is the
                // only difference from the first row.
                f.engine.scene().Find("PlayButton")->AddComponent<engine::Text>().rect = {0.4f, 0.4f, 0.2f, 0.2f};
                break;
            }
        }
        // Press and release take one frame each, so a click that comes with the release is counted
        // too. The press flag lasts one frame, which is why buttonDowns is 1 and not 2.
        enginetest::Tap(f.engine, c.screen);
        EXPECT_EQ(f.clicks, c.clicks) << c.why;
        EXPECT_EQ(f.pointerDowns, c.reachesScene ? 1 : 0) << c.why;
        EXPECT_EQ(f.buttonDowns, c.reachesScene ? 1 : 0) << c.why << " (Input::GetMouseButtonDown)";
    }
}

TEST_F(InputUiTest, ReleaseAwayFromTheButtonDoesNotClick) {
    engine.input().queuePointerPosition({640, 360});
    engine.input().queueButtonDown(0);
    engine.Frame(0.02f);
    // {100, 100} is over the wall, yet the wall gets no press: the press was made on the button
    // and stays with it.
    engine.input().queuePointerPosition({100, 100});
    engine.input().queueButtonUp(0);
    engine.Frame(0.02f);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(pointerDowns, 0);
}

TEST_F(InputUiTest, PressAndReleaseInOneFrameStillClick) {
    engine.input().queuePointerPosition({640, 360});
    engine.input().queueButtonDown(0);
    // Both changes are queued before a single Frame call, so the input must keep both instead of
    // only the final state, in which the button is up.
    engine.input().queueButtonUp(0);
    engine.Frame(0.02f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pointerDowns, 0);
}

// Whatever button lands on a widget belongs to the UI; only the primary one clicks.
TEST_F(InputUiTest, AnyButtonPressedOnAWidgetStaysOutOfTheScene) {
    std::string seen;  // per frame: buttons 1 and 2 as the scene reads them
    // Replaces the hook that counts buttonDowns, so that counter stands still in this test.
    // pointerDowns has its own hook and goes on counting.
    engine.scene().Find("Wall")->GetComponent<Probe>()->onUpdate = [&](Probe& self) {
        const engine::Input& in = self.engine().input();
        // Down is asked first because a button also counts as held in the frame of its press; the
        // other way round, D would never appear.
        for (int b = 1; b <= 2; ++b) seen += in.GetMouseButtonDown(b) ? 'D' : in.GetMouseButton(b) ? 'H' : '-';
        seen += in.pointerOverUi() ? 'u' : ' ';
    };
    // Three frames for each position: press, hold, release. Each adds three characters, one for
    // button 1, one for button 2 and one for the UI flag.
    for (glm::vec2 at : {glm::vec2(640, 360), glm::vec2(200, 360)}) {  // on the button, beside it
        engine.input().queuePointerPosition(at);
        engine.input().queueButtonDown(1);
        engine.input().queueButtonDown(2);
        engine.Frame(0.02f);
        engine.Frame(0.02f);
        engine.input().queueButtonUp(1);
        engine.input().queueButtonUp(2);
        engine.Frame(0.02f);
        seen += '|';
    }
    // On the button the frames read "--u", "-- ", "-- ": the buttons stay hidden from the scene
    // even while held, and the UI flag shows in the press frame alone. Beside it they read "DD ",
    // "HH ", "-- ".
    EXPECT_EQ(seen, "--u-- -- |DD HH -- |");
    EXPECT_EQ(clicks, 0);
    // Stays 0 for the presses beside the button as well: buttons 1 and 2 can be polled there but
    // send no pointer event to the collider.
    EXPECT_EQ(pointerDowns, 0);
}

// One frame of a press: where the pointer is, the button going down or up, fingers on screen.
struct PressFrame {
    glm::vec2 pointer;
    // With down and up left out, a row such as {{200, 200}} only places the pointer and leaves the
    // button as it was.
    bool down = false;
    bool up = false;
    // 0 stands for a frame without touches, as with a mouse.
    int fingers = 0;
};
struct TapCase {
    const char* why;
    std::vector<PressFrame> frames;
    // One character for each entry of frames, so both must have the same length.
    const char* seen;  // per frame: T a tap, d a drag held, - neither
};
// Distances are taken from the point of the press: {205, 205} is about 7.1 pixels away and still a
// tap, {208, 200} is exactly 8 and a drag. Once a press is a drag it stays one, even back at its
// start. The release frame of a drag shows '-', since by then it is neither held nor a tap. With a
// second finger, a move of 1 pixel is enough.
const TapCase kTapCases[] = {
    {"a press and release in one frame is a tap in that frame", {{{200, 200}, true, true}}, "T"},
    {"a press held still is a tap when it ends", {{{200, 200}, true}, {{200, 200}}, {{200, 200}, false, true}}, "--T"},
    {"a wobble of under 8 pixels is still a tap", {{{200, 200}, true}, {{205, 205}}, {{207, 200}, false, true}}, "--T"},
    {"8 pixels make it a drag", {{{200, 200}, true}, {{208, 200}}, {{208, 200}, false, true}}, "-d-"},
    {"a drag that comes back to its start is no tap", {{{200, 200}, true}, {{200, 240}}, {{200, 200}, false, true}}, "-d-"},
    {"a press on a widget belongs to the UI", {{{640, 360}, true}, {{640, 360}, false, true}}, "--"},
    {"a second finger makes a gesture of it", {{{200, 200}, true, false, 1}, {{201, 200}, false, false, 2}, {{201, 200}, false, true, 1}}, "-d-"},
    {"a release without a press is nothing", {{{200, 200}, false, true}}, "-"},
};

TEST(InputTap, ShortStillPressesAreTapsAndLongerOnesDrags) {
    for (const TapCase& c : kTapCases) {
        UiScene f;
        std::string seen;
        // Set after the frame run by the UiScene constructor, so the first character belongs to
        // the first row of frames.
        f.engine.scene().Find("Wall")->GetComponent<Probe>()->onUpdate = [&](Probe& self) {
            const engine::Input& in = self.engine().input();
            seen += in.GetTap() ? 'T' : in.pressIsDrag() ? 'd' : '-';
        };
        for (const PressFrame& frame : c.frames) {
            engine::Input& in = f.engine.input();
            in.queuePointerPosition(frame.pointer);
            if (frame.down) in.queueButtonDown(0);
            if (frame.up) in.queueButtonUp(0);
            std::vector<engine::Touch> touches;
            // Finger 0 is at the pointer and each further one 100 pixels to its right.
            for (int i = 0; i < frame.fingers; ++i)
                touches.push_back({i, engine::TouchPhase::Stationary, frame.pointer + glm::vec2(100.0f * static_cast<float>(i), 0.0f)});
            // Queued even when empty, so every frame states its own fingers and none is carried
            // over from the frame before.
            in.queueTouches(touches);
            f.engine.Frame(0.02f);
        }
        EXPECT_EQ(seen, c.seen) << c.why;
    }
}

TEST_F(InputUiTest, InputGroupsCombineDownTheHierarchy) {
    // The chain is Menu, Inner, Volume, with a group on each of the first two. PlayButton hangs
    // directly under Menu, so the inner group must not affect it.
    engine::GameObject& inner = engine.scene().CreateObject("Inner", "Untagged", &group->gameObject());
    engine::InputGroup& innerGroup = inner.AddComponent<engine::InputGroup>();
    auto& slider = engine.scene().CreateObject("Volume", "Untagged", &inner).AddComponent<engine::Slider>();
    group->alpha = 0.5f;
    innerGroup.alpha = 0.4f;
    // The alphas of the groups above multiply: 0.5 × 0.4 = 0.2. The button has only the outer
    // group above it and keeps 0.5.
    EXPECT_FLOAT_EQ(engine::EffectiveAlpha(slider), 0.2f);
    EXPECT_FLOAT_EQ(engine::EffectiveAlpha(*button), 0.5f) << "a sibling's group is not above the button";
    EXPECT_TRUE(engine::InputGroupsAllowRaycasts(slider.gameObject()));
    group->blocksRaycasts = false;
    EXPECT_FALSE(engine::InputGroupsAllowRaycasts(slider.gameObject())) << "an outer group decides too";
    // Blocking raycasts and allowing interaction are separate settings: the outer group has just
    // given up the first, and the second still holds.
    EXPECT_TRUE(engine::InputGroupsAllowInteraction(slider.gameObject()));
    innerGroup.interactable = false;
    EXPECT_FALSE(engine::InputGroupsAllowInteraction(slider.gameObject()));
    // The slider's own setting was not touched; the inner group alone makes it inactive.
    EXPECT_FALSE(slider.effectivelyInteractable());
    EXPECT_TRUE(engine::InputGroupsAllowInteraction(button->gameObject()));
}

TEST(Input, PressedThisFrameFlagsLastOneFrame) {
    engine::Engine engine;
    Probe& p = engine.scene().CreateObject("P").AddComponent<Probe>();
    std::string seen;
    p.onUpdate = [&](Probe& self) {
        const engine::Input& in = self.engine().input();
        // Three characters for each frame, in the order down, held, up, then a space.
        seen += in.GetKeyDown("space") ? 'D' : '-';
        seen += in.GetKey("space") ? 'H' : '-';
        seen += in.GetKeyUp("space") ? 'U' : '-';
        seen += ' ';
    };
    engine.input().queueKeyDown("space");
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    engine.input().queueKeyUp("space");
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    // Both in one frame give "D-U": the two edges are reported, but the key does not count as
    // held, because it is up again when update runs.
    engine.input().queueKeyDown("space");
    engine.input().queueKeyUp("space");
    engine.Frame(0.02f);
    EXPECT_EQ(seen, "DH- -H- --U --- D-U ");
}

}  // namespace
