// SDL events into the engine's input model, and the SDL audio output.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "desktop/EventInjection.h"
#include "desktop/InputMapper.h"
#include "desktop/SdlAudioOutput.h"
#include "engine/Engine.h"
#include "engine/Log.h"

using namespace c3d::desktop;

namespace {

// SDL's spelling is lowered letter by letter with its spaces kept, so "Left Shift" becomes "left
// shift". A null name must give an empty string.
TEST(InputMapper, KeyNamesAreSdlNamesInLowerCase) {
    struct Case { const char* sdl; const char* engine; };
    const Case cases[] = {{"Escape", "escape"}, {"A", "a"}, {"Left Shift", "left shift"}, {"Space", "space"},
                          {"Up", "up"}, {nullptr, ""}};
    for (const Case& c : cases) EXPECT_EQ(EngineKeyName(c.sdl), c.engine);
}

TEST(InputMapper, PointerIsInDrawablePixelsFromTheBottomLeft) {
    engine::Engine engine;
    EventInjector events;
    InputMapper mapper;
    // The mapper scales by drawable over window size, then turns y round: 100 * 2 = 200 across,
    // and 720 - 60 * 2 = 600 up from the bottom.
    mapper.setSizes({640, 360}, {1280, 720});  // HiDPI: two pixels a point
    events.MouseButton(1, 0, true, 100, 60);
    events.DrainInto(mapper, engine.input());
    // Drained events are only queued; beginFrame turns them into this frame's state, so every
    // check has to follow it.
    engine.input().beginFrame();
    EXPECT_EQ(engine.input().mousePosition(), glm::vec2(200.0f, 600.0f));
    EXPECT_TRUE(engine.input().GetMouseButtonDown(0));

    events.MouseButton(1, 0, false, 100, 60);
    // SDL counts the middle button before the right one. A mapping that only subtracted one would
    // report the right button as 2, which the last check here rules out.
    events.MouseButton(1, 1, true, 100, 60);
    events.DrainInto(mapper, engine.input());
    engine.input().beginFrame();
    EXPECT_TRUE(engine.input().GetMouseButtonUp(0));
    EXPECT_TRUE(engine.input().GetMouseButtonDown(1)) << "the right button is button 1";
    EXPECT_FALSE(engine.input().GetMouseButtonDown(2));
}

// Both events arrive before a single frame has run, so reading the current button state would find
// the button up and lose the click. The mapper has to remember the press.
TEST(InputMapper, UiSeesAPressAndReleaseBetweenFramesAsOneFrameDown) {
    engine::Engine engine;
    EventInjector events;
    InputMapper mapper;
    events.MouseButton(1, 0, true, 10, 10);
    events.MouseButton(1, 0, false, 10, 10);
    events.DrainInto(mapper, engine.input());
    EXPECT_TRUE(mapper.TakeUiButtons()[0]);
    // Taking the buttons uses the remembered press up: the first call reports it, the second finds
    // the button released.
    EXPECT_FALSE(mapper.TakeUiButtons()[0]);
}

TEST(InputMapper, KeysAndTheBackKey) {
    engine::Engine engine;
    EventInjector events;
    InputMapper mapper;
    events.Key("Escape", true);
    events.Key("A", true);
    events.DrainInto(mapper, engine.input(), /*keysToEngine=*/false);  // typing in a field: the back key still goes
    engine.input().beginFrame();
    EXPECT_TRUE(engine.input().GetKeyDown(engine::kKeyCodeEscape));
    EXPECT_FALSE(engine.input().GetKeyDown("a"));

    // The A dropped above left no trace in the engine, so this one counts as a fresh press.
    events.Key("A", true);
    events.Key("A", true, /*repeat=*/true);  // auto-repeat is not a new press
    events.DrainInto(mapper, engine.input());
    engine.input().beginFrame();
    EXPECT_TRUE(engine.input().GetKeyDown("a"));
    events.Key("Left Shift", true);
    // A has not been released, so in this second frame its down edge is gone while GetKey still
    // holds.
    events.DrainInto(mapper, engine.input());
    engine.input().beginFrame();
    EXPECT_FALSE(engine.input().GetKeyDown("a"));
    EXPECT_TRUE(engine.input().GetKey("a"));
    EXPECT_TRUE(engine.input().GetKeyDown("left shift"));
}

TEST(InputMapper, TouchesGetSmallIdsAndPhases) {
    engine::Engine engine;
    EventInjector events;
    InputMapper mapper;
    mapper.setSizes({100, 100}, {100, 100});
    // SDL's finger ids can be any numbers; the small ids follow the order of touching, so 9001
    // becomes 0 and 42 becomes 1. Positions come as fractions from the top-left: 0.25, 0.25 in a
    // 100 by 100 window is 25 across and 100 - 25 = 75 up.
    events.Finger(9001, FingerPhase::Down, 0.25f, 0.25f);
    events.Finger(42, FingerPhase::Down, 0.75f, 0.75f);
    events.DrainInto(mapper, engine.input());
    engine.input().beginFrame();
    ASSERT_EQ(engine.input().touchCount(), 2);
    EXPECT_EQ(engine.input().touches()[0].fingerId, 0);
    EXPECT_EQ(engine.input().touches()[1].fingerId, 1);
    EXPECT_EQ(engine.input().touches()[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(engine.input().touches()[0].position, glm::vec2(25.0f, 75.0f));
    EXPECT_TRUE(engine.input().touchSupported());

    // The events come in the opposite order to the touches, yet each must find its own entry by
    // finger.
    events.Finger(42, FingerPhase::Motion, 0.80f, 0.75f);
    events.Finger(9001, FingerPhase::Up, 0.25f, 0.25f);
    events.DrainInto(mapper, engine.input());
    engine.input().beginFrame();
    // A lifted finger stays in the list for one frame as Ended, so that the game can see the
    // release.
    ASSERT_EQ(engine.input().touchCount(), 2);
    EXPECT_EQ(engine.input().touches()[0].phase, engine::TouchPhase::Ended);
    EXPECT_EQ(engine.input().touches()[1].phase, engine::TouchPhase::Moved);

    // Draining an empty queue still matters: the finger left over gets no event in this frame and
    // turns Stationary.
    events.DrainInto(mapper, engine.input());
    engine.input().beginFrame();
    ASSERT_EQ(engine.input().touchCount(), 1) << "the lifted finger is gone";
    EXPECT_EQ(engine.input().touches()[0].phase, engine::TouchPhase::Stationary);
    // A new finger takes the lowest free id again.
    events.Finger(7, FingerPhase::Down, 0.1f, 0.1f);
    events.DrainInto(mapper, engine.input());
    engine.input().beginFrame();
    ASSERT_EQ(engine.input().touchCount(), 2);
    // The new finger stands second in the list but has id 0, so a place in the list is not a
    // finger's id.
    EXPECT_EQ(engine.input().touches()[1].fingerId, 0);
}

TEST(SdlAudioOutput, PlaysOverlappingClipsOnTheDummyDevice) {
    // SDL picks the driver when audio is opened, so the variable has to be set before open().
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioOutput out;
    ASSERT_TRUE(out.open());
    out.PlayOneShot({"move"}, 1.0f);
    out.PlayOneShot({"win"}, 0.5f);  // while the first still plays
    out.PlayOneShot({"silent"}, 0.0f);
    // Three calls but two plays: a clip at volume 0 is not counted.
    EXPECT_EQ(out.playedCount(), 2);
}

TEST(SdlAudioOutput, WithoutADeviceRunsSilentlyWithOneWarningLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::ScopedLogCapture log;
    {
        SdlAudioOutput out;
        EXPECT_FALSE(out.open());
        // Playing after a failed open has to be harmless and must not count.
        out.PlayOneShot({"move"}, 1.0f);
        EXPECT_EQ(out.playedCount(), 0);
    }
    // Read after the output has been destroyed, so lines logged while it closes are checked too.
    const auto lines = log->lines();
    std::vector<std::string> shown;  // what a player sees without --verbose
    for (const engine::LogLine& l : lines)
        if (l.level >= engine::LogLevel::Warning) shown.push_back(l.text);
    // The whole list is compared, so a second warning, for instance one from PlayOneShot, fails
    // the test as surely as a missing one.
    EXPECT_EQ(shown, std::vector<std::string>{"no audio device: sound off"});
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const engine::LogLine& l) {
                                return l.level == engine::LogLevel::Info && l.text.rfind("audio: ", 0) == 0;
                            }),
              1)
        << "the reason, for --verbose";
    // The environment belongs to the whole process; tests that run later in it must not inherit
    // the driver that fails.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
