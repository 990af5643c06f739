/*
 * Runs the real matchmaker service on a thread of the test process and talks to it over HTTP, so
 * that tests see what a client sees. A test picks a backend with MakeStore and hands the store to
 * a RunningService, whose constructor binds, starts serving and returns once the service answers
 * or the wait runs out. Requests then all go through Send, which turns each reply into an Answer.
 * The Redis server is shared by all stores made here, and a key prefix for each store keeps their
 * rooms apart.
 */
#pragma once
// The service in this process, on a loopback port of its own, over either backend, and a small
// HTTP client for the contract's requests.
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "matchmaker/MatchmakerService.h"
#include "matchmaker/MemoryRoomStore.h"
#include "matchmaker/RedisRoomStore.h"

namespace matchmaker::test {

using nlohmann::json;

// Started at the first call, so a run that needs only the memory store starts no server, and
// stopped when the program exits.
inline c3d::testsupport::PrivateRedis& SuiteRedis() {
    static c3d::testsupport::PrivateRedis redis;
    return redis;
}

struct Answer {
    // Stays 0 when no reply came at all, which no HTTP status can be mistaken for.
    int status = 0;
    json body;
};

class RunningService {
public:
    RunningService(std::unique_ptr<RoomStore> store, ServiceOptions options)
        : store_(std::move(store)), service_(*store_, std::move(options)) {
        std::string error;
        bound_ = service_.Bind("127.0.0.1", 0, error);
        EXPECT_TRUE(bound_) << error;
        // The thread starts only after a successful bind, so port() is valid from here on and
        // there is nothing to join if binding failed.
        if (bound_) thread_ = std::thread([this] { service_.Run(); });
        // Serving once /healthz answers.
        for (int i = 0; i < 200 && bound_; ++i) {
            // At most 200 tries with 10 ms between them, about two seconds of waiting. A refused
            // connection counts as status 0 and is simply tried again.
            if (Get("/healthz").status == 200) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~RunningService() {
        // Stop has to come before join, since Run returns only once it is told to stop.
        service_.Stop();
        if (thread_.joinable()) thread_.join();
    }
    [[nodiscard]] int port() const { return service_.port(); }
    [[nodiscard]] std::string address() const { return "127.0.0.1:" + std::to_string(port()); }

    Answer Send(const std::string& method, const std::string& path, const std::string& body = "",
                const httplib::Headers& headers = {}) const {
        httplib::Client client("127.0.0.1", port());
        client.set_read_timeout(10, 0);
        httplib::Request req;
        req.method = method;
        req.path = path;
        req.headers = headers;
        req.body = body;
        if (!body.empty()) req.set_header("Content-Type", "application/json");
        const auto res = client.send(req);
        Answer a;
        if (!res) return a;
        a.status = res->status;
        // With exceptions off, a body that is not JSON becomes a discarded value, so a test fails
        // on its own check and not on a parse error.
        a.body = json::parse(res->body, nullptr, false);
        return a;
    }
    Answer Get(const std::string& path) const { return Send("GET", path); }
    Answer Post(const std::string& path, const json& body, const std::string& token = "") const {
        httplib::Headers h;
        if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
        return Send("POST", path, body.dump(), h);
    }
    Answer Delete(const std::string& path, const std::string& token) const {
        httplib::Headers h;
        if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
        return Send("DELETE", path, "", h);
    }

private:
    // The service keeps a reference to the store, so the store is declared first: it is built
    // before the service and destroyed after it.
    std::unique_ptr<RoomStore> store_;
    MatchmakerService service_;
    std::thread thread_;
    bool bound_ = false;
};

inline std::unique_ptr<RoomStore> MakeStore(const std::string& backend, StoreLimits limits = {}) {
    if (backend == "memory") return std::make_unique<MemoryRoomStore>(limits);
    auto& redis = SuiteRedis();
    if (!redis.ready()) {
        ADD_FAILURE() << redis.error();
        // The failure is already recorded, and a working store is returned all the same, so
        // callers need no check for null.
        return std::make_unique<MemoryRoomStore>(limits);
    }
    static int serial = 0;
    return std::make_unique<RedisRoomStore>("127.0.0.1", redis.port(), limits,
                                            "svc" + std::to_string(++serial) + ":");
}

}  // namespace matchmaker::test
