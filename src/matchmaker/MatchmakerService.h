#pragma once
// The matchmaking service's HTTP routes over a room store (docs/matchmaker.md has the contract):
//   GET    /healthz
//   GET    /matches?name=N&page=P&size=S
//   POST   /matches                       {"name":…,"size":2,"port":9000}
//   POST   /matches/{id}/join
//   DELETE /matches/{id}                  Authorization: Bearer TOKEN
//   POST   /matches/{id}/drop             {"node":n}, Authorization: Bearer TOKEN
//   POST   /matches/{id}/keepalive        Authorization: Bearer TOKEN
// Every answer is JSON; every error is {"error":"what is wrong"} with a 4xx status (503 when
// the room store cannot be reached). Bodies, names, addresses and request rates are bounded.
// One log line per request goes to the log function.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "matchmaker/RequestChecks.h"
#include "matchmaker/RoomStore.h"

namespace httplib {
class Server;
}

namespace matchmaker {

struct ServiceOptions {
    std::vector<std::string> trustedProxies;  // X-Forwarded-For is believed from these only
    double rateLimit = 50.0;                  // requests a second per address; 0: no limit
    double rateBurst = 100.0;
    std::size_t maxBodyBytes = 4096;
    int threads = 16;
    int maxQueuedConnections = 256;
    // One line per request (address, method, path, status, time); empty: none.
    std::function<void(const std::string&)> log;
};

class MatchmakerService {
public:
    MatchmakerService(RoomStore& store, ServiceOptions options);
    ~MatchmakerService();
    MatchmakerService(const MatchmakerService&) = delete;
    MatchmakerService& operator=(const MatchmakerService&) = delete;

    // Binds host:port (port 0: any free port, see port()). False with a reason when it cannot.
    bool Bind(const std::string& host, int port, std::string& error);
    [[nodiscard]] int port() const { return port_; }
    // Serves until Stop (from another thread or a signal handler's thread).
    void Run();
    void Stop();

private:
    void Routes();

    RoomStore& store_;
    ServiceOptions options_;
    RateLimiter limiter_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    int listenSocket_ = -1;
};

}  // namespace matchmaker
