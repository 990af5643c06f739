/*
 * Plays a script of commands against an engine: Run takes them in order, execute carries each one
 * out, and the first failure is reported with its script line and gives 1. Commands that act as a
 * player queue input and then call RunFrames, because the game reacts only while frames run. Log
 * lines pass from the capture sink into two buffers, one emptied by dumps and one used up by
 * waits, so each kind of reader keeps its own place in the log. Once stopped_ is set, no further
 * frame runs and Run ends before its next command.
 */
#include "HeadlessRunner.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <thread>
#include <utility>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/QuotedText.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "comforts/Fen.h"
#include "scenes/SceneNames.h"
#include "scenes/StartPositions.h"

namespace c3d::headless {

namespace {
constexpr float kSquareHeight = 0.3f;  // a board square's tap point lies this high above y = 0

// The edges count as on the screen, so x equal to the width passes. A NaN coordinate fails every
// comparison and so counts as off the screen.
bool OnScreen(glm::vec2 p, const engine::Screen& screen) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(screen.width) &&
           p.y <= static_cast<float>(screen.height);
}

// A name or text of the script (or the scene) repeated in a message: short, escaped.
std::string Echo(std::string_view text) { return engine::Quoted(text, engine::kQuotedLimit, '\''); }

// What an object shows a player in words: its text label, else its button's label.
std::optional<std::string> ShownText(const engine::GameObject& object) {
    if (const auto* text = object.GetComponent<engine::Text>()) return text->text;
    if (const auto* button = object.GetComponent<engine::Button>()) return button->label;
    return std::nullopt;
}

// Rounds to the nearest whole pixel for messages: (99.6, 10.2) becomes "(100, 10)".
std::string Pixels(glm::vec2 p) {
    return "(" + std::to_string(static_cast<int>(std::lround(p.x))) + ", " +
           std::to_string(static_cast<int>(std::lround(p.y))) + ")";
}
}  // namespace

// The streams are chosen from options_, because the parameter has been moved from by then. Members
// are initialised in the order the class declares them, so options_ has to be declared before out_
// and err_.
HeadlessRunner::HeadlessRunner(engine::Engine& engine, RunnerOptions options)
    : engine_(engine),
      options_(std::move(options)),
      out_(options_.out ? *options_.out : std::cout),
      err_(options_.err ? *options_.err : std::cerr),
      capture_(std::make_shared<engine::CaptureSink>()) {
    // The sink stays registered for the runner's whole life, and the destructor takes it out again
    // by its address, so capture_ must keep pointing to this same object.
    engine::Log::AddSink(capture_);
    // The run's clock is its own: work on other threads must land on the same frame every run.
    engine_.setLockstepBackground(true);
}

HeadlessRunner::~HeadlessRunner() { engine::Log::RemoveSink(capture_.get()); }

// Empties the sink into both buffers. The copy must come before the move: the other way round,
// sinceWait_ would receive a line whose text is already gone.
void HeadlessRunner::collectLog() {
    for (engine::LogLine& line : capture_->drain()) {
        sinceWait_.push_back(line);
        sinceDump_.push_back(std::move(line));
    }
}

// Collects first, so lines logged since the last command are included. The caller gets a reference
// to the live buffer, which later collecting extends and the next Dump empties.
const std::vector<engine::LogLine>& HeadlessRunner::logSinceDump() {
    collectLog();
    return sinceDump_;
}

// stopped_ is tested before each frame, so the frame in which a quit request shows up is the last
// one. A count of zero or less runs nothing.
void HeadlessRunner::RunFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count && !stopped_; ++i) {
        engine_.Frame(options_.frameTime);
        if (engine_.platform().quitRequested()) stopped_ = true;
    }
}

std::int64_t HeadlessRunner::FramesFor(double seconds) const {
    // The frame time is a float; a small slack keeps 1 s at 1/60 from becoming 61 frames.
    const double frames = seconds / static_cast<double>(options_.frameTime);
    // Part of a frame counts as a whole one: at 0.25 s a frame, 0.6 s is 2.4 frames and gives 3,
    // while 0.5 s gives exactly 2. Zero seconds gives 0, since the slack only takes the value just
    // below zero before it is rounded up.
    return static_cast<std::int64_t>(std::ceil(frames - 1e-6));
}

