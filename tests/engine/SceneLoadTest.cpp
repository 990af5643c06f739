// Scene loads by slot: at the end of the frame that asks, with surviving objects kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeComponent.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

using enginetest::Probe;

namespace {

// Follows objects and their sequences across scene loads. Slot 0 builds a Keeper that marks itself
// to survive loads and a Local that does not, and slot 1 builds a different scene. Their hooks
// count awakes, starts, ticks and removals here, so a test can tell what lived on, what ended and
// what began anew. LoadScene only asks for a load, which needs a Frame call to take place, while
// LoadSceneNow loads within the call.
struct Counters {
    int keeperStarts = 0;
    int keeperAwakes = 0;
    int localDestroyed = 0;
    int keeperTicks = 0;
    int localTicks = 0;
    std::vector<std::string> loaded;
};

// Never ends by itself, so the count stops only when the engine drops the sequence. It adds one
// per frame, beginning with the frame after it was started, and ticks must stay valid as long as
// it runs.
engine::Coroutine Tick(int* ticks) {
    for (;;) {
        co_await engine::nextFrame();
        ++*ticks;
    }
}

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only registered here; nothing is built until a test loads the slot. The builder runs
        // again on every load of slot 0.
        engine.registry().Register(0, "First", [this](engine::Scene& scene) {
            engine::GameObject& keeper = scene.CreateObject("Keeper");
            // Not marked itself: it should survive only because its parent does.
            scene.CreateObject("KeeperChild", "Untagged", &keeper);
            Probe& k = keeper.AddComponent<Probe>();
            k.onAwake = [this](Probe& self) {
                ++counts.keeperAwakes;
                self.scene().DontDestroyOnLoad(self.gameObject());
            };
            k.onStart = [this](Probe& self) {
                ++counts.keeperStarts;
                // Started only once, in start, so ticks that go on after a load prove that the old
                // sequence was kept.
                self.StartCoroutine(Tick(&counts.keeperTicks));
            };
            Probe& local = scene.CreateObject("Local").AddComponent<Probe>();
            local.onStart = [this](Probe& self) { self.StartCoroutine(Tick(&counts.localTicks)); };
            local.onDestroyed = [this](Probe&) { ++counts.localDestroyed; };
        });
        engine.registry().Register(1, "Second", [](engine::Scene& scene) { scene.CreateObject("Other"); });
        engine.onSceneLoaded([this](const std::string& name) { counts.loaded.push_back(name); });
    }

    engine::Engine engine;
    Counters counts;
};

TEST_F(SceneLoadTest, LoadTakesPlaceAtTheEndOfTheFrameAndKeepsSurvivors) {
    ASSERT_TRUE(engine.LoadSceneNow(0));
    enginetest::Frames(engine, 3);
    // Valid only until the load at the end of the frame below; after that the test looks objects
    // up by name again.
    Probe* local = engine.scene().Find("Local")->GetComponent<Probe>();
    std::string nameInLate;
    bool localFoundInLate = false;
    // The load is asked for in update, so lateUpdate of the same frame still has to run in the old
    // scene.
    local->onUpdate = [](Probe& self) { self.engine().LoadScene(1); };
    local->onLate = [&](Probe& self) {
        nameInLate = self.engine().activeSceneName();
        localFoundInLate = self.scene().Find("Local") != nullptr;
    };
    engine.Frame(0.02f);

    EXPECT_EQ(nameInLate, "First") << "the load waits for the end of the frame";
    EXPECT_TRUE(localFoundInLate);
    EXPECT_EQ(engine.activeSceneName(), "Second");
    EXPECT_EQ(engine.activeSceneSlot(), 1);
    EXPECT_EQ(counts.loaded, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(engine.scene().Find("Local"), nullptr);
    EXPECT_EQ(counts.localDestroyed, 1);
    EXPECT_NE(engine.scene().Find("Other"), nullptr);
    EXPECT_NE(engine.scene().Find("Keeper"), nullptr);
    EXPECT_NE(engine.scene().Find("KeeperChild"), nullptr) << "a survivor keeps its children";
    // The load came at the end of the frame and no time has passed in the new scene yet.
    EXPECT_DOUBLE_EQ(engine.time().timeSinceLevelLoad, 0.0);

    // Taken after the load, so the 5 frames below must add exactly 5 to the survivor's count and
    // nothing to the other.
    const int keeperTicksAtLoad = counts.keeperTicks;
    const int localTicksAtLoad = counts.localTicks;
    enginetest::Frames(engine, 5);
    EXPECT_EQ(counts.keeperTicks, keeperTicksAtLoad + 5) << "a survivor's sequences go on";
    EXPECT_EQ(counts.localTicks, localTicksAtLoad) << "a removed object's sequences end";
    EXPECT_EQ(counts.keeperAwakes, 1);
    EXPECT_EQ(counts.keeperStarts, 1) << "a survivor does not start again";
}

TEST_F(SceneLoadTest, LoadingTheSceneAgainKeepsTheSurvivorBesideTheNewlyBuiltOne) {
    ASSERT_TRUE(engine.LoadSceneNow(0));
    engine.Frame(0.02f);
    // The id is noted because two objects will later share the name Keeper.
    const std::uint64_t survivorId = engine.scene().Find("Keeper")->id();
    engine.LoadScene(1);
    // Each queued load needs a frame of its own to take place before the next one is asked for.
    engine.Frame(0.02f);
    engine.LoadScene(0);
    engine.Frame(0.02f);
    // The builder makes a second Keeper; removing such a duplicate is the game's business.
    // The engine keeps the survivor itself, untouched and first in creation order.
    std::vector<std::uint64_t> keepers;
    for (engine::GameObject* o : engine.scene().objects())
        if (o->name() == "Keeper") keepers.push_back(o->id());
    ASSERT_EQ(keepers.size(), 2u);
    EXPECT_EQ(keepers[0], survivorId);
    // With two objects of one name, Find gives the one created first, here the survivor.
    EXPECT_EQ(engine.scene().Find("Keeper")->id(), survivorId);
    EXPECT_EQ(engine.activeSceneName(), "First");
}

TEST_F(SceneLoadTest, UnknownSlotIsReportedAndNothingLoads) {
    ASSERT_TRUE(engine.LoadSceneNow(0));
    // Opened before the request, so the report is caught whether it comes with the call or at the
    // end of the frame.
    engine::ScopedLogCapture log;
    engine.LoadScene(42);
    engine.Frame(0.02f);
    EXPECT_EQ(engine.activeSceneName(), "First");
    EXPECT_NE(engine.scene().Find("Local"), nullptr);
    EXPECT_TRUE(log->contains("LoadScene: no scene in slot 42"));
    // The immediate load tells of an unknown slot by its result as well.
    EXPECT_FALSE(engine.LoadSceneNow(42));
}

TEST_F(SceneLoadTest, SurvivorRemovedAtEndOfFrameBeforeAnImmediateLoadIsStillRemoved) {
    ASSERT_TRUE(engine.LoadSceneNow(0));
    engine.Frame(0.02f);
    engine::GameObject* keeper = engine.scene().Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    Probe* probe = keeper->GetComponent<Probe>();
    probe->onUpdate = [](Probe& self) {
        // The removal is only asked for here and waits for the end of the frame. The load on the
        // next line comes first, while the object is still marked as a survivor, so the pending
        // removal has to be carried across it.
        self.scene().Destroy(self.gameObject());
        self.engine().LoadSceneNow(1);
    };
    engine.Frame(0.02f);
    EXPECT_EQ(engine.scene().Find("Keeper"), nullptr)
        << "a removal asked for before the load must not be forgotten";
}

}  // namespace
