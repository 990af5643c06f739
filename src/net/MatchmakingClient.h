#pragma once
// The game's client of the matchmaking service (checkers-matchmaker, docs/matchmaker.md): lists,
// creates, joins and ends matches over HTTP with JSON bodies.
//
// Requests run one after another on a worker thread of the client's own; each answer is handed
// to its callback on the main thread by Poll(), which the game calls between frames. Every
// request is answered exactly once, also when the service cannot be reached or answers
// nonsense (success false, with what went wrong in extendedInfo). A client made without a
// service address answers every request that way at the next Poll.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace net {

struct MatchSummary {
    std::uint64_t networkId = 0;
    std::string name;
    int size = 0;
    int players = 0;
};

// A match this device created or joined.
struct MatchDescription {
    std::uint64_t networkId = 0;
    std::uint16_t nodeId = 0;  // this device's seat: 0 the host, 1 the first to join
    std::string address;       // the host's address (joins only)
    std::uint16_t port = 0;    // the host's game port
    std::string token;         // proves this device's seat: ends, drops and keeps the match alive
};

using ListCallback = std::function<void(bool success, const std::string& extendedInfo,
                                        const std::vector<MatchSummary>& matches)>;
using MatchCallback = std::function<void(bool success, const std::string& extendedInfo,
                                         const std::optional<MatchDescription>& match)>;
using BasicCallback = std::function<void(bool success, const std::string& extendedInfo)>;

// "http://host:port", "https://host:port" or "host:port"; none when it is none of these.
[[nodiscard]] std::optional<std::string> NormaliseServiceAddress(const std::string& text);

class MatchmakingClient {
public:
    // serviceAddress as NormaliseServiceAddress takes it; empty: no service configured.
    explicit MatchmakingClient(std::string serviceAddress);
    ~MatchmakingClient();
    MatchmakingClient(const MatchmakingClient&) = delete;
    MatchmakingClient& operator=(const MatchmakingClient&) = delete;

    [[nodiscard]] bool configured() const { return !base_.empty(); }
    [[nodiscard]] const std::string& serviceAddress() const { return base_; }

    void ListMatches(int page, int pageSize, const std::string& nameFilter, bool excludePrivate,
                     ListCallback done);
    // port: the game port the host listens on; the service takes the host's address from the
    // request itself.
    void CreateMatch(const std::string& name, int size, bool advertise, const std::string& password,
                     std::uint16_t port, MatchCallback done);
    void JoinMatch(std::uint64_t networkId, const std::string& password, MatchCallback done);
    void DestroyMatch(std::uint64_t networkId, const std::string& token, BasicCallback done);
    void DropConnection(std::uint64_t networkId, std::uint16_t nodeId, const std::string& token,
                        BasicCallback done);
    void KeepAlive(std::uint64_t networkId, const std::string& token, BasicCallback done);

    // Runs the callbacks of the answers that arrived. Main thread.
    void Poll();
    // Requests sent and not yet delivered by Poll.
    [[nodiscard]] int pending() const;

private:
    struct Reply {
        int status = 0;  // 0: no answer
        std::string body;
        std::string error;  // transport failure
    };
    using Delivery = std::function<void()>;
    using Job = std::function<Delivery()>;

    void Enqueue(Job job, Delivery ifUnconfigured);
    Reply Request(const std::string& method, const std::string& path, const std::string& body,
                  const std::string& token) const;
    void Work();

    std::string base_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::deque<Delivery> done_;
    int pending_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace net
