// The browser front end's input in plain C++: browser touches into the engine's fingers and
// pointer, and KeyboardEvent codes into the engine's key names.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "web/KeyNames.h"
#include "web/TouchTracker.h"

namespace {

using c3d::web::BrowserTouchPhase;
using engine::TouchPhase;

// One frame of the engine's input after the events so far.
struct Frame {
    // The constructor does all the work, so tests write it as a temporary that is gone by the next
    // line. EndEvents runs before beginFrame, so the frame that starts shows every touch sent
    // since the last one.
    explicit Frame(engine::Input& input, c3d::web::TouchTracker& tracker) {
        tracker.EndEvents(input);
        input.beginFrame();
    }
};

TEST(TouchTracker, FingersGetTheLowestFreeIdsWhateverTheBrowserCallsThem) {
    engine::Input input;
    c3d::web::TouchTracker tracker;
    // Ids follow the order of arrival, not the browser's numbers: 907 lands first and gets 0, then
    // 15 gets 1 although it is the smaller number.
    tracker.Touch(907, BrowserTouchPhase::Start, {10, 10}, input);
    tracker.Touch(15, BrowserTouchPhase::Start, {50, 50}, input);
    Frame{input, tracker};
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[0].fingerId, 0);
    EXPECT_EQ(input.touches()[1].fingerId, 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(input.touchSupported());

    // One finger lifts while the other moves in the same frame. The lifted one stays listed for
    // this frame as Ended, and the other's delta is 60 - 50 = 10 in x.
    tracker.Touch(907, BrowserTouchPhase::End, {12, 10}, input);
    tracker.Touch(15, BrowserTouchPhase::Move, {60, 50}, input);
    Frame{input, tracker};
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[1].deltaPosition, glm::vec2(10, 0));

    // A frame without new events: the Ended entry drops out, its id 0 becomes free, and the finger
    // still down turns Stationary.
    Frame{input, tracker};
    ASSERT_EQ(input.touchCount(), 1) << "the lifted finger is gone";
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    tracker.Touch(3, BrowserTouchPhase::Start, {5, 5}, input);
    Frame{input, tracker};
    ASSERT_EQ(input.touchCount(), 2);
    // The new finger stands at index 1 but has id 0, so the list's order is not the order of ids;
    // code must look at fingerId rather than the index.
    EXPECT_EQ(input.touches()[1].fingerId, 0) << "a new finger takes the freed id";
}

TEST(TouchTracker, TheFirstFingerIsThePointerAndASecondOneNeverClicks) {
    engine::Input input;
    c3d::web::TouchTracker tracker;
    tracker.Touch(1, BrowserTouchPhase::Start, {100, 200}, input);
    Frame{input, tracker};
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 200));

    tracker.Touch(2, BrowserTouchPhase::Start, {300, 200}, input);  // a pinch begins
    tracker.Touch(2, BrowserTouchPhase::Move, {320, 200}, input);
    Frame{input, tracker};
    // The press shows as down in its own frame only; after that the button counts as held, and a
    // second finger must not raise a new press.
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 200)) << "the second finger does not move the pointer";

    // Move and End arrive before the same frame, which must report both the release and the last
    // position, 90.
    tracker.Touch(1, BrowserTouchPhase::Move, {90, 200}, input);
    tracker.Touch(1, BrowserTouchPhase::End, {90, 200}, input);
    Frame{input, tracker};
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(90, 200));

    // Finger 2 stayed down after the pointer finger lifted and was not promoted to pointer, so its
    // own lift gives no release.
    tracker.Touch(2, BrowserTouchPhase::End, {320, 200}, input);
    Frame{input, tracker};
    EXPECT_FALSE(input.GetMouseButtonUp(0)) << "the finger left over was never the pointer";
    EXPECT_EQ(tracker.fingersDown(), 0);
}

