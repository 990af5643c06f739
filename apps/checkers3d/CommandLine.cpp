/*
 * Turns the program's arguments into an AppOptions, or into an exit code when the program should
 * not run. ParseCommandLine declares the options on a CLI11 parser, some bound straight to fields
 * of the result and others to local variables. After the parse it copies the locals over only when
 * they were given, so an unset optional still means that the default applies. Checks run inside
 * the parse, so a refused value ends as a parse error like a misspelt option does. ParseWindowSize
 * serves twice, first as the check of --window and afterwards as its conversion.
 */
#include "CommandLine.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/QuotedText.h"

namespace c3d::app {

namespace {

// A number option must be a finite decimal number: "nan" and "inf" compare false with every
// bound, so a range check alone lets them through.
CLI::Validator FiniteNumber() {
    // CLI11 takes an empty string from a validator as success and other text as the error message.
    return CLI::Validator(
        [](std::string& value) -> std::string {
            double number = 0.0;
            const char* end = value.data() + value.size();
            const auto [ptr, ec] = std::from_chars(value.data(), end, number);
            // from_chars stops at the first character it cannot use, so ptr must reach the end:
            // "0.5s" reads 0.5, leaves "s" and is refused. ec catches numbers too large for a
            // double, and isfinite catches "nan" and "inf", which from_chars itself accepts.
            if (value.empty() || ec != std::errc() || ptr != end || !std::isfinite(number))
                return engine::Quoted(value) + " is not a finite number";
            return {};
        },
        "NUMBER");
}

}  // namespace

// The first x splits the text. "1280x720x2" gives the parts "1280" and "720x2", and the second
// fails because a number must use up its whole part.
std::optional<AppOptions::Size> ParseWindowSize(std::string_view text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    auto number = [](std::string_view part) -> std::optional<int> {
        int value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // An empty side, as in "x720", ends here, and so does a number too large for an int:
        // from_chars reports it in ec rather than wrapping it round.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
        // from_chars accepts a minus sign, so this range test is also what refuses "-800x600".
        if (value < kMinWindowSide || value > kMaxWindowSide) return std::nullopt;
        return value;
    };
    const auto w = number(text.substr(0, x));
    const auto h = number(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return AppOptions::Size{*w, *h};
}

CommandLineResult ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                                   std::string_view sceneList) {
    CLI::App app{"Checkers 3D: three-dimensional checkers for touch screens and desktops.", "checkers3d"};
    if (!sceneList.empty()) app.footer("Scenes (--scene): " + std::string(sceneList));
    app.set_version_flag("--version", "checkers3d " + std::string(kVersion));
    AppOptions o;
    // These locals hold values until the parse is over. The option's count then tells "--frames 0"
    // from no --frames at all, which the value alone could not.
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
                             ->check(FiniteNumber())
                             ->check(CLI::Range(0.0001f, 1.0f));
    app.add_option("--log-file", o.logFile, "Also append every log line to this file");
    app.add_flag("--verbose", o.verbose, "Write info log lines to standard error too");
    app.add_flag("--no-adverts", o.noAdverts, "Show no advert placeholders in this run");
    std::string window;
    app.add_option("--window", window, "Window size in pixels, such as 1280x720 (default: the size the "
                                       "window had when the game was last closed)")
        ->check(CLI::Validator(
            [](std::string& text) {
                return ParseWindowSize(text) ? std::string()
                                             : engine::Quoted(text, engine::kQuotedLimit, '\'') +
                                                   " is not WIDTHxHEIGHT with each side from " +
                                                   std::to_string(kMinWindowSide) + " to " +
                                                   std::to_string(kMaxWindowSide);
            },
            "WxH"));
    app.add_flag("--fullscreen", o.fullscreen, "Fill the screen (the desktop's resolution)");
    auto* fenOpt = app.add_option("--fen", o.fen, "Open the game for two (or --scene AI) on this position: a FEN of "
                                                  "8 x 8 checkers such as B:W21-32:B1-12");
    auto* pdnOpt = app.add_option("--pdn", o.pdn, "Open the game for two (or --scene AI) where the first game of "
                                                  "this PDN file ends");
    // Both options choose the position the game opens on, so giving both is a parse error rather
    // than a silent choice of one.
    fenOpt->excludes(pdnOpt);
    std::string matchmaker, lanBroadcast;
    int onlinePort = 0, lanPort = 0;
    double onlineGrace = 0.0;
    auto* matchmakerOpt = app.add_option("--matchmaker", matchmaker,
                                         "Matchmaking service for online games, HOST:PORT (default: the setting)");
    auto* onlinePortOpt = app.add_option("--online-port", onlinePort, "UDP port this device hosts online games on "
                                                                      "(default: the setting, else 9000)")
                              ->check(CLI::Range(0, 65535));
    auto* lanPortOpt = app.add_option("--lan-port", lanPort, "UDP port of local-network discovery (default 47777)")
                           ->check(CLI::Range(1, 65535));
    auto* lanBroadcastOpt = app.add_option("--lan-broadcast", lanBroadcast,
                                           "Address discovery broadcasts go to (default 255.255.255.255)");
    app.add_option("--lan-tag", o.lanTag, "Hear only local games broadcast with this tag (tests)");
    auto* onlineGraceOpt = app.add_option("--online-grace", onlineGrace,
                                          "Seconds a lost player's seat is kept for them (default 30)")
                               ->check(CLI::Range(0.1, 3600.0));
    framesOpt->excludes(scriptOpt);  // a script says itself how many frames it runs
    // The parser's messages repeat the values it refused: keep those short and printable.
    const std::vector<std::string_view> inputs = engine::CommandLineInputs(argc, argv);
    // The handler captures inputs by reference. It is called from app.exit in the catch blocks
    // below, where inputs is still alive; the handler must not be used after this function
    // returns.
    app.failure_message([&inputs](const CLI::App* failed, const CLI::Error& e) {
        return engine::SafeMessage(CLI::FailureMessage::simple(failed, e), inputs);
    });

    // CLI11 reports help and version as exceptions derived from ParseError, so their handlers must
    // stand before the general one. With ParseError first, --help would end with code 2.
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
        // CLI11 has a different exit code for each kind of error. They are folded into 2 here, and
        // app.exit is called only for what it prints.
        return {std::nullopt, 2};
    }
    // An empty folder name counts as no folder given, so dataDir stays unset.
    if (!dataDir.empty()) o.dataDir = dataDir;
    if (framesOpt->count() > 0) o.frames = frames;
    if (frameTimeOpt->count() > 0) o.frameTime = frameTime;
    // A script needs the fixed clock and queued input of a headless run, so --script alone is
    // enough to choose one.
    if (!o.script.empty()) o.headless = true;
    // The option's check has already accepted this text, so the second parse yields a size.
    if (!window.empty()) o.window = ParseWindowSize(window);
    // This and the options below go by count, not by content: an empty text given here would still
    // set the field, where an empty --data-dir is ignored.
    if (matchmakerOpt->count() > 0) o.matchmaker = matchmaker;
    if (onlinePortOpt->count() > 0) o.onlinePort = onlinePort;
    if (lanPortOpt->count() > 0) o.lanPort = lanPort;
    if (lanBroadcastOpt->count() > 0) o.lanBroadcast = lanBroadcast;
    if (onlineGraceOpt->count() > 0) o.onlineGrace = onlineGrace;
    return {std::move(o), 0};
}

}  // namespace c3d::app
