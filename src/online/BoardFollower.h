#pragma once
// Keeps the client's board where the host's is. The side to move travels in the player
// objects' state; the host's own moves do not, so after every move its board plays the host
// sends the whole position and the move (BoardPosition.h). The client plays that move on its
// own board (with its animation) when that gives the host's position, does nothing when it
// already has it (its own move, echoed), and otherwise places the whole board: a client that
// came back after a lost connection, or a board that went astray.
//
// Log lines: "Remote move C,R -> C,R" on the host when it played the client's move,
// "Host move C,R -> C,R" on the client when it played the host's, "Board placed whole".
#include "board/PawnGrid.h"
#include "engine/Component.h"
#include "net/NetObject.h"
#include "online/BoardPosition.h"

namespace c3d {
class Board;
}

namespace c3d::online {

class NetworkManager;

class BoardFollower final : public engine::Component {
public:
    NetworkManager* manager = nullptr;         // set in the scene
    engine::GameObject* pieceSet = nullptr;    // set in the scene: the online piece set's template

    // Host: after its board played a move (byRemote: the client's, replayed).
    void MovePlayed(Square from, Square to, bool byRemote);
    // Host: the whole board to one client.
    void SendBoard(net::ConnectionId connection);
    // This device's board as the message carries it.
    [[nodiscard]] BoardPosition Capture() const;
    // Client: what the host sent (also for tests).
    void Follow(const BoardPosition& position);

protected:
    void start() override;

private:
    void PlayMove(const PlayedMove& move);
    void PlaceWhole(const BoardPosition& position);
    Board* board_ = nullptr;
};

}  // namespace c3d::online
