#include "scenes/PortraitLayout.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "scenes/PlayComforts.h"

namespace c3d::scenes {

namespace {

engine::Widget* WidgetNamed(engine::Scene& scene, const std::string& name) {
    for (engine::Widget* w : scene.FindObjectsOfType<engine::Widget>(true))
        if (w->gameObject().name() == name) return w;
    return nullptr;
}

void Place(engine::Scene& scene, const char* name, engine::UiRect rect, bool withChildren = false) {
    engine::Widget* w = WidgetNamed(scene, name);
    if (!w) return;
    if (withChildren) engine::SetPortraitRectWithChildren(*w, rect);
    else w->portraitRect = rect;
}

// Buttons at least 0.055 of the height: 46 CSS px on a 390x844 phone.
constexpr float kButtonH = 0.055f;
constexpr float kBelowBoard = 0.675f;  // the board ends above this on tall screens
constexpr float kRow2 = kBelowBoard + kButtonH + 0.012f;

}  // namespace

void SetPlayPortraitLayout(engine::Scene& scene) {
    // The top strip: Black's box, the wins, Menu; then the turn, the computer's or the online
    // game's word, Reset view. Black's and White's boxes mirror each other in height (the game
    // for two swaps them when Black plays).
    constexpr float kBoxY = 0.005f, kBoxH = 0.095f;
    Place(scene, "BlackHud", {0.01f, kBoxY, 0.48f, kBoxH}, true);
    // Under the box's title: the name, then the captures.
    Place(scene, "BlackName", {0.02f, 0.041f, 0.46f, 0.026f});
    Place(scene, "BlackScoreCaption", {0.02f, 0.069f, 0.25f, 0.026f});
    Place(scene, "BlackScore", {0.28f, 0.069f, 0.2f, 0.026f});
    Place(scene, "WinsHud", {0.50f, kBoxY, 0.245f, kBoxH}, true);
    Place(scene, "WinCount", {0.51f, 0.069f, 0.225f, 0.026f});  // under its title's two lines
    Place(scene, "OpenGameMenu", {0.755f, kBoxY, 0.235f, kButtonH});
    constexpr float kRowY = 0.105f;
    Place(scene, "TurnPanel", {0.01f, kRowY, 0.38f, kButtonH}, true);
    Place(scene, "thinking", {0.40f, kRowY, 0.30f, kButtonH});
    Place(scene, "OnlineStatus", {0.40f, kRowY, 0.30f, kButtonH});
    Place(scene, "ResetView", {0.71f, kRowY, 0.28f, kButtonH});

    // Between that and the board: the moves panel (two columns of rows, then the captures and
    // the last save's word) ...
    constexpr engine::UiRect list{0.01f, 0.165f, 0.98f, 0.22f};
    Place(scene, "MoveList", list);
    constexpr float rowH = 0.024f;
    constexpr int perColumn = (kMoveListRows + 1) / 2;
    for (int r = 0; r < kMoveListRows; ++r) {
        const float col = static_cast<float>(r / perColumn);
        const float y = list.y + 0.032f + rowH * static_cast<float>(r % perColumn);
        Place(scene, ("MoveListRow" + std::to_string(r)).c_str(), {list.x + 0.01f + 0.49f * col, y, 0.47f, rowH});
    }
    Place(scene, "MoveListCaptured", {list.x + 0.5f, list.y + 0.032f + rowH * (perColumn - 1), 0.47f, rowH});
    Place(scene, "MoveListStatus", {list.x + 0.01f, list.y + 0.032f + rowH * perColumn, 0.96f, 0.02f});
    // ... or the trials' controls and their line (the trials have no moves panel).
    Place(scene, "WhiteDepth", {0.01f, 0.17f, 0.48f, 0.05f});
    Place(scene, "BlackDepth", {0.51f, 0.17f, 0.48f, 0.05f});
    Place(scene, "RestartScene", {0.01f, 0.235f, 0.235f, kButtonH});
    Place(scene, "StartStopMove", {0.255f, 0.235f, 0.235f, kButtonH});
    Place(scene, "TrialsSpeed", {0.51f, 0.235f, 0.48f, 0.05f});
    Place(scene, "TrialsStatus", {0.01f, 0.30f, 0.98f, 0.05f});

    // Below the board: the game's buttons in one row, Restart and Resign, White's box.
    const char* row[] = {"Undo", "Redo", "Hint", "Moves", "SavePdn"};
    for (int i = 0; i < 5; ++i)
        Place(scene, row[i], {0.01f + 0.198f * static_cast<float>(i), kBelowBoard, 0.188f, kButtonH});
    Place(scene, "Restart", {0.01f, kRow2, 0.48f, kButtonH});
    Place(scene, "Resign", {0.51f, kRow2, 0.48f, kButtonH});
    constexpr float kWhiteY = 1.0f - kBoxY - kBoxH;  // Black's box mirrored
    constexpr float dy = kWhiteY - kBoxY;
    Place(scene, "WhiteHud", {0.01f, kWhiteY, 0.48f, kBoxH}, true);
    Place(scene, "WhiteName", {0.02f, 0.041f + dy, 0.46f, 0.026f});
    Place(scene, "WhiteScoreCaption", {0.02f, 0.069f + dy, 0.25f, 0.026f});
    Place(scene, "WhiteScore", {0.28f, 0.069f + dy, 0.2f, 0.026f});
    // A level's goal between Restart and White's box, its clock beside White's box.
    Place(scene, "LevelGoal", {0.01f, kRow2 + kButtonH + 0.008f, 0.98f, kWhiteY - kRow2 - kButtonH - 0.016f}, true);
    Place(scene, "LevelClock", {0.51f, kWhiteY, 0.48f, kBoxH}, true);

    // The end panel over the board, nearly the screen's width; Play again and Next level.
    Place(scene, "WinPanel", {0.03f, 0.30f, 0.94f, 0.45f}, true);
    Place(scene, "PlayAgain", {kPortraitAgainAloneX, 0.68f, 0.40f, kButtonH});
    Place(scene, "NextLevel", {0.52f, 0.68f, 0.40f, kButtonH});
}

void SetMainMenuPortraitLayout(engine::Scene& scene) {
    // The sound corner as a strip along the top, the title under it.
    Place(scene, "SoundCard", {0.02f, 0.008f, 0.96f, 0.075f});
    Place(scene, "Slider", {0.05f, 0.018f, 0.55f, kButtonH});
    Place(scene, "Mute", {0.64f, 0.018f, 0.31f, kButtonH});
    Place(scene, "Title", {0.05f, 0.09f, 0.90f, 0.07f});
    // (The spinning pieces: kPortraitSpinningMan/Queen, between the title and the card.)
    // The home card: the switch, the modes, settings and statistics, the links and Exit.
    constexpr float kX = 0.05f, kW = 0.90f, kStep = kButtonH + 0.009f;
    constexpr float kCardY = 0.255f;
    Place(scene, "ModeSwitch", {kX, kCardY + 0.012f, kW, kButtonH});
    float y = kCardY + 0.012f + kStep;
    const float first = y;
    for (const char* name : {"PlayComputer", "PlayTwo", "PlayOnline", "PlayDragBoard", "PlayFourInARow"}) {
        Place(scene, name, {kX, y, kW, kButtonH});
        y += kStep;
    }
    Place(scene, "PlayLevels", {kX, first, kW, kButtonH});
    Place(scene, "PlayTrials", {kX, first + kStep, kW, kButtonH});
    Place(scene, "ChallengesHint", {kX, first + 2.0f * kStep, kW, 0.07f});
    const float half = (kW - 0.02f) * 0.5f;
    Place(scene, "OpenSettings", {kX, y, half, kButtonH});
    Place(scene, "OpenStatistics", {kX + half + 0.02f, y, half, kButtonH});
    y += kStep;
    const float third = (kW - 0.04f) / 3.0f;
    Place(scene, "LinkRate", {kX, y, third, kButtonH});
    Place(scene, "LinkPage", {kX + third + 0.02f, y, third, kButtonH});
    Place(scene, "OpenExit", {kX + 2.0f * (third + 0.02f), y, third, kButtonH});
    y += kButtonH + 0.012f;
    Place(scene, "HomeCard", {0.02f, kCardY, 0.96f, y - kCardY});
    // A saved game's card under it, above the advert banner's strip (from 0.91 down).
    const float cy = y + 0.008f;
    Place(scene, "ContinueCard", {0.02f, cy, 0.96f, 0.12f});
    Place(scene, "ContinueWhat", {0.05f, cy + 0.035f, 0.45f, 0.035f});
    Place(scene, "ContinueWhere", {0.05f, cy + 0.072f, 0.45f, 0.035f});
    Place(scene, "Continue", {0.52f, cy + 0.045f, 0.43f, kButtonH});
    // The panels before a game: the same card, the screen's width.
    Place(scene, "ComputerPanelCard", {0.03f, kCardY, 0.94f, 0.52f}, true);
    Place(scene, "TwoPanelCard", {0.03f, kCardY, 0.94f, 0.52f}, true);
}

void PlayPortraitLayout::start() { SetPlayPortraitLayout(gameObject().scene()); }

}  // namespace c3d::scenes
