#pragma once
// The dump of a running scene that scripts and browser tests read: the headless runner's `dump`
// line and the page's `checkers3d.dump()` are both this object (docs/headless.md, "The dump
// line").
//
//   {"scene":"Local","slot":1,"frame":62,"time":1.0333,
//    "objects":[{"name":…,"tag":…,"position":[x,y,z],"active":true}, …],
//    "widgets":[{"name":…,"kind":…,"text":…,"value":…,"pressable":…,"rect":[x,y,w,h]}, …],
//    "log":[{"level":"info","text":"kill = 1"}, …],
//    "camera":{"position":[x,y,z],"fieldOfView":…}}      (when the scene has a main camera)
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

#include <glm/glm.hpp>

namespace engine {
class Engine;
class Widget;
struct Screen;
}

namespace c3d::app {

// Every object of the scene that was not removed, in creation order (only those of `tag` when
// it is not empty), the visible widgets in drawing order (with no tag), and the given log lines.
[[nodiscard]] nlohmann::ordered_json SceneDump(engine::Engine& engine, std::string_view tag,
                                               const std::vector<engine::LogLine>& log);

// Where a finger taps a widget, in screen pixels (bottom-left origin): its centre; a two-part
// switch on the part not in force, so that the tap changes it.
[[nodiscard]] glm::vec2 WidgetPoint(const engine::Widget& widget, const engine::Screen& screen);

// One widget as the dump shows it: its kind, its text, its value, and whether a tap on it would
// reach it now (shown, a pointer target, interactable, nothing on top of it).
[[nodiscard]] nlohmann::ordered_json WidgetEntry(engine::Engine& engine, engine::Widget& widget);

// The log lines a dump hands out: every line since the previous dump. Registers a capture for
// its lifetime.
class DumpLog {
public:
    DumpLog();
    ~DumpLog();
    DumpLog(const DumpLog&) = delete;
    DumpLog& operator=(const DumpLog&) = delete;

    // Lines written since the last Take (collected from the capture first).
    [[nodiscard]] const std::vector<engine::LogLine>& sinceLastDump();
    // The lines since the last dump, which are then gone.
    [[nodiscard]] std::vector<engine::LogLine> Take();

private:
    std::shared_ptr<engine::CaptureSink> capture_;
    std::vector<engine::LogLine> lines_;
};

}  // namespace c3d::app
