/*
 * Carries taps and moves between a player's device and the host's board. A local tap is picked up
 * in update, sent as a command and set on the local board, then played by Move in fixedUpdate. On
 * the host, a remote command is queued, checked once the pieces stand, and stored through a
 * replicated setter whose change handler replays it on the board. Both routes end in Move, which
 * also passes the turn. Game::s_player is the side to move shared by all these steps, and start
 * must have found the board before any of them has an effect.
 */
#include "online/SyncingVars.h"

#include <mutex>

#include "board/Board.h"
#include "board/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "modes/BoardTap.h"
#include "modes/TurnRules.h"
#include "net/BehaviourTable.h"
#include "net/Messages.h"
#include "online/BoardFollower.h"
#include "online/MyNetworkManager.h"
#include "online/RemoteMoves.h"
#include "online/SyncingVarsState.h"

namespace c3d::online {

namespace {

// The piece the grid holds on the square of a world position; none for a square off the board
// (it never becomes a grid index).
engine::GameObject* PieceOnSquareOf(const Board& board, const glm::vec3& position) {
    const auto square = SquareOf(position);
    return square ? PieceAt(board.G_Pawns(), *square) : nullptr;
}

// Gives null for an object of another class, which the invokers test before they use it.
SyncingVars* AsSyncingVars(net::NetObject& target) { return dynamic_cast<SyncingVars*>(&target); }

}  // namespace

void SyncingVars::InitialiseClass() {
    static std::once_flag once;
    // A second caller waits here until the first has finished, so nobody returns while the table
    // is half filled.
    std::call_once(once, [] {
        net::BehaviourTable::RegisterCommand(kCmdCmdSetnet_activePawnPosition, kClassName,
                                             "CmdSetnet_activePawnPosition", &InvokeCmdCmdSetnet_activePawnPosition);
        net::BehaviourTable::RegisterCommand(kCmdCmdSetnet_clickedQuadPosition, kClassName,
                                             "CmdSetnet_clickedQuadPosition", &InvokeCmdCmdSetnet_clickedQuadPosition);
        net::BehaviourTable::RegisterCommand(kCmdCmdSetPlayerColour, kClassName, "CmdSetPlayerColour",
                                             &InvokeCmdCmdSetPlayerColour);
        net::BehaviourTable::RegisterBehaviour(kClassName, 0);
    });
}

std::string SyncingVars::OwnerSide() const { return owner() == net::kLocalConnection ? "White" : "Black"; }

// A missing object leaves the pointers null. The other methods test them, so the component then
// stays idle after the logged error.
void SyncingVars::start() {
    if (engine::GameObject* startPoint = scene().Find("StartPoint")) {
        b_Board = startPoint->GetComponent<Board>();
        g_Game = startPoint->GetComponent<Game>();
    }
    c_follower = scene().FindObjectOfType<BoardFollower>();
    if (!b_Board || !g_Game) engine::Log::Error("SyncingVars: no \"StartPoint\" with a Board and a Game");
}

// --- replicated setters ----------------------------------------------------------------------------

template <class Handler>
void SyncingVars::GuardedHandler(Handler&& handler) {
    const bool host = isServer() && isClient();
    if (!host || handlerRunning_) return;
    handlerRunning_ = true;
    handler();
    handlerRunning_ = false;
}

void SyncingVars::Networks_playerColor(const std::string& value) {
    GuardedHandler([&] { SetColor(value); });
    // Compared after the handler, which may have stored the value already. Going from "White" to
    // "Black" on a remote player's object, the inner call sets the bit and this test finds no
    // difference; on the local player's object SetColor returns early and the bit is set here.
    if (s_playerColor != value) SetDirtyBit(kBitPlayerColor);
    s_playerColor = value;
}

void SyncingVars::Networknet_clickedQuadPosition(const glm::vec3& value) {
    // For a remote player's object on the host this plays the whole move before the setter
    // returns. It runs even when the value is unchanged, so choosing the same square again in a
    // later turn still moves a piece.
    GuardedHandler([&] { CmdSetnet_ClickedQuad(value); });
    if (net_clickedQuadPosition != value) SetDirtyBit(kBitClickedQuad);
    net_clickedQuadPosition = value;
}

void SyncingVars::Networknet_activePawnPosition(const glm::vec3& value) {
    GuardedHandler([&] { CmdSetnet_ActivePawn(value); });
    if (net_activePawnPosition != value) SetDirtyBit(kBitActivePawn);
    net_activePawnPosition = value;
}

// --- taps ------------------------------------------------------------------------------------------

void SyncingVars::update() {
    // Comes before the local player test because the commands wait in the remote player's object,
    // which is not local on the host.
    RunWaiting();
    if (!isLocalPlayer() || !b_Board) return;
    if (MyNetworkManager::MyPlayerColor != Game::s_player) return;
    if (b_Board->GameOver()) return;  // the end panel stands: nobody moves any more
    // The board is read from where pieces stand: a tap while a move still plays would select
    // from squares the pieces are passing over.
    if (PiecesMoving(scene())) return;
    if (!engine().input().GetTap()) return;
    // Only noted here; fixedUpdate acts on it and clears it.
    click = true;
    // The commands go out now, the move plays at the next physics step: the follower keeps the
    // host's board back until then (it may already carry this very move).
    if (c_follower) c_follower->LocalTapTaken();
    // The other side's moves go through another object, so this one may still hold the side it
    // last passed the turn to. If White's object still said "Black", passing the turn to Black
    // again would be no difference and set no change bit.
    Networks_playerColor(Game::s_player);
    s_temp = GetClickObject();
}

// Sends the position of what was hit, not the object, since the host finds its own piece by
// square. A marker becomes the target and a piece of the side to move becomes the selection;
// anything else just returns its tag, and a miss returns none.
std::optional<std::string> SyncingVars::GetClickObject() {
    engine::GameObject* hit = PickUnderPointer(engine());
    if (!hit || !b_Board) return std::nullopt;
    engine::Log::Info(hit->name());
    const glm::vec3 position = hit->transform().position();
    if (hit->tag() == kMarkerTag) {
        if (isClient()) {
            CallCmdSetnet_clickedQuadPosition(position);
            b_Board->SetClickQuad(position);
        }
        if (isServer()) {
            engine::Log::Info("is server");
            CallCmdSetnet_clickedQuadPosition(position);
        }
    } else if (hit->tag() == Game::s_player + "Pawn") {
        b_Board->FindAllBeatings();
        if (isClient()) {
            CallCmdSetnet_activePawnPosition(position);
            b_Board->SetActivePawn(hit);
        }
        if (isServer()) CallCmdSetnet_activePawnPosition(position);
    }
    return hit->tag();
}

void SyncingVars::fixedUpdate() {
    if (!click) return;
    ActOnTap(s_temp, g_Game, [this] { Move(); });
    click = false;
    // Ends the hold that LocalTapTaken began in update, whether or not the tap led to a move.
    if (c_follower && isLocalPlayer()) c_follower->LocalTapPlayed();
}

void SyncingVars::Move() {
    if (!b_Board) return;
    Board& board = *b_Board;
    engine::GameObject* moving = board.GetActivePawn();
    // Taken before MovePawn, while the piece still stands on its old square. With no piece, or a
    // removed one, it stays empty and the follower is told nothing at the end.
    const std::optional<Square> from = moving && !moving->removed() ? SquareOf(moving->transform().position())
                                                                    : std::nullopt;
    const std::string movedName = moving ? moving->name() : std::string();
    const glm::vec3 target = board.GetClickQuad();
    // Compared with the count after the move: 2 before and 3 after means this move captured.
    const int capturesBefore = CapturesSoFar(board);
    board.MovePawn(target);
    const bool captured = CapturesSoFar(board) > capturesBefore;

    // Stays empty when Game::s_player is neither side, and then the turn does not change.
    std::string next;
    if (Game::s_player == "White") next = "Black";
    else if (Game::s_player == "Black") next = "White";
    if (!next.empty()) {
        bool keepsTurn = false;
        if (board.B_Kill()) {
            // Cleared before the search from the new square, so that an old flag cannot pass for
            // its result.
            board.B_Kill(false);
            board.FindBeating(target, next, movedName);
            // The same side goes on only when this move captured and the piece can capture
            // again; the flag alone would keep the turn after a plain step next to an enemy.
            keepsTurn = KeepsTurn(board, captured);
        }
        if (!keepsTurn) {
            // The first call changes the side on this device, the second tells the host. When this
            // already runs on the host, the second stores the same value again and changes
            // nothing.
            SetPlayerColour(next);
            CallCmdSetPlayerColour(next);
        }
    }
    board.FindAllBeatings();
    Game::DestroyQuads(scene());
    // Only the host reports moves. The last argument is true for a move replayed for the remote
    // player.
    if (isServer() && c_follower && from)
        if (const auto to = SquareOf(target)) c_follower->MovePlayed(*from, *to, !isLocalPlayer());
}

void SyncingVars::SetPlayerColour(const std::string& ChangeTo) {
    Networks_playerColor(ChangeTo);
    Game::s_player = s_playerColor;
}

// --- change handlers ----------------------------------------------------------------------------------

void SyncingVars::SetColor(const std::string& value) {
    // The owner's device has already set the side itself in Move, so a value arriving for its own
    // object is not adopted.
    if (isLocalPlayer()) return;
    engine::Log::Info("hookkolor" + value);
    Networks_playerColor(value);
    Game::s_player = s_playerColor;
    engine::Log::Info(s_playerColor + Game::s_player);
}

// Has no local player test, so the host's own selections pass through here as well. On a client it
// returns without storing the position.
void SyncingVars::CmdSetnet_ActivePawn(const glm::vec3& value) {
    if (!isServer() || !b_Board) return;
    // The grid must match where the pieces stand now, because call1 looks the piece up by its
    // square.
    b_Board->FillArrayg_pawns();
    b_Board->FindAllBeatings();
    Networknet_activePawnPosition(value);
    call1();
}

void SyncingVars::call1() {
    if (!isServer()) {
        engine::Log::Warning("[Server] function 'call1' called on client");
        return;
    }
    // Reads the replicated position, so it must be stored first. An empty square hands null to
    // SetActivePawn.
    if (b_Board) b_Board->SetActivePawn(PieceOnSquareOf(*b_Board, net_activePawnPosition));
}

void SyncingVars::CmdSetnet_ClickedQuad(const glm::vec3& value) {
    // The host's own move is played by fixedUpdate; going on here would play it a second time.
    if (isLocalPlayer() || !isServer()) return;
    Networknet_clickedQuadPosition(value);
    Call2();
}

void SyncingVars::Call2() {
    if (!isServer()) {
        engine::Log::Warning("[Server] function 'Call2' called on client");
        return;
    }
    if (!b_Board) return;
    b_Board->SetClickQuad(net_clickedQuadPosition);
    // Plays at once, not at the next physics step, while the guard of the calling setter is still
    // held. The side change inside Move therefore starts no further handler.
    Move();
}

// --- command senders ------------------------------------------------------------------------------

namespace {

// Writes the command id, then the object's id, then the argument; the invoker at the other end
// reads just the argument. Without a session the message is dropped silently.
template <class WriteArgument>
void SendCommand(SyncingVars& self, std::uint32_t commandId, const char* name, WriteArgument&& write) {
    net::MessageBuilder b(net::MessageKind::Command);
    b.writer().WritePackedUInt32(commandId);
    b.writer().WritePackedUInt32(self.netId());
    write(b.writer());
    if (net::Session* s = self.session()) (void)s->SendCommand(self, std::move(b.writer().bytes()), name);
}

}  // namespace

// On the host the body runs directly, without the queue and the legality checks that remote
// commands pass through. On a client the command becomes a message, and the local board is left to
// the caller.
void SyncingVars::CallCmdSetnet_activePawnPosition(const glm::vec3& pos) {
    if (!isClient()) {
        engine::Log::Error("Command function CmdSetnet_activePawnPosition called on server.");
        return;
    }
    if (isServer()) {
        CmdSetnet_activePawnPosition(pos);
        return;
    }
    SendCommand(*this, kCmdCmdSetnet_activePawnPosition, "CmdSetnet_activePawnPosition",
                [&](net::NetWriter& w) { w.WriteVector3(pos); });
}

void SyncingVars::CallCmdSetnet_clickedQuadPosition(const glm::vec3& pos) {
    if (!isClient()) {
        engine::Log::Error("Command function CmdSetnet_clickedQuadPosition called on server.");
        return;
    }
    if (isServer()) {
        CmdSetnet_clickedQuadPosition(pos);
        return;
    }
    SendCommand(*this, kCmdCmdSetnet_clickedQuadPosition, "CmdSetnet_clickedQuadPosition",
                [&](net::NetWriter& w) { w.WriteVector3(pos); });
}

void SyncingVars::CallCmdSetPlayerColour(const std::string& ChangeTo) {
    if (!isClient()) {
        engine::Log::Error("Command function CmdSetPlayerColour called on server.");
        return;
    }
    if (isServer()) {
        CmdSetPlayerColour(ChangeTo);
        return;
    }
    SendCommand(*this, kCmdCmdSetPlayerColour, "CmdSetPlayerColour", [&](net::NetWriter& w) { w.WriteString(ChangeTo); });
}

// --- command bodies --------------------------------------------------------------------------------

void SyncingVars::CmdSetnet_activePawnPosition(const glm::vec3& pos) {
    Networknet_activePawnPosition(pos);
    // On a host the handler has made this selection already. On a server that is not also a client
    // no handler runs, and this line alone selects the piece.
    if (b_Board) b_Board->SetActivePawn(PieceOnSquareOf(*b_Board, net_activePawnPosition));
}

void SyncingVars::CmdSetnet_clickedQuadPosition(const glm::vec3& pos) {
    Networknet_clickedQuadPosition(pos);
    // The handler returns early for the host's own player, so this is where that player's target
    // reaches the board.
    if (b_Board) b_Board->SetClickQuad(net_clickedQuadPosition);
}

void SyncingVars::CmdSetPlayerColour(const std::string& ChangeTo) {
    Networks_playerColor(ChangeTo);
    Game::s_player = s_playerColor;
}

// --- command invokers ------------------------------------------------------------------------------
// Each reads its whole argument first: a command the session has to drop as malformed must not
// have done anything.

void SyncingVars::InvokeCmdCmdSetnet_activePawnPosition(net::NetObject& target, net::NetReader& reader) {
    const glm::vec3 pos = reader.ReadVector3();
    SyncingVars* self = AsSyncingVars(target);
    if (!reader.ok() || !reader.atEnd() || !self) return;
    if (!target.isServer()) {
        engine::Log::Error("Command CmdSetnet_activePawnPosition called on client.");
        return;
    }
    // Queued even when the pieces stand, so that a newer command cannot overtake one still
    // waiting.
    self->waiting_.emplace_back(Selection{pos});
    self->RunWaiting();
}

void SyncingVars::InvokeCmdCmdSetnet_clickedQuadPosition(net::NetObject& target, net::NetReader& reader) {
    const glm::vec3 pos = reader.ReadVector3();
    SyncingVars* self = AsSyncingVars(target);
    if (!reader.ok() || !reader.atEnd() || !self) return;
    if (!target.isServer()) {
        engine::Log::Error("Command CmdSetnet_clickedQuadPosition called on client.");
        return;
    }
    self->waiting_.emplace_back(Target{pos});
    self->RunWaiting();
}

void SyncingVars::InvokeCmdCmdSetPlayerColour(net::NetObject& target, net::NetReader& reader) {
    std::string changeTo = reader.ReadString();
    SyncingVars* self = AsSyncingVars(target);
    if (!reader.ok() || !reader.atEnd() || !self) return;
    if (!target.isServer()) {
        engine::Log::Error("Command CmdSetPlayerColour called on client.");
        return;
    }
    // Waits in line like the others because it is judged against Game::s_player, which the move
    // queued before it may still have to change.
    self->waiting_.emplace_back(SideChange{std::move(changeTo)});
    self->RunWaiting();
}

void SyncingVars::RunWaiting() {
    // Tested again before each command: a target just carried out may have set a piece moving, and
    // the side change behind it then stays queued for a later update.
    while (!waiting_.empty() && !PiecesMoving(scene())) {
        const RemoteCommand command = std::move(waiting_.front());
        waiting_.pop_front();
        RunRemote(command);
    }
}

// Legality is judged now and not on arrival, since the board may have changed while the command
// waited. A refused command is gone for good and the next one gets its turn; without a board,
// commands are dropped too.
void SyncingVars::RunRemote(const RemoteCommand& command) {
    if (!b_Board) return;
    // Derived from the connection that owns the object, so the sender has no say in which side it
    // plays.
    const std::string side = OwnerSide();
    if (const auto* s = std::get_if<Selection>(&command)) {
        if (const std::string why = RefuseSelection(*b_Board, side, s->pos); !why.empty())
            return engine::Log::Warning("Ignored " + side + "'s selection: " + why);
        CmdSetnet_activePawnPosition(s->pos);
    } else if (const auto* t = std::get_if<Target>(&command)) {
        if (const std::string why = RefuseTarget(*b_Board, side, t->pos); !why.empty())
            return engine::Log::Warning("Ignored " + side + "'s move: " + why);
        CmdSetnet_clickedQuadPosition(t->pos);
    } else if (const auto* c = std::get_if<SideChange>(&command)) {
        if (const std::string why = RefuseSideChange(c->to); !why.empty())
            return engine::Log::Warning("Ignored " + side + "'s change of side: " + why);
        CmdSetPlayerColour(c->to);
    }
}

// --- state ---------------------------------------------------------------------------------------------

bool SyncingVars::OnSerialize(net::NetWriter& writer, bool initialState) {
    const SyncingVarsValues values{s_playerColor, net_clickedQuadPosition, net_activePawnPosition};
    if (initialState) {
        WriteWholeState(writer, values);
        return true;
    }
    // With change bits 5, for example, the side to move (1) and the selected piece's position (4)
    // are due.
    return WriteChange(writer, syncVarDirtyBits(), values);
}

bool SyncingVars::OnDeserialize(net::NetReader& reader, bool initialState) {
    if (initialState) {
        const auto whole = ReadWholeState(reader);
        if (!whole) return false;
        // The whole state is stored as it is: no change handler runs.
        s_playerColor = whole->playerColor;
        net_clickedQuadPosition = whole->clickedQuad;
        net_activePawnPosition = whole->activePawn;
        return true;
    }
    const auto change = ReadChange(reader);
    // Nothing has been applied yet when reading fails, so a bad message leaves the values as they
    // were.
    if (!change) return false;
    if (change->playerColor) SetColor(*change->playerColor);
    // On a client both position handlers return at once, so only the side to move takes effect
    // there and the positions keep what the whole state gave them.
    if (change->clickedQuad) CmdSetnet_ClickedQuad(*change->clickedQuad);
    if (change->activePawn) CmdSetnet_ActivePawn(*change->activePawn);
    return true;
}

}  // namespace c3d::online
