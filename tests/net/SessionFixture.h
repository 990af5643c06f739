/*
 * Supplies what a session test is built from and the loops that drive it. Sessions call into a
 * RecordingListener, which owns the Probe objects it creates and turns callbacks into text events
 * that tests compare by exact string. The test thread advances both kinds of endpoint, a Session
 * through Poll and a RawPeer through Service, so PumpUntil and PumpFor must be given each endpoint
 * whose traffic a test waits for. RawPeer passes bytes to ENet unchecked, and RawJoin takes one
 * through connect, hello and welcome in that order. Commands are registered before the first test,
 * since a hello carries the digest of that table.
 */
#pragma once
// Sessions talking over loopback in one process: a probe object with one replicated number and
// one command, a listener that keeps what the session asks of it, and a raw ENet peer that can
// send anything (what a broken or hostile game would send) and vanish without a goodbye.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "net/BehaviourTable.h"
#include "net/Messages.h"
#include "net/Session.h"

namespace net::test {

using Bytes = std::vector<std::uint8_t>;

// One replicated number (change bit 1); the command kProbeAdd adds its argument on the server.
class Probe final : public NetObject {
public:
    static constexpr std::uint32_t kProbeAdd = 77;
    std::uint32_t value = 0;
    int changeReads = 0;
    int commandsRun = 0;

    // Raises the bit that OnSerialize tests. Assigning value directly leaves it clear, so such a
    // change goes out only with a whole state.
    void Set(std::uint32_t v) {
        value = v;
        SetDirtyBit(1);
    }
    [[nodiscard]] std::string_view netClassName() const override { return "Probe"; }
    // A whole state is the bare number. A change update is a bit mask, then the number only if its
    // bit is set: 42 with the bit set gives 01 2A, and with no bit set 00 is written and the
    // result is false.
    bool OnSerialize(NetWriter& w, bool initialState) override {
        if (initialState) {
            w.WritePackedUInt32(value);
            return true;
        }
        const std::uint32_t bits = syncVarDirtyBits() & 1u;
        w.WritePackedUInt32(bits);
        if (bits) w.WritePackedUInt32(value);
        return bits != 0;
    }
    // Both branches read into locals and assign only after the checks, so a refused update leaves
    // value and changeReads as they were.
    bool OnDeserialize(NetReader& r, bool initialState) override {
        if (initialState) {
            const std::uint32_t v = r.ReadPackedUInt32();
            if (!r.ok()) return false;
            value = v;
            return true;
        }
        const std::uint32_t bits = r.ReadPackedUInt32();
        // With the bit clear no number follows in the data, and the present value stands in so
        // that the assignment below changes nothing.
        const std::uint32_t v = (bits & 1u) ? r.ReadPackedUInt32() : value;
        // A bit above the first would announce a field this class cannot read, so the whole update
        // is refused.
        if (!r.ok() || bits > 1u) return false;
        value = v;
        ++changeReads;
        return true;
    }

    static void RegisterCommands() {
        BehaviourTable::RegisterBehaviour("Probe", 0);
        BehaviourTable::RegisterCommand(kProbeAdd, "Probe", "CmdProbeAdd", [](NetObject& target, NetReader& r) {
            const std::uint32_t n = r.ReadPackedUInt32();
            // Nothing is changed until the argument is known to be complete, with no bytes after
            // it, and the target to be the server's copy.
            if (!r.ok() || !r.atEnd() || !target.isServer()) return;
            // The cast is unchecked: it relies on the command being registered for Probe and on
            // the listener creating no other class.
            auto& probe = static_cast<Probe&>(target);
            ++probe.commandsRun;
            // Going through Set is what sends the sum back to clients as state. The unsigned
            // addition wraps on overflow.
            probe.Set(probe.value + n);
        });
    }
    // The payload is command id, object id, argument, each packed: object 2 and argument 5 give 4D
    // 02 05. A test that sends it through RawPeer must call SealMessage first.
    static Bytes AddCommand(std::uint32_t netId, std::uint32_t n) {
        MessageBuilder b(MessageKind::Command);
        b.writer().WritePackedUInt32(kProbeAdd);
        b.writer().WritePackedUInt32(netId);
        b.writer().WritePackedUInt32(n);
        return std::move(b.writer().bytes());  // length still 0: the session seals it
    }
};

// Tests declare the listener before the Session that uses it, so it is destroyed later and the
// object pointers it handed out do not outlive it.
class RecordingListener final : public SessionListener {
public:
    // Holding pointers keeps each Probe at its address while the vector grows, which the raw
    // pointers given to sessions and tests depend on.
    std::vector<std::unique_ptr<Probe>> probes;
    std::vector<std::string> events;
    bool refusePlayers = false;

    NetObject* CreatePlayer(ConnectionId connection) override {
        if (refusePlayers) return nullptr;
        events.push_back("player for " + std::to_string(connection));
        probes.push_back(std::make_unique<Probe>());
        return probes.back().get();
    }
    NetObject* CreateMirror(std::string_view className, std::uint32_t netId, bool yours) override {
        if (className != "Probe") return nullptr;
        events.push_back("mirror " + std::to_string(netId) + (yours ? " (mine)" : ""));
        probes.push_back(std::make_unique<Probe>());
        return probes.back().get();
    }
    // The event is written first because erasing frees the object, after which its id can no
    // longer be read.
    void DestroyObject(NetObject& object) override {
        events.push_back("destroyed " + std::to_string(object.netId()));
        std::erase_if(probes, [&](const auto& p) { return p.get() == &object; });
    }
    void OnServerConnected(ConnectionId c, bool resumed) override {
        events.push_back("server connect " + std::to_string(c) + (resumed ? " resumed" : ""));
    }
    void OnServerDisconnected(ConnectionId c, DisconnectReason r) override {
        events.push_back("server disconnect " + std::to_string(c) + " " + ToString(r));
    }
    void OnSeatExpired(ConnectionId c) override { events.push_back("seat expired " + std::to_string(c)); }
    void OnClientConnected(ConnectionId self, bool resumed) override {
        events.push_back("client connect " + std::to_string(self) + (resumed ? " resumed" : ""));
    }
    void OnClientDisconnected(DisconnectReason r, const std::string& detail) override {
        events.push_back(std::string("client disconnect ") + ToString(r) + ": " + detail);
    }
    void OnMessage(ConnectionId from, std::uint16_t kind, NetReader& payload) override {
        const std::string text = payload.ReadString();
        events.push_back("message " + std::to_string(kind) + " from " + std::to_string(from) + ": " + text);
    }

