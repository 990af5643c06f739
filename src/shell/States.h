#pragma once
// The statistics page: games played and games won against the computer, from the settings
// store ("Gameplayed", "wonCount"). ResetState sets both to 0 and leaves the unlocked levels
// ("levelReached") alone.
#include "engine/Component.h"

namespace engine {
class SettingsStore;
class Text;
}  // namespace engine

namespace c3d::shell {

class States final : public engine::Component {
public:
    engine::Text* toatalGameplayed = nullptr;  // set in the scene
    engine::Text* TotalgameWin = nullptr;      // set in the scene
    int Gameplayed = 0;
    int GameWin = 0;  // not read

    void GamePlayState();  // Gameplayed + 1, stored (the label is not refreshed)
    void ResetState();     // both counts 0, both labels "0"

    // Ours: counts one game played straight in the store (the play scenes call it when a game
    // starts, whether from the menu, a restart or "play again").
    static void RecordGamePlayed(engine::SettingsStore& store);

protected:
    void start() override;
};

// Fills the statistics labels that are still empty with "0". The statistics page calls it
// every frame, after States has written them.
class nonEmptyText final : public engine::Component {
public:
    engine::Text* GamePlayedText = nullptr;  // set in the scene
    engine::Text* gameWinTet = nullptr;      // set in the scene

    void TextFill();

protected:
    void lateUpdate() override { TextFill(); }
};

}  // namespace c3d::shell
