// The widget list the page draws as DOM elements, and what the elements send back.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "web/UiSnapshot.h"

namespace {

using nlohmann::json;

// A menu: a panel with a title, a label, a button, a slider, a toggle, a text field, and a
// second button under an input group that lets pointers through but not interaction.
struct Menu {
    // The order of creation matters here, because widgets with equal sortOrder are listed in it.
    // Caption has 2 and Play 1, so both come after the widgets left at the default.
    Menu() {
        engine::Scene& scene = engine.scene();
        auto& panel = scene.CreateObject("Panel").AddComponent<engine::Panel>();
        panel.title = "Settings";
        panel.rect = {0.1f, 0.1f, 0.8f, 0.8f};
        auto& text = scene.CreateObject("Caption").AddComponent<engine::Text>();
        text.text = "Volume";
        text.align = engine::TextAlign::Left;
        text.sortOrder = 2;
        button = &scene.CreateObject("Play").AddComponent<engine::Button>();
        button->label = "Play";
        button->sortOrder = 1;
        // The listeners capture `this`, so a Menu must stay where it was built; copying or moving
        // one would leave them writing to the old object.
        button->AddListener([this] { ++clicks; });
        slider = &scene.CreateObject("Volume").AddComponent<engine::Slider>();
        slider->maxValue = 10.0f;
        slider->wholeNumbers = true;
        slider->onValueChanged.push_back([this](float v) { lastValue = v; });
        toggle = &scene.CreateObject("Mute").AddComponent<engine::Toggle>();
        toggle->label = "Mute";
        field = &scene.CreateObject("Name").AddComponent<engine::InputField>();
        field->characterLimit = 5;
        field->onEndEdit.push_back([this](const std::string& t) { ended = t; });
        // The group sits on the parent and the button on its child, so the button's disabled state
        // and its alpha of 0.5 have to come down through the hierarchy.
        engine::GameObject& locked = scene.CreateObject("Locked");
        auto& group = locked.AddComponent<engine::InputGroup>();
        group.interactable = false;
        group.alpha = 0.5f;
        lockedButton = &scene.CreateObject("LockedButton", "Untagged", &locked).AddComponent<engine::Button>();
        lockedButton->AddListener([this] { ++clicks; });
        scene.CreateObject("Hidden").AddComponent<engine::Button>().gameObject().SetActive(false);
        engine.Frame(0.02f);
    }
    // Takes a new snapshot on each call, so the answer shows the menu as it is now. The first
    // widget with the name wins, and a missing one gives a JSON null.
    json widget(const std::string& name) {
        const json snapshot = c3d::web::UiSnapshot(engine);
        for (const json& w : snapshot["widgets"])
            if (w["name"] == name) return w;
        return nullptr;
    }
    // For a missing widget the null makes get throw, so a test fails instead of going on with an
    // empty id.
    std::string id(const std::string& name) { return widget(name)["id"].get<std::string>(); }

