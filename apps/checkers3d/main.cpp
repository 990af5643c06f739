// checkers3d: the game in a window, or headless at a fixed frame time driven by a script.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "CommandLine.h"
#include "GameSetup.h"
#include "OpenPosition.h"
#include "HeadlessRunner.h"
#include "ScriptParser.h"
#include "engine/DataFolder.h"
#include "engine/DataFolderLock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/QuotedText.h"
#include "engine/SqliteSettingsStore.h"
#include "online/OnlineOptions.h"
#include "scenes/SceneTable.h"

#if C3D_HAVE_DESKTOP
#include "desktop/DesktopApp.h"
#include "desktop/WindowPlacement.h"
#endif

namespace {

int Fail(const std::string& message, int code) {
    std::cerr << "checkers3d: " << message << "\n";
    return code;
}

[[maybe_unused]] bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

std::string RegisteredScenes(const engine::SceneRegistry& registry) {
    if (registry.entries().empty()) return "none";
    std::string out;
    for (const auto& [slot, entry] : registry.entries()) {
        if (!out.empty()) out += ", ";
        out += std::to_string(slot) + " " + entry.name;
    }
    return out;
}

// Reads and parses the script before anything starts: a malformed script runs no line.
// Returns the exit code on failure.
std::optional<int> ReadScript(const std::string& path, c3d::headless::ScriptResult& parsed) {
    if (path == "-") {
        parsed = c3d::headless::ParseScript(std::cin, "-");
    } else {
        std::ifstream file(path);
        if (!file) return Fail("--script: cannot read " + engine::Quoted(path, 4096, '\''), 2);
        parsed = c3d::headless::ParseScript(file, path);
    }
    if (!parsed.script) {
        std::cerr << parsed.error << "\n";
        return 2;
    }
    return std::nullopt;
}

// Screenshots of a headless run: the scene as it stands, drawn once in a hidden window. Empty
// when this build has no desktop front end.
c3d::headless::ScreenshotFunction ScreenshotWriter() {
#if C3D_HAVE_DESKTOP
    return [](engine::Engine& engine, const std::string& path, std::string& error) {
        // Without a display, SDL's offscreen driver still gives a GL context (through EGL).
        if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (c3d::desktop::RenderScreenshot(engine, path, engine.screen().width, engine.screen().height))
            return true;
        error = "screenshot: cannot write " + engine::Quoted(path, 4096, '\'') + " (the error line above says why)";
        return false;
    };
#else
    return {};
#endif
}

int RunHeadless(engine::Engine& engine, const c3d::app::AppOptions& o,
                const std::optional<c3d::headless::Script>& script) {
    if (o.window) engine.screen() = {o.window->width, o.window->height};  // taps and pictures
    c3d::headless::RunnerOptions runnerOptions;
    runnerOptions.frameTime = o.frameTime.value_or(1.0f / 60.0f);
    runnerOptions.screenshot = ScreenshotWriter();
    c3d::headless::HeadlessRunner runner(engine, runnerOptions);
    if (script) {
        if (const int code = runner.Run(*script); code != 0) return code;
    } else {
        runner.RunFrames(o.frames.value_or(1));
    }
    if (!o.screenshot.empty()) {
        std::string error;
        if (!runnerOptions.screenshot(engine, o.screenshot, error)) return Fail(error, 1);
    }
    if (!script) {
        // Without a script nothing else shows that the run did anything: say what it did.
        const auto frames = engine.time().frameCount;
        std::cout << "checkers3d: ran " << frames << (frames == 1 ? " frame" : " frames") << " of \""
                  << engine.activeSceneName() << "\" headless" << (o.screenshot.empty() ? "" : ", wrote " + o.screenshot)
                  << (o.frames || !o.screenshot.empty() ? "" : "; --script FILE plays a script (docs/headless.md)")
                  << "\n";
    }
    return 0;
}

// "0 MainManu, 1 Local, 2 AI, …" and how else a scene may be named, for --help.
std::string SceneList() {
    engine::SceneRegistry registry;
    c3d::scenes::RegisterAll(registry);
    return RegisteredScenes(registry) + " (a slot number or a name, in any letter case)";
}

}  // namespace

