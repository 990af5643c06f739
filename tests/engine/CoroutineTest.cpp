// Timed sequences: when they resume after a wait, and that they end with their owner.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ProbeComponent.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

using enginetest::Probe;

namespace {

// Sequences are started on probe components and followed through engine frames. A table of waits
// fixes the frame in which a body resumes, counted from the frame that started it. Lifetime is
// watched from inside the body: a local guard lowers a counter when the sequence's frame is
// destroyed, and a flag is set if the body gets past its wait. The ending tests start a sequence
// first, then take its owner away, and run enough frames for a survivor to give itself away.
struct WaitCase {
    const char* why;
    float dt;
    bool frameWait;  // nextFrame() instead of waitSeconds(seconds)
    double seconds;
    std::uint64_t framesLater;  // the sequence resumes this many frames after it started
};
// With steps of 0.1, a wait of 0.25 is still short at 0.2 after two frames and resumes in the
// third. Waits of 0 and 0.01 never resume within the starting frame. The sixty-frame row leaves no
// room for rounding to cost a 61st frame.
constexpr WaitCase kWaitCases[] = {
    {"next frame is the following frame", 0.02f, true, 0.0, 1},
    {"half a second at a tenth a frame is five frames", 0.1f, false, 0.5, 5},
    {"a wait between frames rounds up to the next frame", 0.1f, false, 0.25, 3},
    {"one second at sixty frames a second", 1.0f / 60.0f, false, 1.0, 60},
    {"a zero wait still waits for the next frame", 0.1f, false, 0.0, 1},
    {"a wait shorter than a frame lasts one frame", 0.1f, false, 0.01, 1},
};

// The sequence keeps its parameters as references, so the case, the engine and resumedAt must all
// live until it resumes.
engine::Coroutine WaitThenRecord(const WaitCase& c, engine::Engine& engine,
                                 std::optional<std::uint64_t>& resumedAt) {
    if (c.frameWait) co_await engine::nextFrame();
    else co_await engine::waitSeconds(c.seconds);
    resumedAt = engine.time().frameCount;
}

TEST(Coroutine, ResumesInTheFirstFrameAfterItsWait) {
    for (const WaitCase& c : kWaitCases) {
        engine::Engine engine;
        Probe& p = engine.scene().CreateObject("P").AddComponent<Probe>();
        std::optional<std::uint64_t> startedAt, resumedAt;
        p.onUpdate = [&](Probe& self) {
            // Starts the sequence once, from inside an update, so that start and resumption are
            // both read from the frame counter while a frame is running.
            if (startedAt || self.engine().time().frameCount < 2) return;
            startedAt = self.engine().time().frameCount;
            self.StartCoroutine(WaitThenRecord(c, self.engine(), resumedAt));
        };
        // The cap ends the loop if a wait never finishes; the longest row needs about sixty
        // frames.
        for (int i = 0; i < 200 && !resumedAt; ++i) engine.Frame(c.dt);
        ASSERT_TRUE(resumedAt.has_value()) << c.why;
        EXPECT_EQ(*resumedAt - *startedAt, c.framesLater) << c.why;
    }
}

TEST(Coroutine, RunsToItsFirstWaitAtOnceAndLoopsOverManyWaits) {
    engine::Engine engine;
    Probe& p = engine.scene().CreateObject("P").AddComponent<Probe>();
    std::vector<double> ticks;
    // The lambda takes its data as parameters rather than captures: parameters are kept in the
    // coroutine's own frame, captures would stay in the lambda object.
    auto ticker = [](engine::Engine& e, std::vector<double>& out) -> engine::Coroutine {
        for (int i = 0; i < 3; ++i) {
            out.push_back(e.time().time);
            co_await engine::waitSeconds(0.5);
        }
        out.push_back(e.time().time);
    };
    engine.Frame(0.1f);
    p.StartCoroutine(ticker(engine, ticks));
    ASSERT_EQ(ticks.size(), 1u) << "the body runs up to its first wait inside StartCoroutine";
    // Three waits of 0.5 need 1.5 seconds and these frames give 2, enough for the fourth entry,
    // which is pushed after the loop.
    enginetest::Frames(engine, 20, 0.1f);
    ASSERT_EQ(ticks.size(), 4u);
    for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i] - ticks[i - 1], 0.5, 1e-6);
}