    // The member shares its name with the namespace, but `engine::` still finds the namespace,
    // since a name before `::` is looked up only among namespaces and types.
    engine::Engine engine;
    // These pointers only borrow: the widgets belong to objects in the scene, so a pointer must
    // not be used once its object is destroyed.
    engine::Button* button = nullptr;
    engine::Button* lockedButton = nullptr;
    engine::Slider* slider = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::InputField* field = nullptr;
    int clicks = 0;
    // Starts at a value no case sends, as `ended` does below, so a callback that never ran can be
    // told from one that did.
    float lastValue = -1.0f;
    std::string ended = "(none)";
};

TEST(UiSnapshot, ListsVisibleWidgetsInDrawingOrderWithWhatThePageDraws) {
    Menu m;
    const json widgets = c3d::web::UiSnapshot(m.engine)["widgets"];
    std::vector<std::string> names;
    for (const json& w : widgets) names.push_back(w["name"]);
    // Sort order first, creation order among equals; hidden objects are not drawn.
    EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Volume", "Mute", "Name", "LockedButton", "Play", "Caption"}));

    const json panel = m.widget("Panel");
    EXPECT_EQ(panel["kind"], "panel");
    EXPECT_EQ(panel["title"], "Settings");
    // The expected numbers are float literals on purpose: 0.1f widened to double is not equal to
    // 0.1.
    EXPECT_EQ(panel["rect"], json({0.1f, 0.1f, 0.8f, 0.8f}));
    EXPECT_EQ(m.widget("Caption")["align"], "left");
    EXPECT_EQ(m.widget("Caption")["pointer"], false) << "a label lets taps through to the board";
    EXPECT_EQ(m.widget("Volume")["whole"], true);
    EXPECT_EQ(m.widget("Volume")["max"], 10.0f);
    EXPECT_EQ(m.widget("Name")["limit"], 5);
    const json locked = m.widget("LockedButton");
    EXPECT_EQ(locked["enabled"], false);
    EXPECT_EQ(locked["alpha"], 0.5f);
    EXPECT_EQ(locked["pointer"], true) << "it still takes the press, as the desktop's would";
}

TEST(UiSnapshot, WidgetIdsStayWhileTheWidgetLivesAndAreNotReused) {
    Menu m;
    const std::string play = m.id("Play");
    // The id must not be built from the label, or changing the text would break the page's link to
    // the widget.
    m.button->label = "Play again";
    EXPECT_EQ(m.id("Play"), play);
    m.engine.scene().Destroy(m.button->gameObject());
    m.engine.Frame(0.02f);
    // Same name and same component as the destroyed button, so only the id tells them apart. Were
    // it reused, an element left over from the old button would press the new one.
    engine::GameObject& again = m.engine.scene().CreateObject("Play");
    again.AddComponent<engine::Button>();
    m.engine.Frame(0.02f);
    EXPECT_NE(m.id("Play"), play);
}

TEST(UiEvent, ElementsActOnTheirWidgetsAndRefuseWhatDoesNotFit) {
    Menu m;
    struct Case {
        const char* why;
        std::string widget;
        const char* event;
        const char* value;
        bool applied;
    };
    // The cases share one Menu and run in this order, so the checks after the loop see their
    // combined effect. Typing has to come before the end of typing, which carries no text of its
    // own.
    const Case cases[] = {
        {"a button's click", "Play", "click", "", true},
        {"a click on a slider is not a slider's event", "Volume", "click", "", false},
        {"a slider's value", "Volume", "value", "7", true},
        {"a value that is not a number", "Volume", "value", "7x", false},
        {"an endless value", "Volume", "value", "inf", false},
        {"an empty value", "Volume", "value", "", false},
        {"a toggle", "Mute", "toggle", "true", true},
        {"a toggle's value must be true or false", "Mute", "toggle", "yes", false},
        {"typing", "Name", "text", "Zażółć", true},
        {"end of typing", "Name", "endedit", "", true},
        {"a widget switched off by its group", "LockedButton", "click", "", false},
        {"an unknown event", "Play", "hover", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c3d::web::ApplyUiEvent(m.engine, m.id(c.widget), c.event, c.value), c.applied);
    }
    // Both buttons add to the same counter, so 1 means that Play's click arrived and the locked
    // button's did not.
    EXPECT_EQ(m.clicks, 1);
    // The refused values came after "7", so a 7 here shows that they left the slider alone.
    EXPECT_EQ(m.lastValue, 7.0f);
    EXPECT_TRUE(m.toggle->isOn());
    // The typed text has 6 characters in 10 UTF-8 bytes. The limit of 5 drops only the last
    // letter; counted in bytes, it would cut the third accented pair in half.
    EXPECT_EQ(m.field->text(), "Zażół") << "the field's own limit, in characters";
    EXPECT_EQ(m.ended, "Zażół");
}

TEST(UiEvent, IdsOfRemovedOrUnknownWidgetsAreRefused) {
    Menu m;
    // Read while the button still exists, because its id cannot be looked up once it is destroyed.
    const std::string play = m.id("Play");
    // Covers empty ids, missing parts, letters, numbers out of range, a negative and an extra
    // part; each must be refused without throwing.
    for (const char* bad : {"", ":", "1", "x:0", "1:x", "99999:0", "1:99", "-1:0", "1:0:0"})
        EXPECT_FALSE(c3d::web::ApplyUiEvent(m.engine, bad, "click", "")) << bad;
    m.engine.scene().Destroy(m.button->gameObject());
    m.engine.Frame(0.02f);
    // Unlike the ids above, this one was valid a moment ago, so it is refused because its widget
    // is gone and not for its form.
    EXPECT_FALSE(c3d::web::ApplyUiEvent(m.engine, play, "click", ""));
    EXPECT_EQ(m.clicks, 0);
}

}  // namespace
