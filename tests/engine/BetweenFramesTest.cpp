// Hooks between frames: what arrives from outside the frame loop (network messages, service
// answers) is delivered before the frame's clock, input and steps, and hooks may come and go
// while they run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeComponent.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace {

TEST(BetweenFrames, HooksRunBeforeTheFramesClockAndStepsInTheOrderAdded) {
    engine::Engine engine;
    std::vector<std::string> journal;
    auto& probe = engine.scene().CreateObject("P").AddComponent<enginetest::Probe>();
    probe.journal = &journal;
    journal.clear();  // its awake ran when it was added
    double timeSeenByHook = -1.0;
    (void)engine.AddBetweenFramesHook([&] {
        journal.push_back("hook 1");
        timeSeenByHook = engine.time().time;
    });
    (void)engine.AddBetweenFramesHook([&] { journal.push_back("hook 2"); });
    engine.Frame(0.02f);
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0], "hook 1");
    EXPECT_EQ(journal[1], "hook 2");
    EXPECT_EQ(journal[2], "start P");
    EXPECT_EQ(timeSeenByHook, 0.0) << "the clock advances after the hooks";
}

TEST(BetweenFrames, AHookMayRemoveItselfOrAnotherWhileTheyRun) {
    engine::Engine engine;
    int first = 0, second = 0, third = 0;
    std::uint64_t secondId = 0, firstId = 0;
    firstId = engine.AddBetweenFramesHook([&] {
        ++first;
        engine.RemoveBetweenFramesHook(firstId);   // itself
        engine.RemoveBetweenFramesHook(secondId);  // one that has not run yet in this frame
        (void)engine.AddBetweenFramesHook([&] { ++third; });
    });
    secondId = engine.AddBetweenFramesHook([&] { ++second; });
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 1) << "a hook added during the hooks runs from the next frame on";
}

}  // namespace
