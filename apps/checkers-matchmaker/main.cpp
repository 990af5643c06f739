// checkers-matchmaker: lists, opens and closes the rooms in which games find each other
// (docs/matchmaker.md). Rooms live in memory, or in Redis with --redis so that several
// instances behind a load balancer share one room list. SIGINT or SIGTERM stops it.
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <string_view>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/QuotedText.h"
#include "matchmaker/MatchmakerService.h"
#include "matchmaker/MemoryRoomStore.h"
#include "matchmaker/RedisRoomStore.h"

namespace {

// One line at a time, flushed: a reader of the pipe sees each request as it is served.
void WriteLine(const std::string& line) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A number option must be finite: "nan" compares false with both bounds of a range check.
CLI::Validator FiniteNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0.0;
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
                return "not a finite number";
            return {};
        },
        "NUMBER");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checkers 3D matchmaking service: rooms in which games find each other.", "checkers-matchmaker"};
    std::string bind = "0.0.0.0";
    int port = 8080;
    std::string redis;
    std::vector<std::string> trusted;
    int ttl = 60;
    double rate = 50.0;
    int threads = 16;
    int maxRooms = 10000;
    int perCreator = 16;
    bool quiet = false;
    app.add_option("--port", port, "TCP port to listen on (0: any free port, printed at start)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--bind", bind, "Address to listen on");
    app.add_option("--redis", redis, "Keep rooms in Redis at HOST:PORT (shared by every instance that names it)");
    app.add_option("--trusted-proxy", trusted, "A proxy whose X-Forwarded-For is believed (repeatable)");
    app.add_option("--room-ttl", ttl, "Seconds a room lives after its host's last keep-alive")
        ->check(CLI::Range(1, 86400));
    app.add_option("--rate-limit", rate, "Requests a second allowed per client address (0: no limit)")
        ->check(FiniteNumber())
        ->check(CLI::Range(0.0, 1e9));
    app.add_option("--threads", threads, "Worker threads")->check(CLI::Range(1, 1024));
    app.add_option("--max-rooms", maxRooms, "Open rooms at most")->check(CLI::Range(1, 10'000'000));
    app.add_option("--rooms-per-address", perCreator, "Open rooms at most per creating address")
        ->check(CLI::Range(1, 1'000'000));
    app.add_flag("--quiet", quiet, "No line per request");
    // The parser's messages repeat the values it refused: keep those short and printable.
    const std::vector<std::string_view> inputs = engine::CommandLineInputs(argc, argv);
    app.failure_message([&inputs](const CLI::App* failed, const CLI::Error& e) {
        return engine::SafeMessage(CLI::FailureMessage::simple(failed, e), inputs);
    });
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    matchmaker::StoreLimits limits;
    limits.roomTtl = std::chrono::seconds(ttl);
    limits.maxRooms = maxRooms;
    limits.maxRoomsPerCreator = perCreator;
    std::unique_ptr<matchmaker::RoomStore> store;
    if (redis.empty()) {
        store = std::make_unique<matchmaker::MemoryRoomStore>(limits);
    } else {
        std::string host;
        int redisPort = 0;
        if (!matchmaker::RedisRoomStore::ParseAddress(redis, host, redisPort)) {
            std::cerr << "checkers-matchmaker: --redis " << engine::Quoted(redis) << ": not HOST:PORT\n";
            return 2;
        }
        store = std::make_unique<matchmaker::RedisRoomStore>(host, redisPort, limits);
        if (!store->Healthy()) {
            std::cerr << "checkers-matchmaker: cannot reach Redis at " << engine::Quoted(redis) << "\n";
            return 1;
        }
    }

    // Signals are taken by one thread of ours; every other thread blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    matchmaker::ServiceOptions options;
    options.trustedProxies = trusted;
    options.rateLimit = rate;
    options.rateBurst = std::max(1.0, 2.0 * rate);
    options.threads = threads;
    if (!quiet) options.log = WriteLine;
    matchmaker::MatchmakerService service(*store, options);
    std::string error;
    if (!service.Bind(bind, port, error)) {
        std::cerr << "checkers-matchmaker: " << engine::SafeMessage(error, {bind}) << "\n";
        return 1;
    }
    WriteLine("checkers-matchmaker: listening on " + bind + ":" + std::to_string(service.port()) + " (" +
              store->backendName() + " rooms)");

    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        service.Stop();
    });
    service.Run();
    // Stopped by a signal, or the server failed: either way the waiter must end.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    WriteLine("checkers-matchmaker: stopped");
    return 0;
}
