// Finding, removing and copying scene objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeComponent.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

using enginetest::Probe;

namespace {

// What three different lookups say about one object name at one moment, so that a removal which
// reaches one lookup but not the others shows up as a mixed result.
struct Presence {
    bool byName, byTag, byType;
};

// Looks the name up in three ways. The tag search covers only "Quad" and the type search only
// Probe, so an object must have that tag and a Probe for all three to come out true. The |= keeps
// an earlier hit when later objects have other names.
Presence Look(const engine::Scene& scene, const std::string& name) {
    Presence p{scene.Find(name) != nullptr, false, false};
    for (engine::GameObject* o : scene.FindGameObjectsWithTag("Quad")) p.byTag |= o->name() == name;
    for (Probe* c : scene.FindObjectsOfType<Probe>()) p.byType |= c->gameObject().name() == name;
    return p;
}

// The remover runs first in each frame; the victim, made after it, would run later.
struct RemovalCase {
    const char* why;
    bool immediate;
    // Expected from all three lookups, both right after the removal call and in the late callback.
    bool foundLaterThatFrame;
    bool victimUpdatedThatFrame;
};
constexpr RemovalCase kRemovalCases[] = {
    {"immediate removal is not found again in the same frame", true, false, false},
    {"end-of-frame removal is found until the frame ends", false, true, true},
};

TEST(SceneObjects, RemovalTakesEffectNowOrAtTheEndOfTheFrame) {
    for (const RemovalCase& c : kRemovalCases) {
        engine::Engine engine;
        engine::Scene& scene = engine.scene();
        Probe& remover = scene.CreateObject("Remover").AddComponent<Probe>();
        engine::GameObject& victim = scene.CreateObject("Victim", "Quad");
        Probe& victimProbe = victim.AddComponent<Probe>();
        int victimUpdates = 0;
        int victimDestroyed = 0;
        victimProbe.onUpdate = [&](Probe&) { ++victimUpdates; };
        victimProbe.onDestroyed = [&](Probe&) { ++victimDestroyed; };
        // One undisturbed frame lets the victim start and update; updatesBefore then makes the
        // later checks count only what happens from the removal frame on.
        engine.Frame(0.02f);
        const int updatesBefore = victimUpdates;

        Presence inUpdate{}, inLate{};
        // The removal happens in the remover's update, before the victim's turn. An immediate one
        // leaves the victim's counter unchanged (difference 0), a deferred one still gives it that
        // frame's update (difference 1).
        remover.onUpdate = [&](Probe& self) {
            if (c.immediate) self.scene().DestroyImmediate(victim);
            else self.scene().Destroy(victim);
            inUpdate = Look(self.scene(), "Victim");
        };
        remover.onLate = [&](Probe& self) { inLate = Look(self.scene(), "Victim"); };
        engine.Frame(0.02f);
        // Without this reset the last frame would ask for the removal of the same victim again.
        remover.onUpdate = nullptr;
        remover.onLate = nullptr;

        for (const Presence& p : {inUpdate, inLate}) {
            EXPECT_EQ(p.byName, c.foundLaterThatFrame) << c.why;
            EXPECT_EQ(p.byTag, c.foundLaterThatFrame) << c.why;
            EXPECT_EQ(p.byType, c.foundLaterThatFrame) << c.why;
        }
        EXPECT_EQ(victimUpdates - updatesBefore, c.victimUpdatedThatFrame ? 1 : 0) << c.why;
        EXPECT_TRUE(victim.removed()) << c.why << ": removed once the frame is over";
        EXPECT_EQ(victimDestroyed, 1) << c.why;
        const Presence after = Look(scene, "Victim");
        EXPECT_FALSE(after.byName || after.byTag || after.byType) << c.why;
        // A further frame must not move the counter: a removed object gets no more updates.
        engine.Frame(0.02f);
        EXPECT_EQ(victimUpdates - updatesBefore, c.victimUpdatedThatFrame ? 1 : 0) << c.why;
    }
}

TEST(SceneObjects, RemovingAParentRemovesItsChildren) {
    engine::Engine engine;
    engine::Scene& scene = engine.scene();
    engine::GameObject& parent = scene.CreateObject("Parent");
    engine::GameObject& child = scene.CreateObject("Child", "Quad", &parent);
    // No frame runs after this call, so the child has to be gone by the time it returns.
    scene.DestroyImmediate(parent);
    EXPECT_TRUE(child.removed());
    EXPECT_EQ(scene.Find("Child"), nullptr);
    EXPECT_TRUE(scene.FindGameObjectsWithTag("Quad").empty());
}

TEST(SceneObjects, FindByTagKeepsCreationOrderAndSkipsInactive) {
    engine::Engine engine;
    engine::Scene& scene = engine.scene();
    scene.CreateObject("w1", "WhitePawn");
    scene.CreateObject("b1", "BlackPawn");
    scene.CreateObject("w2", "WhitePawn");
    // Sits between w2 and w3 in creation order, so skipping it must not disturb the order of the
    // others.
    scene.CreateObject("hidden", "WhitePawn").SetActive(false);
    engine::GameObject& w3 = scene.CreateObject("w3", "WhitePawn");
    scene.Instantiate(w3).setName("w4");  // copies come last: they are the newest objects

    std::vector<std::string> names;
    for (engine::GameObject* o : scene.FindGameObjectsWithTag("WhitePawn")) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"w1", "w2", "w3", "w4"}));
    EXPECT_EQ(scene.FindWithTag("WhitePawn")->name(), "w1");
    EXPECT_EQ(scene.Find("hidden"), nullptr);
    EXPECT_NE(scene.FindIncludingInactive("hidden"), nullptr);
}

