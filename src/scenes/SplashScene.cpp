// The scene "Splash": the game's title over the board; the main menu after SceneLoader's wait,
// or at once on a tap or a key.
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "scenes/ShellSceneParts.h"
#include "scenes/ShellScenes.h"
#include "shell/SceneLoader.h"

namespace c3d::scenes {

using namespace shellparts;

void BuildSplashScene(engine::Scene& scene) {
    Backdrop(scene, BackdropView::Splash);
    Caption(scene, "SplashTitle", {0.0f, 0.08f, 1.0f, 0.14f}, "Checkers 3D", nullptr, 4.0f, engine::TextAlign::Center,
            {0.98f, 0.84f, 0.55f, 1.0f});
    Caption(scene, "SplashSubtitle", {0.0f, 0.22f, 1.0f, 0.06f}, "Three-dimensional checkers", nullptr, 1.4f,
            engine::TextAlign::Center);
    Caption(scene, "SplashHint", {0.0f, 0.92f, 1.0f, 0.05f}, "Tap or press a key to start", nullptr, 1.0f,
            engine::TextAlign::Center, {0.8f, 0.8f, 0.85f, 1.0f});
    scene.CreateObject("SceneLoader").AddComponent<shell::SceneLoader>();
    ExitPanel(scene, ExitKind::Screen);
}

}  // namespace c3d::scenes
