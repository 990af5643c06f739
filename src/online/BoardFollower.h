#pragma once
// Keeps the client's board where the host's is. The side to move travels in the player
// objects' state; the host's own moves do not, so after every move its board plays the host
// sends the whole position and the move (BoardPosition.h). The client plays that move on its
// own board (with its animation) when that gives the host's position, does nothing when it
// already has it (its own move, echoed), and otherwise places the whole board: a client that
// came back after a lost connection, or a board that went astray.
//
// A move of this device's own side is never played as the host's. The client sends its move
// to the host when the tap is read and plays it on its own board at the next physics step; the
// host's board with that move can arrive in between (a loaded machine). So from the tap until
// its move is played (LocalTapTaken .. LocalTapPlayed) a board from the host is kept back and
// followed only afterwards, when it normally equals this board already.
//
// Log lines: "Remote move C,R -> C,R" on the host when it played the client's move,
// "Host move C,R -> C,R" on the client when it played the host's, "Board placed whole".
#include <optional>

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
    // The local player read a tap whose move this board plays at the next physics step / that
    // step ran (the kept-back board, if any, is followed now).
    void LocalTapTaken();
    void LocalTapPlayed();
    [[nodiscard]] bool keepsBoardBack() const { return kept_.has_value(); }

protected:
    void start() override;
    // Lets a kept-back board go when no local player has a tap waiting any more (its object
    // went with a lost connection before its physics step).
    void update() override;

private:
    void PlayMove(const PlayedMove& move);
    void PlaceWhole(const BoardPosition& position);
    Board* board_ = nullptr;
    bool tapWaiting_ = false;            // a local tap's move is still to be played here
    std::optional<BoardPosition> kept_;  // the host's latest board, kept back meanwhile
};

}  // namespace c3d::online