TEST(TouchTracker, ATapBetweenTwoFramesIsAPressAndAReleaseInOneFrame) {
    engine::Input input;
    c3d::web::TouchTracker tracker;
    // No frame runs between Start and End, so both button edges have to survive into the one that
    // follows. The finger is listed once, with its last phase, Ended, rather than Began.
    tracker.Touch(5, BrowserTouchPhase::Start, {40, 40}, input);
    tracker.Touch(5, BrowserTouchPhase::End, {40, 40}, input);
    Frame{input, tracker};
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
}

TEST(TouchTracker, ACancelledFingerReleasesThePointerAndUnknownFingersAreIgnored) {
    engine::Input input;
    c3d::web::TouchTracker tracker;
    tracker.Touch(8, BrowserTouchPhase::Move, {1, 1}, input);  // began before the page listened
    tracker.Touch(8, BrowserTouchPhase::End, {1, 1}, input);
    Frame{input, tracker};
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.GetMouseButtonUp(0));

    // The frame before Cancel puts the press in an earlier frame, so the release seen below can
    // come only from the cancel.
    tracker.Touch(9, BrowserTouchPhase::Start, {1, 1}, input);
    Frame{input, tracker};
    tracker.Touch(9, BrowserTouchPhase::Cancel, {2, 2}, input);
    Frame{input, tracker};
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Canceled);
}

TEST(TouchTracker, MouseEventsSoonAfterATouchAreTheBrowsersMadeUpClicks) {
    engine::Input input;
    c3d::web::TouchTracker tracker;
    // Time 0.0 with no touch yet catches a tracker whose last touch time merely starts at zero,
    // which would take this mouse for a touch's echo.
    EXPECT_FALSE(tracker.MouseFromTouch(0.0)) << "a mouse with no touch ever is a mouse";
    tracker.Touch(1, BrowserTouchPhase::Start, {1, 1}, input, 1000.0);
    tracker.Touch(1, BrowserTouchPhase::End, {1, 1}, input, 1100.0);
    EXPECT_TRUE(tracker.MouseFromTouch(1110.0));
    // The span counts from the latest touch event, the End at 1100, not from the Start at 1000.
    // Its end is exclusive: one millisecond less still belongs to the touch, the full span does
    // not.
    EXPECT_TRUE(tracker.MouseFromTouch(1100.0 + c3d::web::TouchTracker::kMouseAfterTouchMs - 1.0));
    EXPECT_FALSE(tracker.MouseFromTouch(1100.0 + c3d::web::TouchTracker::kMouseAfterTouchMs))
        << "a real mouse after the finger has lifted a while";
}

TEST(KeyNames, BrowserKeysReadAsTheDesktopsKeyNames) {
    // `code` names the key's place, `key` what it types, and `engine` the expected name, where an
    // empty string means the key has none.
    struct Case {
        const char* code;
        const char* key;
        const char* engine;
    };
    // A known code decides alone, and `key` is used when the code is empty. A code that is present
    // but unknown does not fall back: "KeyAB" with "x" gives no name, while an empty code with "x"
    // gives "x".
    const Case cases[] = {
        {"KeyA", "a", "a"},
        {"KeyA", "q", "a"},  // an AZERTY keyboard: named by place
        {"Digit7", "7", "7"},
        {"Numpad7", "7", "keypad 7"},
        {"Escape", "Escape", "escape"},
        {"Space", " ", "space"},
        {"Enter", "Enter", "return"},
        {"ShiftLeft", "Shift", "left shift"},
        {"ControlRight", "Control", "right ctrl"},
        {"ArrowUp", "ArrowUp", "up"},
        {"Backspace", "Backspace", "backspace"},
        {"F5", "F5", "f5"},
        {"F12", "F12", "f12"},
        {"", "Escape", "escape"},  // a phone's back key without a code
        {"", "x", "x"},
        {"Unidentified", "Unidentified", ""},
        {"KeyAB", "x", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.key);
        EXPECT_EQ(c3d::web::EngineKeyName(c.code, c.key), c.engine);
    }
}

}  // namespace