// Counts how many sequence frames are alive: a local of the body is destroyed with its frame.
struct FrameGuard {
    int* alive;
    explicit FrameGuard(int* a) : alive(a) { ++*alive; }
    ~FrameGuard() { --*alive; }
    // A copy would lower the counter a second time for a single increment.
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
};

// While its owner lives, this body sets ranOn after 0.1 seconds and then stays parked in the long
// wait, so alive remains 1.
engine::Coroutine WaitForever(int* alive, bool* ranOn) {
    FrameGuard guard(alive);
    co_await engine::waitSeconds(0.1);
    *ranOn = true;
    co_await engine::waitSeconds(1000.0);
}

engine::Coroutine RemoveOwnObject(Probe& owner, int* alive, bool* ranOn) {
    FrameGuard guard(alive);
    co_await engine::nextFrame();
    // The body is still executing while its owner goes, so its frame must stay valid until the
    // next co_await suspends it. After this line owner may no longer be used.
    owner.scene().DestroyImmediate(owner.gameObject());
    co_await engine::nextFrame();
    *ranOn = true;
}

enum class Ending { DestroyImmediate, DestroyAtEndOfFrame, RemoveComponent, Deactivate, SelfRemoval };
struct EndingCase {
    const char* why;
    Ending how;
};
constexpr EndingCase kEndingCases[] = {
    {"object removed at once", Ending::DestroyImmediate},
    {"object removed at the end of the frame", Ending::DestroyAtEndOfFrame},
    {"owning component removed", Ending::RemoveComponent},
    {"owning object hidden", Ending::Deactivate},
    {"sequence removes its own object", Ending::SelfRemoval},
};

TEST(Coroutine, EndsWithItsOwner) {
    for (const EndingCase& c : kEndingCases) {
        engine::Engine engine;
        engine::GameObject& object = engine.scene().CreateObject("Owner");
        Probe& owner = object.AddComponent<Probe>();
        int alive = 0;
        bool ranOn = false;
        engine.Frame(0.02f);
        if (c.how == Ending::SelfRemoval) {
            owner.StartCoroutine(RemoveOwnObject(owner, &alive, &ranOn));
        } else {
            owner.StartCoroutine(WaitForever(&alive, &ranOn));
        }
        // The guard already exists here because StartCoroutine has run the body up to its first
        // wait.
        ASSERT_EQ(alive, 1) << c.why;
        switch (c.how) {
            case Ending::DestroyImmediate: engine.scene().DestroyImmediate(object); break;
            case Ending::DestroyAtEndOfFrame: engine.scene().Destroy(object); break;
            case Ending::RemoveComponent: object.RemoveComponent(owner); break;
            case Ending::Deactivate: object.SetActive(false); break;
            // Nothing to do from outside: the body removes its object when it resumes in the next
            // frame.
            case Ending::SelfRemoval: break;
        }
        // 0.4 seconds in all, well past the 0.1 wait, so a sequence that was not ended would have
        // set ranOn.
        enginetest::Frames(engine, 20, 0.02f);
        EXPECT_FALSE(ranOn) << c.why << ": the body must not run on";
        EXPECT_EQ(alive, 0) << c.why << ": the sequence's frame must be freed";
    }
}

TEST(Coroutine, StopAllCoroutinesEndsOnlyTheCallersSequences) {
    engine::Engine engine;
    Probe& a = engine.scene().CreateObject("A").AddComponent<Probe>();
    Probe& b = engine.scene().CreateObject("B").AddComponent<Probe>();
    int aliveA = 0, aliveB = 0;
    bool ranA = false, ranB = false;
    a.StartCoroutine(WaitForever(&aliveA, &ranA));
    b.StartCoroutine(WaitForever(&aliveB, &ranB));
    a.StopAllCoroutines();
    // 0.2 seconds take B past its first wait and into the long one, hence ranB true with aliveB
    // still 1.
    enginetest::Frames(engine, 10, 0.02f);
    EXPECT_EQ(aliveA, 0);
    EXPECT_FALSE(ranA);
    EXPECT_EQ(aliveB, 1);
    EXPECT_TRUE(ranB);
}

}  // namespace
