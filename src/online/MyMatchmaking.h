#pragma once
// Finds or opens an online game through the matchmaking service and starts the session in the
// right role: the device that opens a match hosts and plays White, the device that joins plays
// Black. Two ways in: a random game in the room "1", and a game with a friend in a room whose
// name the user types. Ends a match (host) or leaves it (client).
//
// Sits on the session manager's object (its matchmaking client is found there). Every answer
// comes back later, between frames. Log lines: "Couldn't connect to match maker", "No matches
// in requested room!", "Did not find room with such name, creating your own", "Create match
// succeeded", "Create match failed", "Join match failed", "Koniec meczu", "Klient drop".
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "net/MatchmakingClient.h"

namespace engine {
class GameObject;
}

namespace c3d::online {

class MyNetworkManager;
class NetworkMatch;

class MyMatchmaking final : public engine::Component {
public:
    static constexpr const char* kRandomRoom = "1";
    static constexpr int kPageSize = 20;
    static constexpr int kMatchSize = 2;

    std::string s_friendServerName;              // the room name last read from the screen
    engine::GameObject* serverName = nullptr;    // set in the scene: holds the typed room name

    void FindInternetMatch();
    void CreateInternetMatchWithName();
    // The text of the first text field or label on serverName or its children.
    [[nodiscard]] std::string GetServerName() const;
    void CreateInternetMatch(const std::string& matchName);

    void OnInternetMatchList(bool success, const std::string& extendedInfo, const std::vector<net::MatchSummary>& matches);
    void MyOnInternetMatchList(bool success, const std::string& extendedInfo,
                               const std::vector<net::MatchSummary>& matches);
    void OnInternetMatchCreate(bool success, const std::string& extendedInfo,
                               const std::optional<net::MatchDescription>& matchInfo);
    void OnJoinInternetMatch(bool success, const std::string& extendedInfo,
                             const std::optional<net::MatchDescription>& matchInfo);
    void DestroyMatch();
    void OnMatchDestroy(bool success, const std::string& extendedInfo);
    void ClientDrop();
    void OnMatchDropConnection(bool success, const std::string& extendedInfo);

    // Whether requests of the last way in are still waiting for their answers.
    [[nodiscard]] bool busy() const;
    // What the last failed request said, for the screen, once (empty when nothing failed).
    [[nodiscard]] std::string TakeFailure() { return std::exchange(lastFailure_, std::string()); }
    // The room this device looked for last ("1" for a random game).
    [[nodiscard]] const std::string& roomName() const { return roomName_; }

protected:
    void awake() override;
    void start() override;

private:
    MyNetworkManager* manager_ = nullptr;
    std::string lastFailure_;
    std::string roomName_;
};

}  // namespace c3d::online
