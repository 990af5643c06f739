/*
 * Keeps a client's board in step with the host's by sending whole positions. After a move, or when
 * a client connects, the sending end captures its board and sends it; the receiving end decodes
 * the message and hands it to Follow. Follow ignores a position it already shows, plays a single
 * move, or rebuilds all the pieces. While a local tap is waiting, the newest position is held in
 * kept_ and followed once the tap is done.
 */
#include "online/BoardFollower.h"

#include <utility>

#include "board/Board.h"
#include "board/Game.h"
#include "board/GameBoard.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "online/MyNetworkManager.h"
#include "online/NetworkManager.h"
#include "online/SyncingVars.h"

namespace c3d::online {

namespace {

std::string MoveText(const PlayedMove& m) {
    return std::to_string(m.fromColumn) + "," + std::to_string(m.fromRow) + " -> " + std::to_string(m.toColumn) +
           "," + std::to_string(m.toRow);
}

// The piece that stands on the move's target after it is of `side`.
bool MovedBySide(const BoardPosition& after, const PlayedMove& m, const std::optional<std::string>& side) {
    const std::string name = PieceNameOf(after.at(m.toColumn, m.toRow));
    // A prefix test: the piece's name must begin with the side's text. An empty side would match
    // every name, so it is ruled out first, and an unset side gives false.
    return side && !side->empty() && name.rfind(*side, 0) == 0;
}

}  // namespace

void BoardFollower::start() {
    if (engine::GameObject* startPoint = scene().Find("StartPoint")) board_ = startPoint->GetComponent<Board>();
    // The manager has to be set before start runs, or neither the handler nor the connect callback
    // is registered.
    if (!manager) return;
    manager->RegisterHandler(kBoardPositionKind, [this](net::ConnectionId from, net::NetReader& r) {
        // A client sees kNoConnection as the sender, so a real id means this end is the server and
        // a client sent the position.
        if (from != net::kNoConnection) {
            engine::Log::Warning("Net: dropped a board position from connection " + std::to_string(from) +
                                 ": the host's board is the host's own");
            return;
        }
        std::string error;
        const auto position = DecodeBoardPosition(r.rest(), error);
        if (!position) {
            engine::Log::Warning("Net: dropped a board position from the host: " + error);
            return;
        }
        Follow(*position);
    });
    // Sent to resumed connections too, as moves may have been played while they were away.
    manager->onServerConnect.push_back([this](net::ConnectionId connection, bool) { SendBoard(connection); });
}

BoardPosition BoardFollower::Capture() const {
    BoardPosition p;
    // Anything other than "Black" counts as White, so the field holds one of these two values.
    p.sideToMove = Game::s_player == "Black" ? "Black" : "White";
    if (!board_) return p;
    // Squares without a piece keep the value a new BoardPosition gives them.
    for (int c = 0; c < kBoardSize; ++c)
        for (int r = 0; r < kBoardSize; ++r)
            if (engine::GameObject* piece = PieceAt(board_->G_Pawns(), {c, r})) p.at(c, r) = CodeOfPieceName(piece->name());
    p.whiteScore = static_cast<std::uint32_t>(board_->whiteScore);
    p.blackScore = static_cast<std::uint32_t>(board_->blackScore);
    return p;
}

void BoardFollower::MovePlayed(Square from, Square to, bool byRemote) {
    // The board is read as it stands now, so the move must already be made on it: the receiver
    // looks for the moved piece on the target square.
    BoardPosition p = Capture();
    p.lastMove = PlayedMove{from.column, from.row, to.column, to.row};
    if (byRemote) engine::Log::Info("Remote move " + MoveText(*p.lastMove));
    if (manager && manager->session()) manager->session()->SendToAllClients(EncodeBoardPosition(p));
}

void BoardFollower::SendBoard(net::ConnectionId connection) {
    // Capture sets no lastMove, so a receiver whose pieces differ places the whole board instead
    // of playing a move.
    if (manager && manager->session()) manager->session()->SendToClient(connection, EncodeBoardPosition(Capture()));
}

void BoardFollower::update() {
    if (!tapWaiting_) return;
    // The tap counts as waiting for as long as a local player's click is set. Once none is, the
    // held position is released.
    for (const SyncingVars* player : scene().FindObjectsOfType<SyncingVars>())
        if (player->isLocalPlayer() && player->click) return;
    LocalTapPlayed();
}

void BoardFollower::LocalTapTaken() { tapWaiting_ = true; }

void BoardFollower::LocalTapPlayed() {
    // Cleared before Follow runs, which would otherwise put the position straight back into kept_.
    tapWaiting_ = false;
    if (!kept_) return;
    // Moved out and the slot emptied first, so the same position is not followed twice.
    const BoardPosition position = std::move(*kept_);
    kept_.reset();
    Follow(position);
}

void BoardFollower::Follow(const BoardPosition& position) {
    if (!board_) return;
    if (tapWaiting_) {
        kept_ = position;  // the latest one counts: the host's board after everything it played
        return;
    }
    const BoardPosition mine = Capture();
    if (mine.SamePieces(position)) return;  // its own move, or nothing new
    // A move by this player's own side is not played again here; if the boards still differ, the
    // host's position replaces this one.
    if (position.lastMove && !MovedBySide(position, *position.lastMove, MyNetworkManager::MyPlayerColor)) {
        // The move is tried on the captured copy first and played only if it leads to exactly the
        // host's pieces. If an earlier position was missed, one move does not close the gap and
        // the board is placed whole.
        const auto after = AfterMove(mine, *position.lastMove);
        if (after && after->SamePieces(position)) {
            PlayMove(*position.lastMove);
            engine::Log::Info("Host move " + MoveText(*position.lastMove));
            return;
        }
    }
    PlaceWhole(position);
    engine::Log::Info("Board placed whole");
}

void BoardFollower::PlayMove(const PlayedMove& m) {
    // The road a move of this board takes: the piece selected, its square remembered as the
    // highlighting would, the move to the marker's position played with its animation.
    engine::GameObject* piece = PieceAt(board_->G_Pawns(), {m.fromColumn, m.fromRow});
    if (!piece) return;
    // The piece is selected before MovePawn, which is given only the target.
    board_->SetActivePawn(piece);
    board_->usedPawn = {static_cast<float>(m.fromColumn), static_cast<float>(engine::RoundToInt(piece->transform().position().y)),
                        static_cast<float>(m.fromRow)};
    // Columns run along x and rows along z, as in PlaceWhole: a move to column 3, row 4 gives {3,
    // kMarkerHeight, 4}.
    board_->MovePawn({static_cast<float>(m.toColumn), Board::kMarkerHeight, static_cast<float>(m.toRow)});
}

// Expects board_ to be set, which Follow checks before it calls this.
void BoardFollower::PlaceWhole(const BoardPosition& position) {
    engine::Scene& s = scene();
    // The old pieces go at once, so none is left standing beside the new ones made below.
    for (const char* tag : {"WhitePawn", "BlackPawn"})
        for (engine::GameObject* piece : s.FindGameObjectsWithTag(tag)) s.DestroyImmediate(*piece);
    engine::GameObject* parent = s.Find("PawnsMulti");
    for (int c = 0; c < kBoardSize; ++c) {
        for (int r = 0; r < kBoardSize; ++r) {
            const std::string name = PieceNameOf(position.at(c, r));
            if (name.empty() || !pieceSet) continue;
            // The model is the child of pieceSet whose name equals the piece's name exactly; a
            // square whose name has no such child is left bare.
            engine::GameObject* model = nullptr;
            for (engine::Transform* child : pieceSet->transform().children())
                if (child->gameObject().name() == name) model = &child->gameObject();
            if (!model) continue;
            const glm::vec3 at{static_cast<float>(c), GameBoard::kManHeight, static_cast<float>(r)};
            engine::GameObject& piece = s.Instantiate(*model, at, model->transform().rotation(), parent);
            // Switched on explicitly, so the piece shows even if its model is kept inactive.
            piece.SetActive(true);
        }
    }
    board_->whiteScore = static_cast<int>(position.whiteScore);
    board_->blackScore = static_cast<int>(position.blackScore);
    if (board_->ScoreWhiteText) board_->ScoreWhiteText->text = std::to_string(board_->whiteScore);
    if (board_->SCoreBlackText) board_->SCoreBlackText->text = std::to_string(board_->blackScore);
    // The selected piece may be one of those just destroyed, so the selection must not outlive
    // them.
    board_->SetActivePawn(nullptr);
    Game::DestroyQuads(s);
    Game::s_player = position.sideToMove;
    // Comes last, once the new pieces stand: Capture and PlayMove look pieces up through the
    // board's array, which must not keep naming the destroyed ones.
    board_->FillArrayg_pawns();
}

}  // namespace c3d::online
