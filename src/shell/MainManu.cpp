/*
 * Turns menu requests into scene loads by slot number, all of which end in Load(). Most go there
 * directly, while Local() and AI() start a coroutine that waits first. CLG() and Restart() check
 * their slot before asking for it.
 */
#include "shell/MainManu.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "scenes/SceneSlots.h"

namespace c3d::shell {

namespace slots = c3d::scenes;

void MainManu::Load(int slot) { engine().LoadScene(slot); }

bool MainManu::Available(int slot) const { return engine().registry().Get(slot) != nullptr; }

engine::Coroutine MainManu::PlayAfterPause(int slot) {
    engine::Log::Info(kPlayLogLine);
    co_await engine::waitSeconds(kPlayDelaySeconds);
    Load(slot);
}

void MainManu::MainScence() { Load(slots::kMainMenu); }
void MainManu::Local() { StartCoroutine(PlayAfterPause(slots::kLocal)); }
void MainManu::AI() { StartCoroutine(PlayAfterPause(slots::kAI)); }

void MainManu::CLG(int number) {
    // Both ends are valid levels; 0 or kLevelCount + 1 returns before levelSlot() sees it.
    if (number < 1 || number > slots::kLevelCount) return;
    Load(slots::levelSlot(number));
}

void MainManu::Restart() {
    const int slot = engine().activeSceneSlot();
    // The sign is tested first, so a negative slot never reaches the registry lookup.
    if (slot < 0 || !engine().registry().Get(slot)) {
        engine::Log::Error("cannot restart: the current scene came from no registered slot");
        return;
    }
    Load(slot);
}

void MainManu::Trials() { Load(slots::kTrials); }
void MainManu::Online() { Load(slots::kOnline); }
void MainManu::DragBoard() { Load(slots::kDragBoard); }
void MainManu::FourInARow() { Load(slots::kFourInARow); }
void MainManu::Settings() { Load(slots::kSettings); }
void MainManu::Statistics() { Load(slots::kStatistics); }

}  // namespace c3d::shell
