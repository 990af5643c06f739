/*
 * Builds SDL events by hand and pushes them into SDL's queue. Nothing reaches the engine at the
 * time of the call: events wait in order until a session's event loop or DrainInto reads them. The
 * injector holds one reference on SDL's event subsystem, so it should live until its events have
 * been read.
 */
#include "desktop/EventInjection.h"

#include <SDL.h>

#include "desktop/InputMapper.h"

namespace c3d::desktop {

EventInjector::EventInjector() { SDL_InitSubSystem(SDL_INIT_EVENTS); }
EventInjector::~EventInjector() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

void EventInjector::MouseMove(unsigned windowId, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void EventInjector::MouseButton(unsigned windowId, int button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId;
    // SDL numbers the middle button 2 and the right one 3, the reverse of the engine's order. Any
    // number other than 1 or 2 becomes the left button.
    e.button.button = static_cast<Uint8>(button == 1 ? SDL_BUTTON_RIGHT : button == 2 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void EventInjector::Key(const std::string& keyName, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = SDL_GetKeyFromName(keyName.c_str());
    // Derived from the key code, so the two agree under the current keyboard layout. A name SDL
    // does not know gives the unknown key, and the event is still pushed.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    SDL_PushEvent(&e);
}

void EventInjector::Finger(std::int64_t fingerId, FingerPhase phase, float x, float y) {
    SDL_Event e{};
    e.type = phase == FingerPhase::Down ? SDL_FINGERDOWN : phase == FingerPhase::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

void EventInjector::DrainInto(InputMapper& mapper, engine::Input& input, bool keysToEngine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) mapper.Handle(e, input, keysToEngine);
    mapper.EndEvents(input);
}

}  // namespace c3d::desktop
