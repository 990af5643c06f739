#pragma once
// The desktop front end: an SDL2 window with an OpenGL 3.3 renderer, ImGui widgets and SDL audio
// that draws the engine's scene, feeds it input and plays its sounds. Only apps link it.
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace engine {
class Engine;
}

namespace c3d::desktop {

struct DesktopOptions {
    int width = 1280;
    int height = 720;
    std::optional<glm::ivec2> position;  // top-left on the desktop; unset: centred
    bool fullscreen = false;
    // At the end of the run, the window's size and position go to the settings store
    // (WindowPlacement.h), unless it ended fullscreen.
    bool rememberPlacement = false;
    bool vsync = true;
    // Run this many frames, then stop (screenshots, tests). Unset: run until the window closes
    // or the game quits.
    std::optional<int> frames;
    // Written (PNG, window size) from the last frame drawn, when not empty.
    std::string screenshotPath;
    // Fixed frame time in seconds instead of the measured one (repeatable screenshots).
    std::optional<float> fixedFrameTime;
};

// Runs the game in a window until it ends. The engine must have its scene loaded (or a load
// pending). Returns the process exit code: 0 on a normal end; 1 with one line on stderr when no
// display or GL context can be had (never a crash), or when the screenshot asked for cannot be
// written.
int RunDesktop(engine::Engine& engine, const DesktopOptions& options);

// True when a window could be opened here (a display or the offscreen video driver).
[[nodiscard]] bool DisplayAvailable();

// Draws the engine's current scene once into a hidden window of the given size and writes it
// as a PNG, without advancing the game (no frame is run). engine.screen() is the picture's
// size while drawing and is restored afterwards. Returns false with a log line when no GL
// context can be had or the file cannot be written.
bool RenderScreenshot(engine::Engine& engine, const std::string& path, int width, int height);

}  // namespace c3d::desktop
