/*
 * Adds three controllers to the engine's scene, each on an object of its own and only where the
 * search finds none, so a repeated call adds no second copy.
 */
#include "shell/AppShell.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "shell/AdManager.h"
#include "shell/BackKey.h"
#include "shell/Saveinfo.h"

namespace c3d::shell {

void InstallAppShell(engine::Engine& engine, const AppShellOptions& options) {
    engine::Scene& scene = engine.scene();
    if (!scene.FindObjectOfType<Saveinfo>(true)) {
        engine::GameObject& object = scene.CreateObject("Saveinfo");
        object.AddComponent<Saveinfo>();
        scene.DontDestroyOnLoad(object);
    }
    if (!scene.FindObjectOfType<BackKey>(true)) {
        engine::GameObject& object = scene.CreateObject("BackKey");
        object.AddComponent<BackKey>();
        scene.DontDestroyOnLoad(object);
    }
    // The adverts option takes effect only when the controller is created here; one found already
    // keeps its own setting.
    if (!scene.FindObjectOfType<AdManager>(true)) {
        engine::GameObject& object = scene.CreateObject("AdManager");
        object.AddComponent<AdManager>().allowed = options.adverts;
    }
}

}  // namespace c3d::shell
