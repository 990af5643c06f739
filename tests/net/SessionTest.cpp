// The session layer over ENet on loopback: joining, replicated state, commands and who may send
// them, malformed input, refusals, lost and resumed seats, ends of sessions.
#include "SessionFixture.h"

namespace net::test {
namespace {

class NetSession : public SessionFixture {};

// Follows one value along both routes to a client: 41 inside the whole state sent on joining, then
// 42 as a change update. The changeReads counter tells the two apart, since only the change branch
// of OnDeserialize raises it.
TEST_F(NetSession, AClientJoinsSeesBothPlayersAndFollowsTheServersChanges) {
    RecordingListener hostSide, clientSide;
    Session host(hostSide, FastConfig());
    Session client(clientSide, FastConfig());
    std::string error;
    // Port 0 lets the system choose a free port, which boundPort then reports, so tests running
    // side by side do not collide.
    ASSERT_TRUE(host.StartHost(0, error)) << error;
    ASSERT_NE(host.boundPort(), 0);
    ASSERT_EQ(hostSide.probes.size(), 1u) << "the host's own player exists at once";
    Probe& hostPlayer = *hostSide.probes.front();
    EXPECT_TRUE(hostPlayer.isLocalPlayer());
    EXPECT_TRUE(hostPlayer.isServer());
    EXPECT_TRUE(hostPlayer.isClient()) << "a host runs a client too";
    // Assigned without Set, so the dirty bit stays clear and no change update could be what
    // delivers the 41.
    hostPlayer.value = 41;  // part of the whole state a newcomer gets

    ASSERT_TRUE(client.StartClient("127.0.0.1", host.boundPort(), "", error)) << error;
    // Two mirrors are due, the client's own player and a copy of the host's, and the checks below
    // need both.
    ASSERT_TRUE(PumpUntil([&] { return clientSide.probes.size() == 2; }, {&host, &client}));
    EXPECT_TRUE(clientSide.Saw("client connect 1"));
    EXPECT_TRUE(hostSide.Saw("server connect 1"));
    ASSERT_EQ(hostSide.probes.size(), 2u);
    Probe* mine = clientSide.Mine();
    Probe* hostsCopy = clientSide.NotMine();
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(hostsCopy, nullptr);
    EXPECT_EQ(hostsCopy->value, 41u) << "the whole state arrives with the object";
    EXPECT_FALSE(hostsCopy->isServer());
    EXPECT_TRUE(mine->isClient());
    EXPECT_EQ(hostsCopy->changeReads, 0) << "a whole state is no change update";

    // Set raises bit 1, the update carries mask 1 and the number 42, and the client's changeReads
    // goes from 0 to 1.
    hostPlayer.Set(42);
    ASSERT_TRUE(PumpUntil([&] { return hostsCopy->value == 42; }, {&host, &client}));
    EXPECT_EQ(hostsCopy->changeReads, 1);
    EXPECT_EQ(hostPlayer.syncVarDirtyBits(), 0u) << "bits are cleared once sent";

    // No bits set: nothing is sent at the next ticks.
    PumpFor(0.1, {&host, &client});
    // A count still at 1 shows that the ticks in between sent no empty updates, as an update with
    // mask 0 would have raised it too.
    EXPECT_EQ(hostsCopy->changeReads, 1);
}

// Ownership is checked at both ends: SendCommand refuses on the client, and the server refuses
// again when a raw peer goes round that first check.
TEST_F(NetSession, CommandsRunOnTheServerForTheSendersOwnObjectOnly) {
    RecordingListener hostSide, clientSide;
    Session host(hostSide, FastConfig());
    Session client(clientSide, FastConfig());
    std::string error;
    ASSERT_TRUE(host.StartHost(0, error)) << error;
    ASSERT_TRUE(client.StartClient("127.0.0.1", host.boundPort(), "", error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return clientSide.probes.size() == 2; }, {&host, &client}));

