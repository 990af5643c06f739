/*
 * Runs matchmaking as a chain of requests and answer handlers. Both ways in list the rooms of one
 * name; the list handler then either joins a room or creates one, and the next handler starts the
 * client or the host. The side is recorded in MyPlayerColor before that last request, and
 * DestroyMatch later depends on it. The match description kept in the manager's matchInfo supplies
 * the ids and token for ending or leaving the match.
 */
#include "online/MyMatchmaking.h"

#include "board/Game.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "online/Instantiate.h"
#include "online/MyNetworkManager.h"
#include "online/NetworkMatch.h"

namespace c3d::online {

namespace {

// The first text the player typed (a text field) or reads (a label) on the object or below it.
std::optional<std::string> TextOf(const engine::GameObject& object) {
    // The typed field wins over a label on the same object, and children are searched depth first
    // in their order. A field left empty still counts as found, so the search stops there with an
    // empty text instead of going on to a label.
    if (const auto* field = object.GetComponent<engine::InputField>()) return field->text();
    if (const auto* label = object.GetComponent<engine::Text>()) return label->text;
    for (engine::Transform* child : object.transform().children())
        if (auto text = TextOf(child->gameObject())) return text;
    return std::nullopt;
}

}  // namespace

void MyMatchmaking::awake() { manager_ = gameObject().GetComponent<MyNetworkManager>(); }

void MyMatchmaking::start() {
    if (manager_) manager_->StartMatchMaker();
}

bool MyMatchmaking::busy() const {
    // The object can carry several of these components, since CreateInternetMatchWithName adds
    // another on each run, so one with a waiting request is enough.
    for (const NetworkMatch* m : gameObject().GetComponents<NetworkMatch>())
        if (m->pending() > 0) return true;
    return false;
}

std::string MyMatchmaking::GetServerName() const {
    if (!serverName) return {};
    return TextOf(*serverName).value_or("");
}

void MyMatchmaking::FindInternetMatch() {
    if (!manager_) return;
    // Set before the request goes out, so roomName() already names this room while the answer is
    // awaited.
    roomName_ = kRandomRoom;
    manager_->StartMatchMaker();
    manager_->matchMaker->ListMatches(0, kPageSize, kRandomRoom, true,
                                      [this](bool ok, const std::string& info, const auto& matches) {
                                          OnInternetMatchList(ok, info, matches);
                                      });
}

void MyMatchmaking::OnInternetMatchList(bool success, const std::string& extendedInfo,
                                        const std::vector<net::MatchSummary>& matches) {
    // The side and the manager's matchInfo stay as they were after a failed listing; the text
    // waits in lastFailure_ until TakeFailure collects it.
    if (!success) {
        lastFailure_ = "Couldn't connect to the matchmaking service: " + extendedInfo;
        engine::Log::Error("Couldn't connect to match maker");
        return;
    }
    engine::Log::Info(std::to_string(matches.size()));
    if (!matches.empty()) {
        MyNetworkManager::MyPlayerColor = "Black";
        // Of the rooms on the page, at most kPageSize were asked for, the last one is joined. If
        // the join fails, no other room is tried and the side stays Black.
        manager_->matchMaker->JoinMatch(matches.back().networkId, "",
                                        [this](bool ok, const std::string& info, const auto& m) {
                                            OnJoinInternetMatch(ok, info, m);
                                        });
        return;
    }
    // White has to be set before the room is created: if hosting then fails, OnInternetMatchCreate
    // calls DestroyMatch, which does nothing for another side.
    MyNetworkManager::MyPlayerColor = "White";
    CreateInternetMatch(kRandomRoom);
    engine::Log::Info("No matches in requested room!");
}

void MyMatchmaking::CreateInternetMatchWithName() {
    if (!manager_) return;
    // Kept in a member because the list answer arrives later and MyOnInternetMatchList needs the
    // name again to open the room.
    s_friendServerName = GetServerName();
    engine::Log::Info(s_friendServerName);
    // An empty name would list every room, and this device would join a stranger's.
    if (s_friendServerName.empty()) {
        lastFailure_ = "Type a room name first";
        engine::Log::Warning("No room name typed");
        return;
    }
    roomName_ = s_friendServerName;
    manager_->StartMatchMaker();
    gameObject().AddComponent<NetworkMatch>().serviceAddress = manager_->matchmakerAddress;
    manager_->matchMaker->ListMatches(0, kPageSize, s_friendServerName, true,
                                      [this](bool ok, const std::string& info, const auto& matches) {
                                          MyOnInternetMatchList(ok, info, matches);
                                      });
}

// Works like OnInternetMatchList, except that with no room found it opens one under
// s_friendServerName, as that stands when the answer arrives.
void MyMatchmaking::MyOnInternetMatchList(bool success, const std::string& extendedInfo,
                                          const std::vector<net::MatchSummary>& matches) {
    if (!success) {
        lastFailure_ = "Couldn't connect to the matchmaking service: " + extendedInfo;
        engine::Log::Error("Couldn't connect to match maker");
        return;
    }
    if (matches.empty()) {
        MyNetworkManager::MyPlayerColor = "White";
        CreateInternetMatch(s_friendServerName);
        engine::Log::Info("Did not find room with such name, creating your own");
        return;
    }
    MyNetworkManager::MyPlayerColor = "Black";
    manager_->matchMaker->JoinMatch(matches.back().networkId, "",
                                    [this](bool ok, const std::string& info, const auto& m) {
                                        OnJoinInternetMatch(ok, info, m);
                                    });
}

void MyMatchmaking::CreateInternetMatch(const std::string& matchName) {
    if (!manager_) return;
    manager_->StartMatchMaker();
    // The create request goes through the matchmaking client on this object.
    NetworkMatch* client = gameObject().GetComponent<NetworkMatch>();
    client->CreateMatch(matchName, kMatchSize, true, "", manager_->networkPort,
                        [this](bool ok, const std::string& info, const auto& m) { OnInternetMatchCreate(ok, info, m); });
}

void MyMatchmaking::OnInternetMatchCreate(bool success, const std::string& extendedInfo,
                                          const std::optional<net::MatchDescription>& matchInfo) {
    // A success without a description is treated as a failure, because the networkId and token
    // needed to end the match would be missing.
    if (!success || !matchInfo) {
        lastFailure_ = "Could not open a room" + (extendedInfo.empty() ? std::string() : ": " + extendedInfo);
        engine::Log::Error("Create match failed");
        return;
    }
    engine::Log::Info("Create match succeeded");
    // The match stays known for its keep-alives and its end; the session itself takes direct
    // connections (an empty description: no relay).
    manager_->matchInfo = matchInfo;
    // Listening comes first, and when it fails StartHost is not tried. matchInfo is already stored
    // at this point, so the DestroyMatch below can name the room that was just opened.
    if (!manager_->ListenServer(manager_->networkPort) || !manager_->StartHost()) {
        lastFailure_ = "Cannot host: " + manager_->lastError();
        DestroyMatch();  // a room nobody can reach must not stay listed
        return;
    }
}

void MyMatchmaking::OnJoinInternetMatch(bool success, const std::string& extendedInfo,
                                        const std::optional<net::MatchDescription>& matchInfo) {
    if (!success || !matchInfo) {
        lastFailure_ = "Could not join the room" + (extendedInfo.empty() ? std::string() : ": " + extendedInfo);
        engine::Log::Error("Join match failed");
        return;
    }
    // The address and port must be in place before StartClient, which is given no arguments.
    // Clearing resumeToken keeps a value from an earlier session out of this join.
    manager_->matchInfo = matchInfo;
    manager_->networkAddress = matchInfo->address;
    manager_->networkPort = matchInfo->port;
    manager_->resumeToken.clear();
    (void)manager_->StartClient();
}

void MyMatchmaking::DestroyMatch() {
    // A side that was never set also differs from "White", so a device that has neither hosted nor
    // joined returns here too.
    if (!manager_ || MyNetworkManager::MyPlayerColor != "White") return;
    manager_->StartMatchMaker();
    auto done = [this](bool ok, const std::string& info) { OnMatchDestroy(ok, info); };
    // Even without a match the callback is passed on, so OnMatchDestroy still shuts networking
    // down and removes the pieces.
    if (!manager_->matchInfo) return manager_->matchMaker->FailLater(done, "no match at the service");
    manager_->matchMaker->DestroyMatch(manager_->matchInfo->networkId, manager_->matchInfo->token, done);
}

// The service's answer is ignored: the local game ends even if the room could not be removed
// there. The match is forgotten only here, after the request has used its id and token.
void MyMatchmaking::OnMatchDestroy(bool, const std::string&) {
    if (manager_) {
        manager_->matchInfo.reset();
        manager_->StopMatchMaker();
    }
    MyNetworkManager::Shutdown();
    Game::s_player = "White";
    // The search is by name, so it finds the copy that Instantiate renamed; with no such object
    // there is nothing to remove.
    if (engine::GameObject* pieces = scene().Find(Instantiate::kPieceSetName)) scene().DestroyImmediate(*pieces);
    engine::Log::Info("Koniec meczu");
}

// The joined device's counterpart to DestroyMatch. It also sends nodeId, because one participant
// leaves and the match itself is not ended by this request.
void MyMatchmaking::ClientDrop() {
    if (!manager_) return;
    manager_->StartMatchMaker();
    auto done = [this](bool ok, const std::string& info) { OnMatchDropConnection(ok, info); };
    if (!manager_->matchInfo) return manager_->matchMaker->FailLater(done, "no match at the service");
    manager_->matchMaker->DropConnection(manager_->matchInfo->networkId, manager_->matchInfo->nodeId,
                                         manager_->matchInfo->token, done);
}

// As in OnMatchDestroy, the answer does not matter. The side to move and the pieces are reset even
// without a manager, while the session is stopped only when there is one.
void MyMatchmaking::OnMatchDropConnection(bool, const std::string&) {
    Game::s_player = "White";
    if (engine::GameObject* pieces = scene().Find(Instantiate::kPieceSetName)) scene().DestroyImmediate(*pieces);
    engine::Log::Info("Klient drop");
    // Leaving must end the game on the host too: the session says goodbye to it.
    if (manager_) {
        manager_->matchInfo.reset();
        manager_->StopClient();
    }
}

}  // namespace c3d::online
