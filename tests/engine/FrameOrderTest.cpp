// The order of one frame: input latched → physics steps → update → timed sequences → lateUpdate
// → end of frame; start before a component's first step and after its scene was built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeComponent.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

using enginetest::Probe;

namespace {

using Journal = std::vector<std::string>;

// Runs the engine one Frame call at a time and compares what the probes record with the expected
// order. AddProbe makes an object with one probe and points it at the test's journal, so the hooks
// of several objects land in one list in call order. Tests that care about a later frame clear the
// journal first, so that only that frame is compared. The lambdas hold references to locals of the
// test, which therefore have to stay in scope while frames run.
Probe& AddProbe(engine::Scene& scene, const std::string& name, Journal& journal) {
    Probe& p = scene.CreateObject(name).AddComponent<Probe>();
    // Set only after AddComponent has returned. The scene build test still expects "awake A", so
    // during a build awake must come later than this line.
    p.journal = &journal;
    return p;
}

TEST(FrameOrder, StartSeesTheWholeSceneAndRunsBeforeTheFirstSteps) {
    engine::Engine engine;
    Journal journal;
    // Starts as false, so the check fails both when B is not found and when start never runs.
    bool sawLaterObject = false;
    engine.registry().Register(0, "Order", [&](engine::Scene& scene) {
        Probe& first = AddProbe(scene, "A", journal);
        first.onStart = [&](Probe& self) { sawLaterObject = self.scene().Find("B") != nullptr; };
        AddProbe(scene, "B", journal);
    });
    ASSERT_TRUE(engine.LoadSceneNow(0));
    engine.Frame(0.02f);  // exactly one physics step

    EXPECT_TRUE(sawLaterObject) << "start of the first object must see objects built after it";
    // Each phase passes over both objects before the next phase begins, and within a phase A comes
    // before B, the order of creation.
    const Journal expected = {"awake A", "awake B", "start A", "start B", "fixed A",
                              "fixed B", "update A", "update B", "late A",  "late B"};
    EXPECT_EQ(journal, expected);
}

TEST(FrameOrder, ObjectMadeDuringUpdateStartsBeforeItsFirstPhysicsStepNextFrame) {
    engine::Engine engine;
    Journal journal;
    Probe& spawner = AddProbe(engine.scene(), "Spawner", journal);
    bool spawned = false;
    spawner.onUpdate = [&](Probe& self) {
        if (spawned) return;
        // Without this flag the second frame would make another child.
        spawned = true;
        AddProbe(self.scene(), "Child", journal);
    };
    engine.Frame(0.02f);
    // Drops the first frame, in which the child was made, so the comparison covers the following
    // frame alone.
    journal.clear();
    engine.Frame(0.02f);
    // "start Child" stands before "fixed Spawner": pending starts run ahead of the steps of all
    // objects, not just ahead of the child's own.
    const Journal expected = {"start Child", "fixed Spawner", "fixed Child", "update Spawner",
                              "update Child", "late Spawner", "late Child"};
    EXPECT_EQ(journal, expected);
}

// A tap read in update is handed to the physics step of the next frame: the step of the same
// frame already ran. The press flag itself holds for the whole frame, physics steps included.
TEST(FrameOrder, TapRecordedInUpdateIsSeenByTheNextPhysicsStep) {
    engine::Engine engine;
    Journal journal;
    Probe& p = AddProbe(engine.scene(), "Controller", journal);
    bool tapPending = false;
    std::vector<std::uint64_t> stepFramesThatSawTheTap;
    std::vector<std::uint64_t> stepFramesWithPressFlag;
    p.onUpdate = [&](Probe& self) {
        if (self.engine().input().GetMouseButtonDown(0)) tapPending = true;
    };
    // In frame 1 the step sees the press flag while tapPending is still false; update sets it
    // afterwards. The step of frame 2 finds it set, records 2 and clears it, so frame 3 records
    // nothing.
    p.onFixed = [&](Probe& self) {
        if (self.engine().input().GetMouseButtonDown(0))
            stepFramesWithPressFlag.push_back(self.engine().time().frameCount);
        if (tapPending) {
            stepFramesThatSawTheTap.push_back(self.engine().time().frameCount);
            tapPending = false;
        }
    };
    // Each call uses exactly one step length, so every frame has one physics step and the lists
    // can be compared by frame number.
    engine.Frame(0.02f);  // frame 0
    engine.input().queueButtonDown(0);
    engine.Frame(0.02f);  // frame 1: the press
    engine.input().queueButtonUp(0);
    engine.Frame(0.02f);  // frame 2
    engine.Frame(0.02f);  // frame 3

    EXPECT_EQ(stepFramesWithPressFlag, std::vector<std::uint64_t>{1});
    EXPECT_EQ(stepFramesThatSawTheTap, std::vector<std::uint64_t>{2});
}

struct StepCase {
    const char* why;
    float dt;
    int frames;
    int expectedSteps;
};
// The number of steps is the total time divided by 0.02: 60 frames of 1/60 make one second, hence
// 50. Four frames of 0.05 make 0.2 seconds, hence 10, although one such frame holds two and a half
// steps; the remainder has to carry over to the next frame.
constexpr StepCase kStepCases[] = {
    {"one step per frame at the step length", 0.02f, 10, 10},
    {"sixty frames a second give fifty steps a second", 1.0f / 60.0f, 60, 50},
    {"half-length frames step every other frame", 0.01f, 10, 5},
    {"long frames catch up with several steps", 0.05f, 4, 10},
    {"a tenth of a second is five steps", 0.1f, 1, 5},
};

TEST(FrameOrder, PhysicsStepsFollowTheFixedStepLength) {
    for (const StepCase& c : kStepCases) {
        // A new engine for each row, so that time left over from one row cannot add a step to the
        // next.
        engine::Engine engine;
        Journal journal;
        int steps = 0;
        AddProbe(engine.scene(), "P", journal).onFixed = [&](Probe&) { ++steps; };
        for (int i = 0; i < c.frames; ++i) engine.Frame(c.dt);
        EXPECT_EQ(steps, c.expectedSteps) << c.why;
    }
}

TEST(FrameOrder, TimedSequencesResumeBetweenUpdateAndLateUpdate) {
    engine::Engine engine;
    Journal journal;
    Probe& p = AddProbe(engine.scene(), "P", journal);
    p.onStart = [&](Probe& self) {
        // The journal is passed as a parameter, not captured. A coroutine keeps its parameters in
        // its own frame, while captures would live in the lambda object, which is gone before the
        // sequence resumes.
        self.StartCoroutine([](Journal& j) -> engine::Coroutine {
            co_await engine::nextFrame();
            j.push_back("resumed");
        }(journal));
    };
    engine.Frame(0.02f);
    // The first frame ran start, which left the sequence waiting at nextFrame. What remains to be
    // checked is the frame in which it resumes.
    journal.clear();
    engine.Frame(0.02f);
    const Journal expected = {"fixed P", "update P", "resumed", "late P"};
    EXPECT_EQ(journal, expected);
}

}  // namespace