    Probe* mine = clientSide.Mine();
    Probe* hostsCopy = clientSide.NotMine();
    // The client's own copy is not changed here. The server adds 5 to 0, and the new value returns
    // as a change update, which is what the wait below looks for.
    ASSERT_TRUE(client.SendCommand(*mine, Probe::AddCommand(mine->netId(), 5), "CmdProbeAdd"));
    Probe* serverCopyOfMine = nullptr;
    // An object has the same id on both sides, which is how the server's counterpart of the
    // client's player is found.
    for (const auto& p : hostSide.probes)
        if (p->netId() == mine->netId()) serverCopyOfMine = p.get();
    ASSERT_NE(serverCopyOfMine, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return mine->value == 5; }, {&host, &client})) << "the result comes back as state";
    EXPECT_EQ(serverCopyOfMine->commandsRun, 1);

    // The sending side refuses a command for an object it does not own…
    log->clear();
    // The refusal happens before anything is sent, so its result and log line can be checked
    // without pumping. The line names object 1, the id the host's player received.
    EXPECT_FALSE(client.SendCommand(*hostsCopy, Probe::AddCommand(hostsCopy->netId(), 1), "CmdProbeAdd"));
    EXPECT_EQ(log->count("Net: CmdProbeAdd not sent: this client does not own object 1"), 1u);
    // …and so does the server when a peer sends one anyway.
    RawPeer raw;
    // The next server reports to the same listener, so the old one is stopped and its probes
    // cleared first. From then on the front probe is the new server's own player.
    host.Stop();
    hostSide.probes.clear();
    Session server(hostSide, FastConfig());
    ASSERT_TRUE(server.StartHost(0, error)) << error;
    const std::uint32_t hostsObject = hostSide.probes.front()->netId();
    (void)RawJoin(server, raw);
    // The join may have logged lines of its own, and the count below must see only what the forged
    // command causes.
    log->clear();
    Bytes forged = Probe::AddCommand(hostsObject, 1000);
    // RawPeer sends bytes as they are, so the length a session would fill in has to be set by
    // hand. The message is then well formed, and ownership is the only ground for refusing it.
    ASSERT_TRUE(SealMessage(forged));
    raw.Send(forged);
    ASSERT_TRUE(PumpUntil([&] { return log->count("Net: dropped a message from connection 1: CmdProbeAdd for object " +
                                                  std::to_string(hostsObject) + ", which it does not own") == 1; },
                          {&server}, &raw));
    // The value and the run count together show that the handler was not entered, rather than
    // entered and left without effect.
    EXPECT_EQ(hostSide.probes.front()->value, 0u) << "the host's object is untouched";
    EXPECT_EQ(hostSide.probes.front()->commandsRun, 0);
}