    // Matches the whole text of an event, but says nothing of how often or in what order it came.
    [[nodiscard]] bool Saw(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    Probe* Mine() const {
        for (const auto& p : probes)
            if (p->isLocalPlayer()) return p.get();
        return nullptr;
    }
    Probe* NotMine() const {
        for (const auto& p : probes)
            if (!p->isLocalPlayer()) return p.get();
        return nullptr;
    }
};

// An ENet peer under the test's own control.
class RawPeer {
public:
    RawPeer() { host_ = enet_host_create(nullptr, 1, 2, 0, 0); }
    ~RawPeer() {
        if (host_) enet_host_destroy(host_);
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    // Only starts the handshake; connected turns true in a later Service. The magic number travels
    // with the connect request, where the server can judge it before any message.
    void Connect(std::uint16_t port, enet_uint32 magic = 0x43334401u) {
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = port;
        peer_ = enet_host_connect(host_, &a, 2, magic);
    }
    // ENet copies the bytes, so the caller may reuse them. The flush sends at once instead of at
    // the next Service.
    void Send(const Bytes& bytes) {
        ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        enet_peer_send(peer_, 0, p);
        enet_host_flush(host_);
    }
    // Handles what arrived; keeps packets and notes connect and disconnect.
    void Service() {
        ENetEvent e;
        // A timeout of 0 drains what is waiting without blocking, and the null check lets a test
        // go on pumping after Vanish.
        while (host_ && enet_host_service(host_, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                packets.emplace_back(e.packet->data, e.packet->data + e.packet->dataLength);
                enet_packet_destroy(e.packet);
            }
        }
    }
    // Gone without a word: the server only learns of it by its timeout.
    void Vanish() {
        // This frees the peer along with the host and sends no disconnect. Connect and Send must
        // not be called afterwards.
        enet_host_destroy(host_);
        host_ = nullptr;
    }
    // The messages of every packet received so far, of one kind.
    std::vector<Bytes> Payloads(MessageKind kind) const {
        std::vector<Bytes> out;
        for (const Bytes& p : packets) {
            const SplitResult split = SplitPacket(p);
            for (const MessageView& m : split.messages)
                if (m.kind == static_cast<std::uint16_t>(kind)) out.emplace_back(m.payload.begin(), m.payload.end());
        }
        return out;
    }

    bool connected = false;
    bool disconnected = false;
    std::vector<Bytes> packets;

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

class SessionFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Probe::RegisterCommands(); }

    // The short timeouts let a vanished peer be noticed quickly, while the grace period outlasts
    // PumpUntil's 20-second guard, so a held seat does not expire during a single wait.
    static SessionConfig FastConfig() {
        SessionConfig c;
        c.timeoutMinimumMs = 200;
        c.timeoutMaximumMs = 600;
        c.connectTimeoutSeconds = 1.0;
        c.graceSeconds = 30.0;
        return c;
    }

    // Polls everything given until `done` holds; fails the test after a generous guard (the
    // machine is shared: only a hang may end here).
    bool PumpUntil(const std::function<bool()>& done, std::vector<Session*> sessions, RawPeer* raw = nullptr,
                   double guardSeconds = 20.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(guardSeconds);
        while (std::chrono::steady_clock::now() < until) {
            // Polling comes before the test of done, so a condition that already holds still gets
            // one round.
            for (Session* s : sessions) s->Poll();
            if (raw) raw->Service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Running out of time only yields false; the caller's ASSERT or EXPECT makes it a failure.
        return false;
    }
    // Polls for a while so that anything that would arrive has arrived.
    void PumpFor(double seconds, std::vector<Session*> sessions, RawPeer* raw = nullptr) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            for (Session* s : sessions) s->Poll();
            if (raw) raw->Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // A raw peer that connected and said a proper hello; returns the welcome's resume token.
    std::string RawJoin(Session& server, RawPeer& raw) {
        raw.Connect(server.boundPort());
        EXPECT_TRUE(PumpUntil([&] { return raw.connected; }, {&server}, &raw));
        raw.Send(Encode(Hello{"checkers3d", 1, BehaviourTable::Digest(), ""}));
        EXPECT_TRUE(PumpUntil([&] { return !raw.Payloads(MessageKind::Welcome).empty(); }, {&server}, &raw));
        const auto welcomes = raw.Payloads(MessageKind::Welcome);
        // ASSERT macros need a function returning void, so a failed join is recorded by EXPECT and
        // ends in an empty token.
        if (welcomes.empty()) return {};
        std::string error;
        const auto w = DecodeWelcome(welcomes.front(), error);
        return w ? w->resumeToken : std::string();
    }

    // Collects lines for the whole test. Clear it before a step whose lines are to be counted.
    engine::ScopedLogCapture log;
};

}  // namespace net::test
