#include "CommandLine.h"

#include <ostream>

#include <CLI/CLI.hpp>

namespace c3d::app {

CommandLineResult ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Checkers 3D: three-dimensional checkers against the computer, for two, online "
                 "and in challenge levels.",
                 "checkers3d"};
    app.set_version_flag("--version", "checkers3d " + std::string(kVersion));
    AppOptions o;
    std::string dataDir;
    int frames = 0;
    float frameTime = 0.0f;
    app.add_option("--data-dir", dataDir, "Folder of the settings store and results files "
                                          "(default: the XDG data folder)");
    app.add_option("--scene", o.scene, "Scene to open: slot number or scene name (default: the start scene)");
    auto* framesOpt = app.add_option("--frames", frames, "Run this many frames, then stop")
                          ->check(CLI::Range(0, 10'000'000));
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame drawn");
    app.add_flag("--headless", o.headless, "Run without a window at a fixed frame time");
    auto* scriptOpt = app.add_option("--script", o.script,
                                     "Drive a headless run with a script file ('-': standard input); "
                                     "implies --headless");
    auto* frameTimeOpt = app.add_option("--frame-time", frameTime, "Fixed frame time in seconds "
                                                                   "(headless default 1/60)")
                             ->check(CLI::Range(0.0001f, 1.0f));
    app.add_option("--log-file", o.logFile, "Also append every log line to this file");
    app.add_flag("--verbose", o.verbose, "Write info log lines to standard error too");
    app.add_flag("--no-adverts", o.noAdverts, "Show no advert placeholders in this run");
    framesOpt->excludes(scriptOpt);  // a script says itself how many frames it runs

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return {std::nullopt, app.exit(e, out, err)};
    } catch (const CLI::CallForAllHelp& e) {
        return {std::nullopt, app.exit(e, out, err)};
    } catch (const CLI::CallForVersion& e) {
        return {std::nullopt, app.exit(e, out, err)};
    } catch (const CLI::ParseError& e) {
        (void)app.exit(e, out, err);
        return {std::nullopt, 2};
    }
    if (!dataDir.empty()) o.dataDir = dataDir;
    if (framesOpt->count() > 0) o.frames = frames;
    if (frameTimeOpt->count() > 0) o.frameTime = frameTime;
    if (!o.script.empty()) o.headless = true;
    return {std::move(o), 0};
}

}  // namespace c3d::app