std::optional<int> ResolveScene(const engine::SceneRegistry& registry, std::string_view slotOrName) {
    return scenes::FindSceneSlot(registry, slotOrName);
}

// Gives either a point to tap or the reason there is none. The caller must test point before using
// it.
HeadlessRunner::ScreenPoint HeadlessRunner::WorldPoint(const glm::vec3& world) const {
    const engine::Camera* camera = engine_.mainCamera();
    if (!camera) return {std::nullopt, "the scene has no active main camera"};
    const glm::vec3 toPoint = world - camera->transform().position();
    // The dot product is the distance along the view direction, zero or negative for a point
    // beside or behind the camera. It has to be tested before projecting, because a perspective
    // projection can map a point behind the camera to a place on the screen, and the tap would
    // then land on something unrelated.
    if (glm::dot(toPoint, camera->transform().forward()) <= 0.0f)
        return {std::nullopt, "the point lies behind the main camera"};
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    const glm::vec2 p{s.x, s.y};
    if (!OnScreen(p, engine_.screen())) return {std::nullopt, "the point is off the screen at " + Pixels(p)};
    return {p, {}};
}

// A widget's point comes straight from WidgetPoint. Other objects go through WorldPoint, so they
// must also lie in front of the camera and on the screen.
HeadlessRunner::ScreenPoint HeadlessRunner::ObjectPoint(std::string_view name) const {
    engine::GameObject* object = engine_.scene().Find(name);
    if (!object) return {std::nullopt, "no active object named " + Echo(name)};
    if (const auto* widget = object->GetComponent<engine::Widget>()) {
        // Widget rects are top-left based fractions of the screen; taps are bottom-left pixels.
        return {app::WidgetPoint(*widget, engine_.screen()), {}};
    }
    // The box's centre is a better target than the object's origin, which may lie outside its
    // body. The centre is in local coordinates, and the 1 in the fourth component makes the matrix
    // apply the translation too: an unrotated, unscaled object at (2, 0, 3) with centre (0, 0.5,
    // 0) is tapped at (2, 0.5, 3).
    glm::vec3 centre = object->transform().position();
    if (const auto* box = object->GetComponent<engine::BoxCollider>())
        centre = glm::vec3(object->transform().localToWorld() * glm::vec4(box->center, 1.0f));
    ScreenPoint p = WorldPoint(centre);
    if (!p.point) p.error = Echo(name) + ": " + p.error;
    return p;
}

void HeadlessRunner::tapAt(glm::vec2 screen) {
    // A quick tap: the press and the release reach the game in one frame (the frame in which
    // the tap is taken), then one more frame, in which the game usually acts on it.
    engine::Input& input = engine_.input();
    // The position is queued before the press, so that the press belongs to the new place and not
    // to where the pointer was last.
    input.queuePointerPosition(screen);
    input.queueButtonDown(0);
    input.queueButtonUp(0);
    RunFrames(1);
    RunFrames(1);
}

// Takes steps + 2 frames: one for the press, one for each move and one for the release. With zero
// steps the loop is skipped, nothing is divided by zero, and the release comes where the press
// was.
void HeadlessRunner::dragAlong(glm::vec2 from, glm::vec2 to, std::int64_t steps) {
    engine::Input& input = engine_.input();
    input.queuePointerPosition(from);
    input.queueButtonDown(0);
    RunFrames(1);
    for (std::int64_t i = 1; i <= steps; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(steps);
        // From (0, 0) to (100, 0) in 4 steps the pointer visits x = 25, 50, 75 and 100. The last
        // step uses the target itself, so float rounding cannot shift the place of the release.
        input.queuePointerPosition(i == steps ? to : from + (to - from) * u);
        RunFrames(1);
    }
    // The release has a frame of its own: a move and a release latched together would not be
    // seen as a move while held.
    input.queueButtonUp(0);
    RunFrames(1);
}