// Sends each bad packet over the same connection and expects exactly one log line for it, with the
// player's object untouched. A sound command at the end proves that the refusals did not cost the
// peer its connection.
TEST_F(NetSession, MalformedMessagesAreDroppedWithOneLineEachAndThePeerStays) {
    RecordingListener serverSide;
    Session server(serverSide, FastConfig());
    std::string error;
    ASSERT_TRUE(server.StartHost(0, error)) << error;
    RawPeer raw;
    (void)RawJoin(server, raw);
    Probe* peersObject = nullptr;
    // The first remote connection is number 1, so this finds the raw peer's player and not the
    // host's own.
    for (const auto& p : serverSide.probes)
        if (p->owner() == 1) peersObject = p.get();
    ASSERT_NE(peersObject, nullptr);
    const std::uint32_t id = peersObject->netId();

    // Writes the argument bytes raw, without a length or a check, so a case can cut them short or
    // add too many. The result is sealed, which leaves the chosen defect as the only one.
    auto command = [](std::uint32_t commandId, std::uint32_t netId, Bytes argument) {
        MessageBuilder b(MessageKind::Command);
        b.writer().WritePackedUInt32(commandId);
        b.writer().WritePackedUInt32(netId);
        b.writer().WriteBytes(argument);
        return *b.Seal();
    };
    // A message starts with a two-byte payload length and a two-byte kind, low byte first: 00 00
    // 0B 00 is an empty message of kind 11, and 10 00 05 00 01 promises 16 bytes but brings one.
    // The argument 80 announces a further byte that is not there, while 01 02 is the number 1 with
    // one byte left over. The oversized packet is 4096 + 10 = 4106 bytes.
    const struct {
        const char* why;
        Bytes packet;
        std::string line;  // the one warning it must cause
    } cases[] = {
        {"a packet that ends inside a header", {0x01, 0x00, 0x05}, "packet ends inside a message"},
        {"a length beyond the packet", {0x10, 0x00, 0x05, 0x00, 0x01}, "packet ends inside a message"},
        {"an unknown message kind", {0x00, 0x00, 0x0B, 0x00}, "unknown message kind 11"},
        {"a kind only the server sends", Encode(Destroy{id}), "a destroy message is the server's to send"},
        {"a second hello", Encode(Hello{"checkers3d", 1, BehaviourTable::Digest(), ""}), "a second hello"},
        {"an unknown command id", command(12345, id, {0x01}), "unknown command id 12345"},
        {"a command for no object", command(Probe::kProbeAdd, 999, {0x01}),
         "CmdProbeAdd for object 999, which does not exist"},
        {"a truncated argument", command(Probe::kProbeAdd, id, {0x80}), "malformed argument of CmdProbeAdd: truncated"},
        {"an argument with bytes left over", command(Probe::kProbeAdd, id, {0x01, 0x02}),
         "1 bytes after the argument of CmdProbeAdd"},
        {"a command header cut short", {0x01, 0x00, 0x05, 0x00, 0x80}, "malformed command: truncated"},
        {"an oversized packet", Bytes(kMaxPacketBytes + 10, 0), "packet of 4106 bytes"},
    };
    for (const auto& c : cases) {
        log->clear();
        raw.Send(c.packet);
        const std::string expected = "Net: dropped a message from connection 1: ";
        ASSERT_TRUE(PumpUntil([&] { return !log->lines().empty(); }, {&server}, &raw)) << c.why;
        // The wait above ends at the first line. This short extra time gives a second one the
        // chance to appear and fail the count.
        PumpFor(0.02, {&server}, &raw);
        ASSERT_EQ(log->lines().size(), 1u) << c.why;
        // rfind from position 0 yields 0 only if the line begins with the expected text.
        EXPECT_EQ(log->lines().front().text.rfind(expected, 0), 0u) << c.why << ": " << log->lines().front().text;
        EXPECT_NE(log->lines().front().text.find(c.line), std::string::npos)
            << c.why << ": " << log->lines().front().text;
        EXPECT_EQ(peersObject->commandsRun, 0) << c.why;
    }
    // Still connected and served: a sound command runs.
    Bytes good = Probe::AddCommand(id, 3);
    ASSERT_TRUE(SealMessage(good));
    raw.Send(good);
    ASSERT_TRUE(PumpUntil([&] { return peersObject->commandsRun == 1; }, {&server}, &raw));
    EXPECT_EQ(peersObject->value, 3u);
    EXPECT_FALSE(raw.disconnected);
}

// Covers two separate gates: a peer that connects properly but speaks before its hello, and one
// whose connect number is wrong and which is turned away without having sent a message.
TEST_F(NetSession, MessagesBeforeAHelloAndConnectionsOfAnotherKindAreRefused) {
    RecordingListener serverSide;
    Session server(serverSide, FastConfig());
    std::string error;
    ASSERT_TRUE(server.StartHost(0, error)) << error;

    RawPeer early;
    early.Connect(server.boundPort());
    ASSERT_TRUE(PumpUntil([&] { return early.connected; }, {&server}, &early));
    log->clear();
    // Sound and sealed, so the absent hello is the only reason to drop it.
    Bytes command = Probe::AddCommand(1, 1);
    ASSERT_TRUE(SealMessage(command));
    early.Send(command);
    ASSERT_TRUE(PumpUntil([&] { return log->count("Net: dropped a message from a connection that has not said hello: "
                                                  "command before its hello") == 1; },
                          {&server}, &early));

    RawPeer stranger;
    stranger.Connect(server.boundPort(), 0x12345678u);
    ASSERT_TRUE(PumpUntil([&] { return stranger.disconnected; }, {&server}, &stranger));
    EXPECT_TRUE(log->contains("Net: refused a connection that is not a game of ours"));
}

