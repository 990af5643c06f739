/*
 * Drives the online screen by polling. Callbacks subscribed in start record whether the opponent
 * is present and why a match ended; update turns that state into menu, status line and camera
 * view, and reloads the scene once a match is over. The static s_notice carries the reason across
 * that reload to the next start. The buttons hand their work to the manager, matchmaking or
 * discovery and leave the return to the menu to update.
 */
#include "online/OnlineGame.h"

#include <cmath>

#include "board/Board.h"
#include "board/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "online/MyMatchmaking.h"
#include "online/MyNetworkManager.h"
#include "online/OverrrideListen.h"
#include "online/ResumeInfo.h"

namespace c3d::online {

namespace {

constexpr glm::vec3 kBoardCentre{3.5f, 0.0f, 3.5f};

// Calls SetActive only on a real change, because the refreshes run each frame. A null object is
// ignored.
void Show(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void Label(engine::Button* button, const std::string& text, bool interactable) {
    if (!button) return;
    button->label = text;
    button->interactable = interactable;
}

}  // namespace

void OnlineGame::start() {
    serviceConfigured_ = manager && net::NormaliseServiceAddress(manager->matchmakerAddress).has_value();
    Notice(s_notice);
    // Shown once and then emptied, so an old reason is not repeated and update can tell whether
    // the next match left one.
    s_notice.clear();
    if (!manager) return;

    manager->onServerConnect.push_back([this](net::ConnectionId, bool resumed) {
        opponentHere_ = true;
        opponentLostAt_.reset();
        if (discovery) discovery->StopBroadcast();  // the game is full now
        engine::Log::Info(resumed ? "Black came back" : "Black joined");
    });
    manager->onServerDisconnect.push_back([this](net::ConnectionId, net::DisconnectReason reason) {
        opponentHere_ = false;
        // A lost player may return, so only the time is noted and the match stays up. Other
        // reasons end it at once.
        if (reason == net::DisconnectReason::Lost) {
            opponentLostAt_ = std::chrono::steady_clock::now();
            engine::Log::Warning("Connection lost: waiting for Black to come back");
            return;
        }
        s_notice = "Black left the game";
        if (matchmaking) matchmaking->DestroyMatch();
    });
    // The wait is over without a return: the countdown is dropped and the match ended.
    manager->onSeatExpired.push_back([this](net::ConnectionId) {
        opponentLostAt_.reset();
        s_notice = "Connection lost: Black did not come back";
        if (matchmaking) matchmaking->DestroyMatch();
    });
    manager->onClientDisconnected.push_back([this](net::DisconnectReason reason, const std::string& detail) {
        engine::SettingsStore& settings = engine().settings();
        switch (reason) {
            case net::DisconnectReason::ServerStopped:
            case net::DisconnectReason::Left:
                s_notice = "The host ended the game";
                ResumeInfo::Clear(settings);
                if (matchmaking) matchmaking->ClientDrop();
                break;
            case net::DisconnectReason::Lost:
                s_notice = "Connection to the host lost";
                if (auto info = ResumeInfo::Load(settings)) {
                    // Restarts the resume window at the moment of the loss. The periodic save may
                    // already be about resumeRefreshSeconds old, which would shorten the offer by
                    // that much.
                    info->aliveAt = ResumeInfo::Now();
                    info->Save(settings);
                }
                break;
            case net::DisconnectReason::Rejected:
                s_notice = "The host refused: " + detail;
                ResumeInfo::Clear(settings);
                break;
            // The saved seat is kept here, unlike after a refusal, so Resume can be tried again
            // while time is left.
            case net::DisconnectReason::ConnectFailed:
                s_notice = "Could not reach the host";
                break;
        }
        engine::Log::Info(s_notice);
    });
}

bool OnlineGame::inMatch() const { return manager && manager->isNetworkActive(); }

const std::string& OnlineGame::statusText() const { return statusCache_; }

void OnlineGame::Notice(std::string text) {
    if (notice) notice->text = std::move(text);
}

void OnlineGame::update() {
    if (!manager) return;
    const bool active = manager->isNetworkActive();
    // Remembers that a match ran, which tells one that has ended from a menu where none has begun.
    if (active) wasActive_ = true;
    // The match's networking is down and the service has answered its last request: a fresh
    // board and the menu, with the notice saying what happened.
    if (wasActive_ && !active && !(matchmaking && matchmaking->busy())) {
        // Cleared before the load so that it is requested once per match.
        wasActive_ = false;
        if (s_notice.empty()) s_notice = "The game has ended";
        engine().LoadScene(engine().activeSceneSlot());
        return;
    }
    net::Session* session = manager->session();
    const bool joined = active && session && !session->isServer() && session->clientConnected();
    // nextResumeSave_ starts at 0, so the seat is saved as soon as the host has welcomed us. With
    // a 5 s refresh, a save at 12.0 is followed by one at 17.0.
    if (joined && engine().time().time >= nextResumeSave_) {
        nextResumeSave_ = engine().time().time + resumeRefreshSeconds;
        ResumeInfo{manager->networkAddress, manager->networkPort, session->resumeToken(), ResumeInfo::Now()}.Save(
            engine().settings());
    }
    if ((joined || manager->isHosting()) && !facedSide_) FaceOwnSide();
    if (matchmaking) {
        if (const std::string failure = matchmaking->TakeFailure(); !failure.empty()) Notice(failure);
    }
    RefreshMenu();
    RefreshStatus();
}

std::optional<std::int64_t> OnlineGame::ResumeSecondsLeft() const {
    const auto info = ResumeInfo::Load(engine().settings());
    if (!info) return std::nullopt;
    // Whole seconds since the last save count against the grace period: saved at 1000 with 30 s of
    // grace, 1012 leaves 18, and from 1030 on there is nothing to resume.
    const std::int64_t left = info->aliveAt + static_cast<std::int64_t>(graceSeconds) - ResumeInfo::Now();
    if (left <= 0) return std::nullopt;
    return left;
}

void OnlineGame::RefreshMenu() {
    const bool playing = inMatch();
    Show(menu, !playing);
    Show(hud, playing);
    // The buttons belong to the hidden menu, so their labels can wait until it shows again.
    if (playing) return;
    const bool busy = matchmaking && matchmaking->busy();
    const bool looking = discovery && discovery->isClient();
    Label(randomButton, serviceConfigured_ ? "Random game" : "Random game (no service configured)",
          serviceConfigured_ && !busy && !looking);
    Label(friendButton, serviceConfigured_ ? "Play with a friend" : "Play with a friend (no service configured)",
          serviceConfigured_ && !busy && !looking);
    Label(lanHostButton, "Host on this network", !busy && !looking);
    // Stays usable while looking, because the same button stops the search; the other buttons are
    // disabled then.
    Label(lanJoinButton, looking ? "Stop looking" : "Join on this network", !busy);
    const auto left = ResumeSecondsLeft();
    if (resumeButton) {
        Show(&resumeButton->gameObject(), left.has_value());
        if (left) Label(resumeButton, "Resume the game (" + std::to_string(*left) + " s left)", !busy && !looking);
    }
    // Written each frame while waiting, so it replaces a failure text set earlier in the same
    // update.
    if (busy) Notice("Asking the matchmaking service...");
    else if (looking) Notice("Looking for a game on this network...");
}

void OnlineGame::RefreshStatus() {
    std::string text;
    net::Session* session = manager->session();
    const std::string side = MyNetworkManager::MyPlayerColor.value_or("");
    if (!inMatch() || !session) {
        text.clear();
    } else if (session->isServer() && opponentLostAt_) {
        const double gone = std::chrono::duration<double>(std::chrono::steady_clock::now() - *opponentLostAt_).count();
        // Rounded up and held at zero: 12.3 s gone of 30 leaves 17.7, shown as 18, and an overdue
        // expiry shows 0 rather than a negative number.
        const int left = std::max(0, static_cast<int>(std::ceil(graceSeconds - gone)));
        text = "Connection lost: waiting " + std::to_string(left) + " s for Black to come back";
    } else if (session->isServer() && !opponentHere_) {
        const std::string room = matchmaking ? matchmaking->roomName() : std::string();
        // Without a room name or a service match, this is a game on the local network.
        text = room.empty() || !manager->matchInfo ? "Waiting for a player on this network..."
                                                   : "Waiting for a player to join room \"" + room + "\"...";
    } else if (!session->isServer() && !session->clientConnected()) {
        text = "Joining the host...";
    } else if (board && board->GameOver()) {
        text = "Game over";
    } else {
        text = "You play " + side + ": " + (side == Game::s_player ? "your move" : Game::s_player + " to move");
    }
    statusCache_ = text;
    if (status) status->text = text;
}

void OnlineGame::FaceOwnSide() {
    // Set before the checks, so the view is decided once per scene load, even when nothing turns.
    // An unset colour also compares unequal to "Black" and keeps the default view.
    facedSide_ = true;
    if (!camera || MyNetworkManager::MyPlayerColor != "Black") return;
    // Black sits at the far end of the board: the same view, turned half round the centre.
    engine::Transform& t = camera->transform();
    const glm::vec3 p = t.position();
    // Mirrors z about the centre: with the centre at 3.5, a camera at z = -4 moves to 7 + 4 = 11.
    // Height and x stay, and LookAt then turns it back to the board.
    t.setPosition({p.x, p.y, 2.0f * kBoardCentre.z - p.z});
    t.LookAt(kBoardCentre);
}

// --- buttons -----------------------------------------------------------------------------------------

void OnlineGame::RandomGame() {
    Notice("");
    if (matchmaking) matchmaking->FindInternetMatch();
}

void OnlineGame::FriendGame() {
    Notice("");
    if (matchmaking) matchmaking->CreateInternetMatchWithName();
}

void OnlineGame::HostOnThisNetwork() {
    if (!manager) return;
    Notice("");
    // A local game has no service match; a leftover one would bring keep-alives and a room name
    // with it.
    manager->matchInfo.reset();
    manager->MyHost();
    // Announced only once hosting has succeeded, and with the port the session really bound.
    if (manager->isHosting() && discovery) discovery->StartAsServer(manager->session()->boundPort());
    if (!manager->isHosting()) Notice("Cannot host: " + manager->lastError());
}

void OnlineGame::JoinOnThisNetwork() {
    if (!discovery) return;
    if (discovery->isClient()) {
        discovery->StopBroadcast();
        Notice("");
        return;
    }
    if (!discovery->StartAsClient()) Notice("Cannot listen on this network: " + discovery->lastError());
}

void OnlineGame::Resume() {
    if (!manager) return;
    const auto info = ResumeInfo::Load(engine().settings());
    // The time is checked again at the press, since the offer may have run out after the button
    // was last refreshed.
    if (!info || !ResumeSecondsLeft()) return;
    Notice("");
    manager->matchInfo.reset();
    manager->networkAddress = info->address;
    manager->networkPort = info->port;
    manager->resumeToken = info->token;
    // The resumed seat is Black's. The colour is set before connecting because FaceOwnSide and the
    // status line read it after the join.
    MyNetworkManager::MyPlayerColor = "Black";
    (void)manager->StartClient();
}

void OnlineGame::Leave() {
    if (!manager || !inMatch()) return;
    if (manager->isHosting()) {
        // Set before the match is ended, so the manager's shutdown finds this text and update does
        // not fill in its general one.
        s_notice = "You ended the game";
        if (matchmaking) matchmaking->DestroyMatch();
        return;
    }
    s_notice = "You left the game";
    // Leaving by choice gives up the seat, so the menu will not offer to resume it.
    ResumeInfo::Clear(engine().settings());
    if (matchmaking) matchmaking->ClientDrop();
}

void OnlineGame::Back() {
    // During a match this only leaves it; the main menu takes a second press once the online menu
    // is back.
    if (inMatch()) return Leave();
    if (discovery) discovery->StopBroadcast();
    if (backToMenu) backToMenu();
}

}  // namespace c3d::online
