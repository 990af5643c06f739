// What the shell adds to every checkers play scene (see ShellScenes.h).
#include "board/Board.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "modes/PlayControls.h"
#include "scenes/PlayScene.h"
#include "scenes/SceneSlots.h"
#include "scenes/ShellSceneParts.h"
#include "scenes/ShellScenes.h"
#include "shell/AdManager.h"
#include "shell/Exit.h"
#include "shell/States.h"
#include "shell/StoreKeys.h"

namespace c3d::scenes {

using namespace shellparts;

void AddShellToPlayScene(engine::Scene& scene, PlayScene& play) {
    // Restart from the panel is the game's own Restart (a new game started by the side that
    // started this one), confirmed already by the panel.
    std::function<void()> restart;
    if (PlayControls* controls = play.controls) restart = [controls] { controls->Restart(); };
    shell::Exit& exit = ExitPanel(scene, ExitKind::Play, nullptr, std::move(restart));
    // Top left, under Black's score box, where a back button is looked for; the board's frame
    // keeps clear of it (the bottom corner beside Restart and Resign would cover the frame).
    const engine::UiRect menu{0.012f, 0.175f, 0.10f, 0.06f};
    MenuButton(scene, "OpenGameMenu", menu, "Menu", [&exit] { exit.ExitPanel(); }, nullptr);

    engine::Engine& engine = scene.engine();
    if (play.board && play.board->source)
        play.board->source->volume = engine.settings().GetFloat(shell::keys::kVolume, 1.0f);
    if (!play.board) return;
    play.board->onFirstFrame.push_back([&engine] {
        if (shell::AdManager* ads = shell::AdManager::Instance) ads->HideBanner();
        // The trials play on and on by themselves: they are not games a person played.
        if (engine.activeSceneName() != kTrialsName) shell::States::RecordGamePlayed(engine.settings());
    });
    play.board->onVictoryDeclared.push_back([&engine] {
        if (engine.activeSceneName() == kTrialsName) return;
        if (shell::AdManager* ads = shell::AdManager::Instance) ads->ShowAfterGame();
    });
}

}  // namespace c3d::scenes