// Plays one list of touches per frame. One finger also drives the mouse pointer, so that parts of
// the game that read only the pointer react to touch as well.
void HeadlessRunner::touchFrames(std::vector<std::vector<engine::Touch>> frames) {
    engine::Input& input = engine_.input();
    input.setTouchSupported(true);
    // The first touch of the first frame is the finger that moves the pointer, and -1 stands for
    // none. In a pinch the second finger therefore sends touches only, and the pointer does not
    // jump between the two.
    const int emulated = frames.empty() || frames.front().empty() ? -1 : frames.front().front().fingerId;
    for (std::vector<engine::Touch>& frame : frames) {
        for (const engine::Touch& t : frame) {
            if (t.fingerId != emulated) continue;
            input.queuePointerPosition(t.position);
            if (t.phase == engine::TouchPhase::Began) input.queueButtonDown(0);
            if (t.phase == engine::TouchPhase::Ended) input.queueButtonUp(0);
        }
        // The list is moved away here, so the pointer events above must be read from it first.
        input.queueTouches(std::move(frame));
        RunFrames(1);
    }
}

nlohmann::ordered_json HeadlessRunner::Dump(std::string_view tag) {
    collectLog();
    // The exchange hands the collected lines over and leaves the buffer empty, which is what
    // starts a new "since the last dump". sinceWait_ is left alone, so a dump does not hide a line
    // from a later wait-log.
    return app::SceneDump(engine_, tag, std::exchange(sinceDump_, {}));
}

