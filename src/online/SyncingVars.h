#pragma once
// The networked player object's component: one per player, made by the session manager from
// its player template, on the host and as a copy on the client.
//
// On the device that owns it (the local player) it reads taps while this device's side
// (MyNetworkManager::MyPlayerColor) is to move, plays the move on this device's board and
// sends the selected piece, the target square and the next side to the host as commands. On
// the host it holds three replicated values (the side to move, the selected piece's and the
// chosen marker's world positions) whose change handlers replay a remote player's selection and
// move on the host's board. The side to move replicates to the client, which adopts it.
//
// The host carries out a remote selection or move only when it is legal on its own board
// (RemoteMoves.h); anything else is ignored with a log line. A remote command that arrives
// while pieces are still moving waits until they stand (the board is read from where they
// stand). After every move it plays, the host sends its board to the client (BoardFollower).
//
// Commands (ids shared by both ends): CmdSetnet_activePawnPosition (3 floats),
// CmdSetnet_clickedQuadPosition (3 floats), CmdSetPlayerColour (a string). State layout:
// SyncingVarsState.h.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <variant>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "online/NetworkBehaviour.h"

namespace c3d {
class Board;
class Game;
}  // namespace c3d

namespace c3d::online {

class BoardFollower;

class SyncingVars final : public engine::Cloneable<SyncingVars, NetworkBehaviour> {
public:
    // Protocol ids, the same at both ends.
    static constexpr std::uint32_t kCmdCmdSetnet_activePawnPosition = 0x4B95E7A8u;   // 1268115368
    static constexpr std::uint32_t kCmdCmdSetnet_clickedQuadPosition = 0xE20B2BC6u;  // -502584378 as signed
    static constexpr std::uint32_t kCmdCmdSetPlayerColour = 0x66E9F0BCu;             // 1726607548
    static constexpr const char* kClassName = "SyncingVars";

    // Registers the three commands' invokers and the behaviour "SyncingVars" (channel 0) with the
    // session layer. Once per run; calling it again changes nothing.
    static void InitialiseClass();

    Board* b_Board = nullptr;          // the board on "StartPoint", taken at the first frame
    Game* g_Game = nullptr;            // the turn controller on "StartPoint"
    std::optional<std::string> s_temp; // tag of the object the last tap hit
    bool click = false;                // a tap waits for the next physics step

    // Replicated (change bits 1, 2, 4). Read freely; write through the Network… setters.
    std::string s_playerColor = "White";
    glm::vec3 net_clickedQuadPosition{0.0f};
    glm::vec3 net_activePawnPosition{0.0f};

    // Setters: on the host, and unless one of this object's change handlers is running, the
    // variable's change handler runs first with the new value; then the value is stored and,
    // when it differs, its change bit set.
    void Networks_playerColor(const std::string& value);
    void Networknet_clickedQuadPosition(const glm::vec3& value);
    void Networknet_activePawnPosition(const glm::vec3& value);

    std::optional<std::string> GetClickObject();
    void Move();
    void SetPlayerColour(const std::string& ChangeTo);

    // Change handlers.
    void SetColor(const std::string& value);
    void CmdSetnet_ActivePawn(const glm::vec3& value);
    void call1();
    void CmdSetnet_ClickedQuad(const glm::vec3& value);
    void Call2();

    // Command senders (local player) and bodies (host).
    void CallCmdSetnet_activePawnPosition(const glm::vec3& pos);
    void CallCmdSetnet_clickedQuadPosition(const glm::vec3& pos);
    void CallCmdSetPlayerColour(const std::string& ChangeTo);
    void CmdSetnet_activePawnPosition(const glm::vec3& pos);
    void CmdSetnet_clickedQuadPosition(const glm::vec3& pos);
    void CmdSetPlayerColour(const std::string& ChangeTo);

    // Command invokers: read the argument and run the body on `target` (host only).
    static void InvokeCmdCmdSetnet_activePawnPosition(net::NetObject& target, net::NetReader& reader);
    static void InvokeCmdCmdSetnet_clickedQuadPosition(net::NetObject& target, net::NetReader& reader);
    static void InvokeCmdCmdSetPlayerColour(net::NetObject& target, net::NetReader& reader);

    // The side this object's owner plays: the host's own player is White, a remote one Black.
    [[nodiscard]] std::string OwnerSide() const;
    // Remote commands waiting for the pieces to stand.
    [[nodiscard]] std::size_t waitingCommands() const { return waiting_.size(); }

    [[nodiscard]] std::string_view netClassName() const override { return kClassName; }
    bool OnSerialize(net::NetWriter& writer, bool initialState) override;
    bool OnDeserialize(net::NetReader& reader, bool initialState) override;

protected:
    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    struct Selection {
        glm::vec3 pos;
    };
    struct Target {
        glm::vec3 pos;
    };
    struct SideChange {
        std::string to;
    };
    using RemoteCommand = std::variant<Selection, Target, SideChange>;

    // Runs a remote command when it is legal on this board, or says why not.
    void RunRemote(const RemoteCommand& command);
    void RunWaiting();
    // Runs `handler` with the guard set unless a handler runs already or this is no host.
    template <class Handler>
    void GuardedHandler(Handler&& handler);

    bool handlerRunning_ = false;  // a change handler of this object is running
    std::deque<RemoteCommand> waiting_;
    BoardFollower* c_follower = nullptr;
};

}  // namespace c3d::online