TEST(SceneObjects, TemplateCopyTakesTheTemplatesCurrentState) {
    engine::Engine engine;
    engine::Scene& scene = engine.scene();
    engine::GameObject& original = scene.CreateObject("Template", "Untagged");
    original.transform().localPosition = {1.0f, 2.0f, 3.0f};
    Probe& probe = original.AddComponent<Probe>();
    Probe& dropped = original.AddComponent<Probe>();
    scene.CreateObject("OldChild", "Untagged", &original);
    // Running a frame first means that the template is already live when it is changed.
    engine.Frame(0.02f);

    // Changes after creation are what the copy must show.
    original.setName("InstantiateQuad");
    original.setTag("Quad");
    original.setLayer(4);
    probe.setting = 7;
    original.RemoveComponent(dropped);
    engine::GameObject& newChild = scene.CreateObject("NewChild", "Marker", &original);
    newChild.AddComponent<Probe>().setting = 9;
    // Immediate removal matters here: a deferred one would leave OldChild in place until a frame
    // ended, and the copy is made before the next frame.
    scene.DestroyImmediate(original.transform().Find("OldChild")->gameObject());

    // glm takes w first, so this quaternion is the identity. The position given replaces the
    // template's own (1, 2, 3).
    engine::GameObject& copy = scene.Instantiate(original, {5.0f, 0.26f, 6.0f}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy.name(), "InstantiateQuad");
    EXPECT_EQ(copy.tag(), "Quad");
    EXPECT_EQ(copy.layer(), 4);
    EXPECT_EQ(copy.transform().position(), glm::vec3(5.0f, 0.26f, 6.0f));
    ASSERT_EQ(copy.GetComponents<Probe>().size(), 1u) << "the removed component must stay out";
    Probe* copied = copy.GetComponent<Probe>();
    EXPECT_NE(copied, &probe);
    EXPECT_EQ(copied->setting, 7);
    ASSERT_EQ(copy.transform().children().size(), 1u);
    engine::GameObject& copiedChild = copy.transform().children()[0]->gameObject();
    EXPECT_EQ(copiedChild.name(), "NewChild");
    EXPECT_EQ(copiedChild.tag(), "Marker");
    ASSERT_NE(copiedChild.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(copiedChild.GetComponent<Probe>()->setting, 9);
    // NewChild was never moved from its parent, so it stands exactly where the copy was placed.
    EXPECT_EQ(copiedChild.transform().position(), glm::vec3(5.0f, 0.26f, 6.0f));

    // The copy is independent, and it lives: its start and update run.
    int copyUpdates = 0;
    copied->onUpdate = [&](Probe&) { ++copyUpdates; };
    copied->setting = 1;
    EXPECT_EQ(probe.setting, 7);
    engine.Frame(0.02f);
    EXPECT_EQ(copyUpdates, 1);
}

TEST(SceneObjects, CopyOfAnInactiveTemplateIsInactiveUntilShown) {
    engine::Engine engine;
    engine::Scene& scene = engine.scene();
    engine::GameObject& original = scene.CreateObject("InstantiateQuad", "Quad");
    int starts = 0;
    // The template is deactivated before any frame, so its own start never runs. The single start
    // counted at the end therefore comes from the copy, through the callback that it took over
    // from the template.
    original.AddComponent<Probe>().onStart = [&](Probe&) { ++starts; };
    original.SetActive(false);
    engine::GameObject& copy = scene.Instantiate(original);
    engine.Frame(0.02f);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(scene.FindGameObjectsWithTag("Quad").empty());
    copy.SetActive(true);
    engine.Frame(0.02f);
    EXPECT_EQ(starts, 1);
    // One, since the template itself is still inactive.
    EXPECT_EQ(scene.FindGameObjectsWithTag("Quad").size(), 1u);
}

}  // namespace