// Each case alters one field of the client's configuration while the server keeps the usual one,
// so the reason the client receives can come only from that field.
TEST_F(NetSession, HellosOfAnotherGameProtocolOrVersionAreRefusedWithTheReason) {
    const struct {
        const char* why;
        std::function<void(SessionConfig&)> change;
        std::string reason;
    } cases[] = {
        {"another game", [](SessionConfig& c) { c.gameId = "chess"; }, "this is not a checkers3d game"},
        {"another protocol", [](SessionConfig& c) { c.protocol = 2; }, "protocol 2 (this game speaks 1)"},
    };
    for (const auto& c : cases) {
        RecordingListener serverSide, clientSide;
        Session server(serverSide, FastConfig());
        SessionConfig other = FastConfig();
        c.change(other);
        Session client(clientSide, other);
        std::string error;
        ASSERT_TRUE(server.StartHost(0, error)) << error;
        ASSERT_TRUE(client.StartClient("127.0.0.1", server.boundPort(), "", error)) << error;
        ASSERT_TRUE(PumpUntil([&] { return !client.active(); }, {&server, &client})) << c.why;
        EXPECT_TRUE(clientSide.Saw("client disconnect rejected: " + c.reason)) << c.why;
        // The one probe is the host's own player; a refused hello must not reach CreatePlayer.
        EXPECT_EQ(serverSide.probes.size(), 1u) << c.why << ": no player was made";
    }
    // Another set of networked classes: the versions differ.
    RecordingListener serverSide;
    Session server(serverSide, FastConfig());
    std::string error;
    ASSERT_TRUE(server.StartHost(0, error)) << error;
    // Sessions in one process share one BehaviourTable and so one digest. Only a hand-made hello
    // can carry a different one, here the real digest plus 1.
    RawPeer raw;
    raw.Connect(server.boundPort());
    ASSERT_TRUE(PumpUntil([&] { return raw.connected; }, {&server}, &raw));
    raw.Send(Encode(Hello{"checkers3d", 1, BehaviourTable::Digest() + 1, ""}));
    ASSERT_TRUE(PumpUntil([&] { return raw.disconnected; }, {&server}, &raw));
    // The reject came ahead of the disconnect, and RawPeer has kept its packet, so it can still be
    // read now that the connection is gone.
    const auto rejects = raw.Payloads(MessageKind::Reject);
    ASSERT_EQ(rejects.size(), 1u);
    std::string why;
    EXPECT_EQ(DecodeReject(rejects.front(), why)->reason, "the game versions differ");
}

// The game has room for the host's player and one remote player, so the second client is the one
// refused.
TEST_F(NetSession, AThirdDeviceIsToldTheGameIsFull) {
    RecordingListener hostSide, first, second;
    Session host(hostSide, FastConfig());
    Session a(first, FastConfig());
    Session b(second, FastConfig());
    std::string error;
    ASSERT_TRUE(host.StartHost(0, error)) << error;
    ASSERT_TRUE(a.StartClient("127.0.0.1", host.boundPort(), "", error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return a.clientConnected(); }, {&host, &a}));
    ASSERT_TRUE(b.StartClient("127.0.0.1", host.boundPort(), "", error)) << error;
    // The seated client is polled as well, so that it would notice if the refusal disturbed its
    // own connection.
    ASSERT_TRUE(PumpUntil([&] { return !b.active(); }, {&host, &a, &b}));
    EXPECT_TRUE(second.Saw("client disconnect rejected: the game is full"));
    EXPECT_TRUE(a.clientConnected()) << "the player in the game stays";
    EXPECT_EQ(hostSide.probes.size(), 2u);
}