int main(int argc, char** argv) {
    const auto cli = c3d::app::ParseCommandLine(argc, argv, std::cout, std::cerr, SceneList());
    if (!cli.options) return cli.exitCode;
    const c3d::app::AppOptions& o = *cli.options;

    c3d::headless::ScriptResult parsed;
    if (!o.script.empty())
        if (const auto failed = ReadScript(o.script, parsed)) return *failed;

    // Said before anything runs: a long headless run should not end in this refusal.
    if (o.headless && !o.screenshot.empty() && !ScreenshotWriter())
        return Fail("--screenshot: this build has no desktop front end, so a headless run draws nothing", 1);

    if (!o.headless) {
#if !C3D_HAVE_DESKTOP
        return Fail("this build has no window front end; run with --headless", 1);
#else
        if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY") && !EnvSet("SDL_VIDEODRIVER"))
            return Fail("no display (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset); "
                        "run with --headless or SDL_VIDEODRIVER=offscreen", 1);
#endif
    }

    // A file size limit must show as a failed write with its reason, not end the game.
    ::signal(SIGXFSZ, SIG_IGN);
    engine::Log::AddSink(std::make_shared<engine::StderrSink>(o.verbose ? engine::LogLevel::Info
                                                                        : engine::LogLevel::Warning));
    if (!o.logFile.empty()) {
        auto file = std::make_shared<engine::FileSink>(o.logFile);
        if (!file->ok()) return Fail("--log-file: cannot open '" + o.logFile + "' for appending", 2);
        engine::Log::AddSink(file);
    }

    const std::filesystem::path dataDir = o.dataDir.value_or(engine::defaultDataFolder());
    if (const engine::FileResult made = engine::createDataFolder(dataDir); !made)
        engine::Log::Error("data folder " + engine::QuotedPath(dataDir) + ": " + made.error);
    // One writer per data folder (held until the process ends). A second game on the same
    // folder still runs, with the settings it finds, and keeps its changes to itself.
    engine::DataFolderLockAttempt folderLock = engine::DataFolderLock::Acquire(dataDir, "checkers3d");
    std::unique_ptr<engine::SettingsStore> settings;
    if (folderLock.heldBy) {
        const std::string why = "the data folder " + engine::QuotedPath(dataDir) + " is in use by " +
                                folderLock.heldBy->describe();
        engine::Log::Warning("Settings: " + why + "; settings are read-only in this run");
        settings = engine::SqliteSettingsStore::openReadOnly(dataDir, "settings are read-only in this run: " + why);
    } else {
        settings = engine::SqliteSettingsStore::open(dataDir);
    }
    engine::Engine engine(std::move(settings), dataDir);
    c3d::online::OnlineOptions& online = c3d::online::OnlineOptions::CommandLine();
    online.matchmaker = o.matchmaker;
    online.gamePort = o.onlinePort;
    online.lanPort = o.lanPort;
    online.lanBroadcast = o.lanBroadcast;
    online.lanTag = o.lanTag;
    online.graceSeconds = o.onlineGrace;
    c3d::app::SetUpGame(engine, {.adverts = !o.noAdverts});

    int slot = c3d::scenes::StartSlot();
    if (!o.scene.empty()) {
        const auto found = c3d::headless::ResolveScene(engine.registry(), o.scene);
        if (!found)
            return Fail("--scene " + engine::Quoted(o.scene, engine::kQuotedLimit, '\'') + ": no such scene (registered: " +
                            RegisteredScenes(engine.registry()) + ")", 2);
        slot = *found;
    }
    if (!o.fen.empty() || !o.pdn.empty()) {
        const c3d::app::OpenPositionResult position = c3d::app::OpenPosition(
            engine.registry(), o.fen, o.pdn, o.scene.empty() ? std::nullopt : std::optional<int>(slot),
            c3d::comforts::StoredDepth(engine.settings()));
        if (!position.slot) return Fail(position.error, 2);
        slot = *position.slot;
        engine::Log::Info("opened " + position.opened);
    }
    if (!engine.registry().Get(slot) && o.scene.empty() && o.headless) {
        // A script may load its scene itself; the run starts from an empty scene.
        std::cerr << "checkers3d: warning: the start scene (slot " << slot
                  << ") is not registered; starting with an empty scene\n";
    } else if (!engine.registry().Get(slot) || !engine.LoadSceneNow(slot)) {
        return Fail("no scene in slot " + std::to_string(slot) + " (registered: " +
                        RegisteredScenes(engine.registry()) + ")", 1);
    }

    if (o.headless) return RunHeadless(engine, o, parsed.script);

#if C3D_HAVE_DESKTOP
    c3d::desktop::DesktopOptions desktop;
    desktop.frames = o.frames;
    desktop.screenshotPath = o.screenshot;
    desktop.fixedFrameTime = o.frameTime;
    // The window opens where it was last closed, in the size it had (--window sets the size).
    if (const auto last = c3d::desktop::LoadWindowPlacement(engine.settings())) {
        desktop.width = last->size.x;
        desktop.height = last->size.y;
        desktop.position = last->position;
    }
    if (o.window) {
        desktop.width = o.window->width;
        desktop.height = o.window->height;
    }
    desktop.fullscreen = o.fullscreen;
    // Runs that stop by themselves (screenshots, tests) leave the player's placement alone.
    desktop.rememberPlacement = !o.frames;
    return c3d::desktop::RunDesktop(engine, desktop);
#else
    return 1;
#endif
}
