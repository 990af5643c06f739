#pragma once
// Runs the engine's frame loop without a window at a fixed frame time, driven by a script
// (ScriptParser.h). Input goes through the engine's own queues, so a scripted tap takes the
// same road as a finger: UI routing, the ray pick through the main camera, the game's reads.
//
// The runner registers a log capture for its lifetime; `dump` hands out (and `expect-log`
// searches) the lines written since the last dump. The dump object is SceneDump's, which the
// browser build's page hands out too.
// It runs the engine in lockstep with work on other threads (Engine::lockstepBackground): a
// scripted run gives the same frames every time.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "SceneDump.h"
#include "ScriptParser.h"
#include "engine/FingerStrokes.h"
#include "engine/Log.h"

namespace engine {
class Engine;
class SceneRegistry;
}

namespace c3d::headless {

// A scene slot by number or registered name; nullopt when no such scene is registered.
[[nodiscard]] std::optional<int> ResolveScene(const engine::SceneRegistry& registry, std::string_view slotOrName);

// Writes a PNG of the current scene; returns false with a reason when it cannot.
using ScreenshotFunction = std::function<bool(engine::Engine&, const std::string& path, std::string& error)>;

struct RunnerOptions {
    float frameTime = 1.0f / 60.0f;  // seconds per frame
    std::ostream* out = nullptr;     // dump lines (standard output when null)
    std::ostream* err = nullptr;     // failures and warnings (standard error when null)
    ScreenshotFunction screenshot;   // empty: no GL context in this build or run
};

class HeadlessRunner {
public:
    HeadlessRunner(engine::Engine& engine, RunnerOptions options);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Runs the commands in order. Returns 0 when every command ran (or `quit` or the game
    // quitting ended the run), 1 when one failed; the failure is written as "source:line: what".
    [[nodiscard]] int Run(const Script& script);

    void RunFrames(std::int64_t count);
    // Number of frames `seconds S` advances: the smallest count covering S.
    [[nodiscard]] std::int64_t FramesFor(double seconds) const;

    // The dump object (see docs/headless.md); clears the lines since the last dump.
    [[nodiscard]] nlohmann::ordered_json Dump(std::string_view tag = {});
    // Where `tap-object NAME` / `tap-square C R` would tap, or a reason it cannot.
    struct ScreenPoint {
        std::optional<glm::vec2> point;
        std::string error;
    };
    [[nodiscard]] ScreenPoint ObjectPoint(std::string_view name) const;
    [[nodiscard]] ScreenPoint WorldPoint(const glm::vec3& world) const;

    // Log lines written since the last dump.
    [[nodiscard]] const std::vector<engine::LogLine>& logSinceDump();

private:
    bool execute(const Command& command, std::string& error);
    bool expectWidget(const Command& command, std::string& error);
    void tapAt(glm::vec2 screen);
    // The primary button down at `from`, `steps` frames of even moves, up at `to`.
    void dragAlong(glm::vec2 from, glm::vec2 to, std::int64_t steps);
    // Runs one frame per touch list, as a touch screen reports them, with the pointer following
    // the first finger as SDL (and a browser) emulate a mouse from touches.
    void touchFrames(std::vector<std::vector<engine::Touch>> frames);
    void collectLog();

    engine::Engine& engine_;
    RunnerOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    std::shared_ptr<engine::CaptureSink> capture_;
    std::vector<engine::LogLine> sinceDump_;
    // Lines after the one the last `wait-log` matched: dumps do not take them away, so a line
    // that arrives while a script dumps is still there for the next wait.
    std::vector<engine::LogLine> sinceWait_;
    std::string source_ = "script";  // for warnings: the running script's name
    bool stopped_ = false;
};

}  // namespace c3d::headless