// Follows one seat through loss, two refused claims and its return. The object on the host stays
// the same throughout, and its id and value are compared at the end.
TEST_F(NetSession, ALostPlayersSeatIsHeldAndTakenBackWithItsToken) {
    RecordingListener hostSide, clientSide;
    Session host(hostSide, FastConfig());
    std::string error;
    ASSERT_TRUE(host.StartHost(0, error)) << error;
    // A raw peer is used because it can vanish; a Session that stops is reported as having left,
    // and then no seat is held.
    auto raw = std::make_unique<RawPeer>();
    const std::string token = RawJoin(host, *raw);
    ASSERT_EQ(token.size(), 32u);
    ASSERT_EQ(hostSide.probes.size(), 2u);
    Probe* seatObject = hostSide.probes.back().get();
    // Set before the loss, so that the 7 the returning player sees must have been kept with the
    // held object.
    seatObject->Set(7);

    raw->Vanish();
    // Nothing announces the loss, so this waits until the server's ENet timeout, at most 600 ms by
    // the configuration, gives the peer up.
    ASSERT_TRUE(PumpUntil([&] { return hostSide.Saw("server disconnect 1 lost"); }, {&host}));
    EXPECT_EQ(host.heldSeats(), 1);
    EXPECT_EQ(hostSide.probes.size(), 2u) << "the seat's object waits for its player";

    // Nobody else takes the held seat.
    {
        RecordingListener strangerSide;
        // Without a token the caller counts as a new player, and a held seat counts as taken, so
        // the game is full although one player is away.
        Session stranger(strangerSide, FastConfig());
        ASSERT_TRUE(stranger.StartClient("127.0.0.1", host.boundPort(), "", error)) << error;
        ASSERT_TRUE(PumpUntil([&] { return !stranger.active(); }, {&host, &stranger}));
        EXPECT_TRUE(strangerSide.Saw("client disconnect rejected: the game is full"));
    }
    {
        RecordingListener guesserSide;
        Session guesser(guesserSide, FastConfig());
        // Presenting a token is judged differently from presenting none: a failed claim is
        // answered with "that game is over" instead of "the game is full".
        ASSERT_TRUE(guesser.StartClient("127.0.0.1", host.boundPort(), std::string(32, '0'), error)) << error;
        ASSERT_TRUE(PumpUntil([&] { return !guesser.active(); }, {&host, &guesser}));
        EXPECT_TRUE(guesserSide.Saw("client disconnect rejected: that game is over"));
    }

    Session back(clientSide, FastConfig());
    ASSERT_TRUE(back.StartClient("127.0.0.1", host.boundPort(), token, error)) << error;
    // The returning client starts with no mirrors and has to be sent both objects again, its own
    // and the host's.
    ASSERT_TRUE(PumpUntil([&] { return clientSide.probes.size() == 2; }, {&host, &back}));
    EXPECT_TRUE(clientSide.Saw("client connect 1 resumed"));
    EXPECT_TRUE(hostSide.Saw("server connect 1 resumed"));
    EXPECT_EQ(host.heldSeats(), 0);
    ASSERT_NE(clientSide.Mine(), nullptr);
    EXPECT_EQ(clientSide.Mine()->netId(), seatObject->netId()) << "the same object, owned again";
    EXPECT_EQ(clientSide.Mine()->value, 7u);
    ASSERT_TRUE(back.SendCommand(*clientSide.Mine(), Probe::AddCommand(seatObject->netId(), 1), "CmdProbeAdd"));
    // The step from 7 to 8 shows that the server accepts the new connection as the object's owner.
    ASSERT_TRUE(PumpUntil([&] { return seatObject->value == 8; }, {&host, &back}));
}