// False ends the script. The error may stay empty, as when LoadSceneNow fails; Run then writes a
// general message from the command's kind.
bool HeadlessRunner::execute(const Command& c, std::string& error) {
    switch (c.kind) {
        case CommandKind::Load: {
            const auto slot = ResolveScene(engine_.registry(), c.text);
            if (!slot) {
                error = "load: no scene " + Echo(c.text) + " is registered";
                return false;
            }
            // The pieces are registered for the slot before it is loaded, so the load below finds
            // them. An empty string from the registration means success.
            if (!c.pieces.empty()) {
                if (std::string why = scenes::RegisterWithPieces(engine_.registry(), *slot, c.pieces); !why.empty()) {
                    error = "load: " + why;
                    return false;
                }
            }
            // Between frames is the end of a frame: the load takes place where the frame
            // loop would have made it.
            return engine_.LoadSceneNow(*slot);
        }
        case CommandKind::Position: {
            const int slot = engine_.activeSceneSlot();
            if (slot < 0) {
                error = "position: no scene is loaded";
                return false;
            }
            // The setup is dereferenced at once, so a position command must carry a text that
            // ParseFen accepts.
            const comforts::BoardSetup setup = *comforts::ParseFen(c.text).setup;
            const std::string why = scenes::RegisterWithPosition(engine_.registry(), slot, scenes::PiecesOfCells(setup.cells),
                                                                 std::string(ai::SideText(setup.toMove)));
            if (!why.empty()) {
                error = "position: the loaded scene is not a checkers game (" + why + ")";
                return false;
            }
            // Loads the slot that is already active, so the same scene starts again from the
            // position just registered.
            return engine_.LoadSceneNow(slot);
        }
        case CommandKind::Frames: RunFrames(c.count); return true;
        case CommandKind::Seconds: RunFrames(FramesFor(c.x)); return true;
        case CommandKind::Tap: tapAt({static_cast<float>(c.x), static_cast<float>(c.y)}); return true;
        case CommandKind::TapObject:
        case CommandKind::TapSquare: {
            const bool square = c.kind == CommandKind::TapSquare;
            // The square's two numbers serve directly as world x and z: square 3, 5 is aimed at
            // (3, 0.3, 5).
            const ScreenPoint p =
                square ? WorldPoint({static_cast<float>(c.count), kSquareHeight, static_cast<float>(c.row)})
                       : ObjectPoint(c.text);
            if (!p.point) {
                error = std::string(toString(c.kind)) + ": " + p.error;
                return false;
            }
            if (!square) {
                // Say so when something else would take the tap: the script then taps what a
                // finger would, not what it named.
                engine::GameObject* target = engine_.scene().Find(c.text);
                // A press at this point goes to top. A different widget there means the named one
                // is covered; none at all, or the named one while it is not interactable, means
                // the press has no effect. A widget that is no raycast target gets no warning of
                // the second kind. These are warnings only: the tap still follows.
                if (engine::Widget* widget = target ? target->GetComponent<engine::Widget>() : nullptr) {
                    const engine::Screen& screen = engine_.screen();
                    engine::Widget* top = engine_.ui().HitTest(engine_.scene(), *p.point, {screen.width, screen.height});
                    const std::string where = source_ + ":" + std::to_string(c.line) + ": warning: tap-object: " + Echo(c.text);
                    if (top && top != widget)
                        err_ << where << " is covered by " << Echo(top->gameObject().name()) << "\n";
                    else if (widget->raycastTarget && (top != widget || !widget->effectivelyInteractable()))
                        err_ << where << " takes no presses now\n";
                }
                const engine::Camera* camera = engine_.mainCamera();
                // The same question for an object in the world: a ray through the tapped pixel
                // shows whether something else is hit instead. Objects without a box collider are
                // not checked, and a ray that hits nothing gives no warning.
                if (target && camera && !target->GetComponent<engine::Widget>() &&
                    target->GetComponent<engine::BoxCollider>()) {
                    const auto hit = engine_.Raycast(camera->ScreenPointToRay(*p.point), camera->farClip);
                    if (hit && hit->object != target)
                        err_ << source_ << ":" << c.line << ": warning: tap-object: " << Echo(c.text)
                             << " is covered by " << Echo(hit->object->name()) << " at " << Pixels(*p.point) << "\n";
                }
            }
            tapAt(*p.point);
            return true;
        }
        // Press and release get a frame each, so the game sees the key held for one frame, unlike
        // a tap, whose press and release share one.
        case CommandKind::Key:
            engine_.input().queueKeyDown(c.text);
            RunFrames(1);
            engine_.input().queueKeyUp(c.text);
            RunFrames(1);
            return true;
        // Hold and Release are the two halves of Key. Commands between them run with the key still
        // down.
        case CommandKind::Hold: engine_.input().queueKeyDown(c.text); RunFrames(1); return true;
        case CommandKind::Release: engine_.input().queueKeyUp(c.text); RunFrames(1); return true;
        case CommandKind::SetInt:
        case CommandKind::SetFloat:
        case CommandKind::SetString: {
            // A script that sets a value goes on as if it were stored: a write that did not
            // happen must stop it.
            engine::SettingsStore& settings = engine_.settings();
            const engine::WriteResult written =
                c.kind == CommandKind::SetInt     ? settings.SetInt(c.key, static_cast<int>(c.count))
                : c.kind == CommandKind::SetFloat ? settings.SetFloat(c.key, static_cast<float>(c.x))
                                                  : settings.SetString(c.key, c.text);
            if (!written) error = std::string(toString(c.kind)) + ": " + Echo(c.key) + " was not stored: " + written.error;
            return static_cast<bool>(written);
        }
        case CommandKind::Seed: engine::Random::Seed(c.seed); return true;
        // The JSON is written without indentation, so each dump is one line, and endl flushes it
        // so that a program reading the output gets it at once.
        case CommandKind::Dump: out_ << Dump(c.text).dump() << std::endl; return true;
        case CommandKind::Screenshot:
            if (!options_.screenshot) {
                error = "screenshot: this run has no GL context, so nothing is drawn to take a picture of";
                return false;
            }
            return options_.screenshot(engine_, c.text, error);
        // Looks for the whole text, with no '*' as in wait-log. The lines are not used up, so one
        // line can satisfy several expect-log commands until a dump clears them.
        case CommandKind::ExpectLog: {
            collectLog();
            for (const engine::LogLine& line : sinceDump_)
                if (line.text == c.text) return true;
            error = "expect-log: no log line since the last dump is " + Echo(c.text) + " (" +
                    std::to_string(sinceDump_.size()) + " lines since then)";
            return false;
        }
        case CommandKind::ExpectText: {
            engine::GameObject* object = engine_.scene().Find(c.key);
            if (!object) {
                error = "expect-text: no active object named " + Echo(c.key);
                return false;
            }
            const std::optional<std::string> shown = ShownText(*object);
            if (!shown) {
                error = "expect-text: " + Echo(c.key) + " has no text label or button";
                return false;
            }
            if (*shown != c.text) {
                error = "expect-text: " + Echo(c.key) + " shows " + Echo(*shown) + ", not " + Echo(c.text);
                return false;
            }
            return true;
        }
        case CommandKind::ExpectWidget: return expectWidget(c, error);
        case CommandKind::ExpectScene: {
            const auto slot = ResolveScene(engine_.registry(), c.text);
            // A name that no registered scene has fails in the same way as the wrong scene, so a
            // misspelt name cannot pass.
            if (slot && *slot == engine_.activeSceneSlot()) return true;
            error = "expect-scene: the scene is " + Echo(engine_.activeSceneName()) + " (slot " +
                    std::to_string(engine_.activeSceneSlot()) + "), not " + Echo(c.text);
            return false;
        }
        case CommandKind::Quit: stopped_ = true; return true;
        case CommandKind::Drag:
            dragAlong({static_cast<float>(c.x), static_cast<float>(c.y)},
                      {static_cast<float>(c.x2), static_cast<float>(c.y2)}, c.count);
            return true;
        case CommandKind::Wheel:
            engine_.input().queueWheel({0.0f, static_cast<float>(c.x)});
            RunFrames(1);
            return true;
        case CommandKind::TouchTap: {
            const glm::vec2 p{static_cast<float>(c.x), static_cast<float>(c.y)};
            // A stroke that ends where it starts, with no steps between, is a tap.
            const engine::FingerStroke finger{0, p, p};
            touchFrames(engine::StrokeFrames({&finger, 1}, 0));
            RunFrames(1);  // the frame after the lift, as `tap` has one after its release
            return true;
        }
        case CommandKind::TouchDrag: {
            const engine::FingerStroke finger{0,
                                              {static_cast<float>(c.x), static_cast<float>(c.y)},
                                              {static_cast<float>(c.x2), static_cast<float>(c.y2)}};
            touchFrames(engine::StrokeFrames({&finger, 1}, static_cast<int>(c.count)));
            return true;
        }
        case CommandKind::Pinch: {
            const glm::vec2 centre{static_cast<float>(c.x), static_cast<float>(c.y)};
            // The last argument is 0 for both ends, so start and end differ only in the values
            // from and to.
            const auto start = engine::FingersAround(centre, static_cast<float>(c.from), 0.0f);
            const auto end = engine::FingersAround(centre, static_cast<float>(c.to), 0.0f);
            const engine::FingerStroke fingers[] = {{0, start[0], end[0]}, {1, start[1], end[1]}};
            touchFrames(engine::StrokeFrames(fingers, static_cast<int>(c.count)));
            return true;
        }
        case CommandKind::Type: {
            engine::GameObject* object = engine_.scene().Find(c.key);
            auto* field = object ? object->GetComponent<engine::InputField>() : nullptr;
            if (!field || !field->visible()) {
                error = "type: no shown text field named '" + c.key + "'";
                return false;
            }
            // As a keyboard would: the text replaces the field's, and the edit ends.
            field->setText(c.text);
            field->EndEdit();
            RunFrames(1);
            return true;
        }
        case CommandKind::WaitLog: {
            // A line that matches: the text itself, or its beginning when the text ends in '*'.
            const bool prefix = !c.text.empty() && c.text.back() == '*';
            // "ready*" waits for a line that begins with "ready". A lone "*" leaves an empty
            // beginning, which every line has, so the next line of the log will do.
            const std::string wanted = prefix ? c.text.substr(0, c.text.size() - 1) : c.text;
            auto seen = [&] {
                collectLog();
                for (std::size_t i = 0; i < sinceWait_.size(); ++i) {
                    const std::string& text = sinceWait_[i].text;
                    if (prefix ? text.rfind(wanted, 0) == 0 : text == wanted) {
                        // Removes the match and everything before it: a match at index 2 takes
                        // three lines away. The next wait-log therefore looks only at what came
                        // later, and two waits for the same text need two such lines.
                        sinceWait_.erase(sinceWait_.begin(), sinceWait_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                        return true;
                    }
                }
                return false;
            };
            // The log is looked at before the first frame, so a line that is already there ends
            // the wait without running one. A count of 3 means at most 3 frames and 4 looks; a
            // count of 0 only checks what has been logged so far.
            for (std::int64_t frame = 0; !seen(); ++frame) {
                if (frame >= c.count || stopped_) {
                    error = "wait-log: no log line '" + c.text + "' within " + std::to_string(c.count) + " frames";
                    return false;
                }
                RunFrames(1);
                // What is awaited comes from outside the frame loop (another program, the
                // network): leave it the machine for a moment between frames.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return true;
        }
        case CommandKind::WaitFile: {
            // Another program says it is ready by making the file (two games in one test).
            for (std::int64_t frame = 0;; ++frame) {
                std::error_code ignored;
                // This overload reports trouble through the error code instead of throwing, so a
                // path that cannot be examined counts as not there yet and is tried again after
                // the next frame.
                if (std::filesystem::exists(c.text, ignored)) return true;
                if (frame >= c.count || stopped_) {
                    error = "wait-file: no file '" + c.text + "' within " + std::to_string(c.count) + " frames";
                    return false;
                }
                RunFrames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        case CommandKind::Twist:
            touchFrames(engine::TwistFrames({static_cast<float>(c.x), static_cast<float>(c.y)},
                                            static_cast<float>(c.distance), static_cast<float>(c.from),
                                            static_cast<float>(c.to), static_cast<int>(c.count)));
            return true;
    }
    // The cases above all return, so this is reached only for a kind that has no case.
    return true;
}

// Tests one property of a widget. "shown" is answered first because it also makes sense for a
// hidden or absent widget; the other properties need a visible one. The search includes inactive
// objects, so that a message can tell a hidden widget from a name the scene does not have.
bool HeadlessRunner::expectWidget(const Command& c, std::string& error) {
    const std::string what = "expect-widget: " + Echo(c.text) + " ";
    engine::GameObject* object = engine_.scene().FindIncludingInactive(c.text);
    engine::Widget* widget = object ? object->GetComponent<engine::Widget>() : nullptr;
    if (c.key == "shown") {
        // An absent widget counts as not shown, so expecting "false" succeeds for it. Expected
        // words other than "true" are treated as "false".
        const bool shown = widget && widget->visible();
        if (shown == (c.expected == "true")) return true;
        error = what + (widget ? (shown ? "is shown" : "is hidden") : "is no widget of the scene");
        return false;
    }
    if (!widget || !widget->visible()) {
        error = what + (widget ? "is hidden" : "is no widget of the scene");
        return false;
    }
    const nlohmann::ordered_json entry = app::WidgetEntry(engine_, *widget);
    if (c.key == "pressable") {
        const bool pressable = entry["pressable"].get<bool>();
        if (pressable == (c.expected == "true")) return true;
        error = what + (pressable ? "takes presses" : "takes no presses");
        return false;
    }
    // Keys other than "text" are looked up as "value".
    const char* property = c.key == "text" ? "text" : "value";
    if (!entry.contains(property)) {
        error = what + "is a " + entry["kind"].get<std::string>() + ", which has no value";
        return false;
    }
    const nlohmann::ordered_json& actual = entry[property];
    bool same = false;
    // The type of the actual value decides how the expected text is read. A boolean is compared by
    // its word, so "1" does not match true.
    if (actual.is_boolean()) {
        same = (actual.get<bool>() ? "true" : "false") == c.expected;
    } else if (actual.is_number()) {
        double expected = 0.0;
        const auto [end, ec] = std::from_chars(c.expected.data(), c.expected.data() + c.expected.size(), expected);
        // The whole expected text must be a number, and a difference of up to 0.001 is allowed,
        // because a float does not hold most decimals exactly: 0.7 kept as a float reads back as
        // about 0.69999999. So "0.7" matches it, while "0.702" does not.
        same = ec == std::errc() && end == c.expected.data() + c.expected.size() &&
               std::fabs(actual.get<double>() - expected) <= 1e-3;
    } else {
        same = actual.get<std::string>() == c.expected;
    }
    if (same) return true;
    error = what + property + " is " + actual.dump() + ", not " + engine::Quoted(c.expected);
    return false;
}

// Gives 0 when the commands are done or the run was stopped early, since a quit is not a failure.
// After a failed command the rest of the script is not run.
int HeadlessRunner::Run(const Script& script) {
    // Kept for the warnings that execute writes, which name the script and line as the errors here
    // do.
    source_ = script.source;
    for (const Command& c : script.commands) {
        if (stopped_) break;
        std::string error;
        if (!execute(c, error)) {
            if (error.empty()) error = std::string(toString(c.kind)) + " failed";
            err_ << script.source << ":" << c.line << ": " << error << "\n";
            return 1;
        }
        collectLog();
    }
    return 0;
}

}  // namespace c3d::headless
