#pragma once
// The online scene's screen and flow around the Part-shaped components: which panel shows (the
// online menu, or the board with its status line), what the one status line and the one notice
// line say, what the buttons do, and how a match ends on both devices.
//
//   - leaving: the host ends the match (MyMatchmaking::DestroyMatch, "Koniec meczu"), the
//     client leaves it (ClientDrop, "Klient drop"); the other device is told by the session
//     and does the same, so both see the match end;
//   - a lost connection: the client is back at the menu at once, with one line saying so and a
//     "Resume" button for the host's grace period; the host keeps the board for that time with
//     a countdown in its status line, and ends the match when nobody came back;
//   - once a match's networking is down (and its last answers from the service are in), the
//     scene is loaded again: a fresh board, the menu, the notice saying what happened.
// The device that joins sees the board from Black's side.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "net/Session.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace c3d {
class Board;
}

namespace c3d::online {

class MyMatchmaking;
class MyNetworkManager;
class OverrrideListen;

class OnlineGame final : public engine::Component {
public:
    // What the next load of this scene shows in its notice line (what ended the last match).
    static inline std::string s_notice;

    // --- set in the scene ---------------------------------------------------------------------
    MyNetworkManager* manager = nullptr;
    MyMatchmaking* matchmaking = nullptr;
    OverrrideListen* discovery = nullptr;
    Board* board = nullptr;
    engine::GameObject* menu = nullptr;          // the online menu: shown while not in a match
    engine::GameObject* hud = nullptr;           // the board's status line and Leave
    engine::Text* status = nullptr;              // in the HUD
    engine::Text* notice = nullptr;              // in the menu
    engine::Button* randomButton = nullptr;
    engine::Button* friendButton = nullptr;
    engine::Button* lanHostButton = nullptr;
    engine::Button* lanJoinButton = nullptr;
    engine::Button* resumeButton = nullptr;
    engine::GameObject* camera = nullptr;
    std::function<void()> backToMenu;            // the main menu's load
    double graceSeconds = 30.0;                  // the host's: how long a lost player's seat waits
    double resumeRefreshSeconds = 5.0;

    // The buttons.
    void RandomGame();
    void FriendGame();
    void HostOnThisNetwork();
    void JoinOnThisNetwork();  // a second press stops looking
    void Resume();
    void Leave();
    void Back();

    [[nodiscard]] bool inMatch() const;
    [[nodiscard]] const std::string& statusText() const;

protected:
    void start() override;
    void update() override;

private:
    void Notice(std::string text);
    void RefreshMenu();
    void RefreshStatus();
    void FaceOwnSide();
    std::optional<std::int64_t> ResumeSecondsLeft() const;

    bool wasActive_ = false;
    bool facedSide_ = false;
    bool opponentHere_ = false;
    std::optional<std::chrono::steady_clock::time_point> opponentLostAt_;
    double nextResumeSave_ = 0.0;
    std::string statusCache_;
    bool serviceConfigured_ = false;
};

}  // namespace c3d::online