// Shows both ways a seat ends: a lost player's after the grace period, with its object destroyed,
// and a leaving player's at once.
TEST_F(NetSession, AHeldSeatExpiresAfterTheGracePeriodAndALeftPlayerHasNone) {
    RecordingListener hostSide;
    SessionConfig config = FastConfig();
    config.graceSeconds = 0.3;
    Session host(hostSide, config);
    std::string error;
    ASSERT_TRUE(host.StartHost(0, error)) << error;
    auto raw = std::make_unique<RawPeer>();
    (void)RawJoin(host, *raw);
    // The id is copied now because the Probe itself is freed when the seat expires.
    const std::uint32_t seatObject = hostSide.probes.back()->netId();
    raw->Vanish();
    ASSERT_TRUE(PumpUntil([&] { return hostSide.Saw("seat expired 1"); }, {&host}));
    EXPECT_TRUE(hostSide.Saw("destroyed " + std::to_string(seatObject)));
    EXPECT_EQ(host.heldSeats(), 0);
    EXPECT_EQ(hostSide.probes.size(), 1u);

    RecordingListener clientSide;
    Session client(clientSide, config);
    ASSERT_TRUE(client.StartClient("127.0.0.1", host.boundPort(), "", error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return client.clientConnected(); }, {&host, &client}));
    client.Stop();
    // The second player is connection 2, as the expired seat's number is not given out again. Stop
    // lets the server tell leaving from loss, hence "left" and not "lost".
    ASSERT_TRUE(PumpUntil([&] { return hostSide.Saw("server disconnect 2 left"); }, {&host}));
    EXPECT_EQ(host.heldSeats(), 0) << "a player who left keeps no seat";
    EXPECT_EQ(hostSide.probes.size(), 1u);
}

TEST_F(NetSession, StoppingTheHostTellsItsClientAndClientsOfNoServerGiveUp) {
    RecordingListener hostSide, clientSide;
    Session host(hostSide, FastConfig());
    Session client(clientSide, FastConfig());
    std::string error;
    ASSERT_TRUE(host.StartHost(0, error)) << error;
    ASSERT_TRUE(client.StartClient("127.0.0.1", host.boundPort(), "", error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return clientSide.probes.size() == 2; }, {&host, &client}));
    // Read while the host still runs. After Stop nobody listens on this port, which makes it the
    // address for the client that finds no server.
    const std::uint16_t port = host.boundPort();
    host.Stop();
    EXPECT_FALSE(host.active());
    EXPECT_TRUE(hostSide.probes.empty()) << "a stopped session hands its objects back";
    // Only the client is polled, so the host's notice must have gone out during Stop itself.
    ASSERT_TRUE(PumpUntil([&] { return !client.active(); }, {&client}));
    EXPECT_TRUE(clientSide.Saw("client disconnect server stopped: the host ended the game"));
    EXPECT_TRUE(clientSide.probes.empty()) << "the mirrors go with the session";

    RecordingListener lonely;
    Session nobody(lonely, FastConfig());
    ASSERT_TRUE(nobody.StartClient("127.0.0.1", port, "", error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return !nobody.active(); }, {&nobody}));
    // The attempt ends after the one-second connect timeout, and a single event shows that no
    // connect was reported before the failure.
    ASSERT_EQ(lonely.events.size(), 1u);
    EXPECT_EQ(lonely.events.front().rfind("client disconnect connect failed", 0), 0u) << lonely.events.front();
}

TEST_F(NetSession, GameMessagesReachTheOtherSideAndAPortInUseIsReported) {
    RecordingListener hostSide, clientSide;
    Session host(hostSide, FastConfig());
    Session client(clientSide, FastConfig());
    std::string error;
    ASSERT_TRUE(host.StartHost(0, error)) << error;
    ASSERT_TRUE(client.StartClient("127.0.0.1", host.boundPort(), "", error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return client.clientConnected(); }, {&host, &client}));
    auto message = [](const char* text) {
        // The first user kind is 32, so this is the kind 35 that the events below name.
        MessageBuilder b(kFirstUserKind + 3);
        b.writer().WriteString(text);
        return *b.Seal();
    };
    host.SendToAllClients(message("to clients"));
    client.SendToServer(message("to the server"));
    // Messages from the server carry the sender number 4294967295, the largest 32-bit value, while
    // the client's arrive under its connection number 1.
    ASSERT_TRUE(PumpUntil([&] { return clientSide.Saw("message 35 from 4294967295: to clients") &&
                                       hostSide.Saw("message 35 from 1: to the server"); },
                          {&host, &client}));

    RecordingListener other;
    Session second(other, FastConfig());
    // The first host is still active and holds the port, so the second must return false and fill
    // in error.
    EXPECT_FALSE(second.StartHost(host.boundPort(), error));
    EXPECT_NE(error.find("cannot listen on UDP port"), std::string::npos) << error;
}

}  // namespace
}  // namespace net::test
