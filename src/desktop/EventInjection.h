#pragma once
// Synthetic window events for tests and scripted runs. They are pushed into SDL's own event
// queue, so they take the same road as a person's input (DesktopSession::PumpEvents, or
// DrainInto without a window). Coordinates are window units from the top-left, as SDL's.
#include <cstdint>
#include <string>

namespace engine {
class Input;
}

namespace c3d::desktop {

class InputMapper;

enum class FingerPhase { Down, Motion, Up };

class EventInjector {
public:
    EventInjector();  // keeps SDL's event queue alive for its lifetime
    ~EventInjector();
    EventInjector(const EventInjector&) = delete;
    EventInjector& operator=(const EventInjector&) = delete;

    void MouseMove(unsigned windowId, int x, int y);
    // button in the engine's numbering: 0 left, 1 right, 2 middle
    void MouseButton(unsigned windowId, int button, bool down, int x, int y);
    // keyName as SDL names keys ("Escape", "A", "Left Shift")
    void Key(const std::string& keyName, bool down, bool repeat = false);
    // x, y normalized 0..1 from the top-left, as touch screens report
    void Finger(std::int64_t fingerId, FingerPhase phase, float x, float y);
    // Hands every queued event to the mapper (no window needed), then ends the frame's events.
    void DrainInto(InputMapper& mapper, engine::Input& input, bool keysToEngine = true);
};

}  // namespace c3d::desktop
