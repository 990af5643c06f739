/*
 * Shows the stored play and win counts and changes them on request. The member Gameplayed is a
 * copy read in start(), which GamePlayState() counts up and stores.
 */
#include "shell/States.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "shell/StoreKeys.h"

namespace c3d::shell {

void States::start() {
    engine::SettingsStore& store = engine().settings();
    if (TotalgameWin) TotalgameWin->text = std::to_string(store.GetInt(keys::kGamesWon, 0));
    Gameplayed = store.GetInt(keys::kGamesPlayed, 0);
    if (toatalGameplayed) toatalGameplayed->text = std::to_string(Gameplayed);
}

void States::GamePlayState() {
    ++Gameplayed;
    engine().settings().SetInt(keys::kGamesPlayed, Gameplayed);
}

void States::ResetState() {
    // The copy is cleared with the store, so the next GamePlayState() stores 1.
    Gameplayed = 0;
    if (toatalGameplayed) toatalGameplayed->text = "0";
    if (TotalgameWin) TotalgameWin->text = "0";
    engine::SettingsStore& store = engine().settings();
    store.SetInt(keys::kGamesWon, 0);
    store.SetInt(keys::kGamesPlayed, 0);
}

void States::RecordGamePlayed(engine::SettingsStore& store) {
    // Works on the stored count without a States object; an absent count becomes 1.
    store.SetInt(keys::kGamesPlayed, store.GetInt(keys::kGamesPlayed, 0) + 1);
}

void nonEmptyText::TextFill() {
    // Only empty labels change, so a count already written stays.
    for (engine::Text* label : {GamePlayedText, gameWinTet})
        if (label && label->text.empty()) label->text = "0";
}

}  // namespace c3d::shell
