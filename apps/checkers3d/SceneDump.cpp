/*
 * Builds the JSON dump of the running scene and keeps the log lines that go into it. SceneDump
 * walks the objects and then the widgets; WidgetEntry describes one widget and hit-tests the point
 * WidgetPoint gives, so "pressable" and a tap aimed by WidgetPoint agree on the place. SceneDump
 * is handed its log lines, while DumpLog gathers them from a capture sink between dumps.
 */
#include "SceneDump.h"

#include <utility>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace c3d::app {

// Widget rectangles are fractions of the screen with y running down, and the result is pixels with
// y running up, hence the 1 - y. On a 1280x720 screen the centre (0.5, 0.25) becomes (640, 540).
glm::vec2 WidgetPoint(const engine::Widget& widget, const engine::Screen& screen) {
    glm::vec2 c = widget.rect.center();
    // With x 0.2 and width 0.4, a switch that is on is tapped at 0.5 and one that is off at 0.3. A
    // plain toggle keeps its centre.
    if (const auto* toggle = dynamic_cast<const engine::Toggle*>(&widget); toggle && toggle->isSwitch())
        c.x = widget.rect.x + widget.rect.w * (toggle->isOn() ? 0.75f : 0.25f);
    return {c.x * static_cast<float>(screen.width), (1.0f - c.y) * static_cast<float>(screen.height)};
}

nlohmann::ordered_json WidgetEntry(engine::Engine& engine, engine::Widget& w) {
    nlohmann::ordered_json e;
    e["name"] = w.gameObject().name();
    // Panels and texts clear this and so are never pressable. A widget of none of the kinds below
    // keeps it and can still be pressable.
    bool interactive = true;
    if (const auto* p = dynamic_cast<const engine::Panel*>(&w)) {
        e["kind"] = "panel";
        e["text"] = p->title;
        interactive = false;
    } else if (const auto* t = dynamic_cast<const engine::Text*>(&w)) {
        e["kind"] = "text";
        e["text"] = t->text;
        interactive = false;
    } else if (const auto* b = dynamic_cast<const engine::Button*>(&w)) {
        e["kind"] = "button";
        e["text"] = b->label;
    } else if (const auto* sl = dynamic_cast<const engine::Slider*>(&w)) {
        e["kind"] = "slider";
        e["text"] = sl->label;
        e["value"] = sl->value();
    } else if (const auto* tg = dynamic_cast<const engine::Toggle*>(&w)) {
        e["kind"] = "toggle";
        // A switch shows both labels in one string, such as "White | Black".
        e["text"] = tg->isSwitch() ? tg->label + " | " + tg->offLabel : tg->label;
        e["value"] = tg->isOn();
    } else if (const auto* f = dynamic_cast<const engine::InputField*>(&w)) {
        e["kind"] = "field";
        e["text"] = f->placeholder;
        e["value"] = f->text();
    } else {
        e["kind"] = "widget";
        e["text"] = "";
    }
    bool pressable = false;
    if (interactive && w.raycastTarget && w.effectivelyInteractable() && engine::InputGroupsAllowRaycasts(w.gameObject())) {
        const engine::Screen& screen = engine.screen();
        // Comparing the hit with this very widget makes the answer false when another one covers
        // the tap point, even if the rest of the widget is visible.
        pressable = engine.ui().HitTest(engine.scene(), WidgetPoint(w, screen), {screen.width, screen.height}) == &w;
    }
    e["pressable"] = pressable;
    e["rect"] = {w.rect.x, w.rect.y, w.rect.w, w.rect.h};
    // The key is left out when the widget lacks focus, so readers must take a missing key as
    // false.
    if (engine.ui().Focused(engine.scene()) == &w) e["focused"] = true;  // Tab's focus (Enter presses it)
    return e;
}

nlohmann::ordered_json SceneDump(engine::Engine& engine, std::string_view tag,
                                 const std::vector<engine::LogLine>& log) {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (engine::GameObject* o : engine.scene().objects()) {
        if (!tag.empty() && o->tag() != tag) continue;
        const glm::vec3 p = o->transform().position();
        objects.push_back({{"name", o->name()},
                           {"tag", o->tag()},
                           {"position", {p.x, p.y, p.z}},
                           {"active", o->activeInHierarchy()}});
    }
    nlohmann::ordered_json widgets = nlohmann::ordered_json::array();
    // With a tag the widgets array is still written, but empty.
    if (tag.empty())
        for (engine::Widget* w : engine.ui().DrawOrder(engine.scene())) widgets.push_back(WidgetEntry(engine, *w));
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const engine::LogLine& line : log)
        lines.push_back({{"level", std::string(engine::toString(line.level))}, {"text", line.text}});
    nlohmann::ordered_json dump = {{"scene", engine.activeSceneName()},
                                   {"slot", engine.activeSceneSlot()},
                                   {"frame", engine.time().frameCount},
                                   {"time", engine.time().time},
                                   {"objects", std::move(objects)},
                                   {"widgets", std::move(widgets)},
                                   {"log", std::move(lines)}};
    if (const engine::Camera* camera = engine.mainCamera()) {
        const glm::vec3 p = camera->transform().position();
        dump["camera"] = {{"position", {p.x, p.y, p.z}}, {"fieldOfView", camera->fieldOfView}};
    }
    return dump;
}

DumpLog::DumpLog() : capture_(std::make_shared<engine::CaptureSink>()) { engine::Log::AddSink(capture_); }

// RemoveSink gets the raw pointer while capture_ still owns the sink, since members are destroyed
// after this body.
DumpLog::~DumpLog() { engine::Log::RemoveSink(capture_.get()); }

// Adds what the capture holds to lines_, so repeated calls return the earlier lines again plus the
// new ones. The reference is to the member: a later call can add to it and Take empties it.
const std::vector<engine::LogLine>& DumpLog::sinceLastDump() {
    for (engine::LogLine& line : capture_->drain()) lines_.push_back(std::move(line));
    return lines_;
}

std::vector<engine::LogLine> DumpLog::Take() {
    (void)sinceLastDump();
    // exchange leaves a list that is certainly empty, which a plain move does not promise.
    return std::exchange(lines_, {});
}

}  // namespace c3d::app
