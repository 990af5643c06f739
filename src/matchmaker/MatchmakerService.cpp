/*
 * Serves the matchmaker's HTTP interface: it checks each request, passes it to the room store and
 * turns the result or the store's error into a JSON answer. The constructor registers all
 * handlers, then Bind must succeed before Run, which serves until Stop. Every routed request first
 * passes the rate limiter, then the first route that matches, and the error handler fills in
 * answers that have no body. Handlers run on several pool threads at once and share the store, the
 * limiter and the options.
 */
#include "matchmaker/MatchmakerService.h"

#include <sys/socket.h>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <regex>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace matchmaker {

namespace {

using nlohmann::json;

constexpr int kDefaultPageSize = 20;
constexpr int kMaxPageSize = 100;
// Pages count from 0, so 1000 is the last one that can be asked for.
constexpr int kMaxPage = 1000;
constexpr int kMinSize = 2;
// Also bounds the node numbers that the drop route takes: 1 to 15.
constexpr int kMaxSize = 16;
constexpr int kListenBacklog = 256;

// A pool whose queue of waiting connections is bounded: when it is full, the accepting thread
// waits, and further connections wait in the kernel's backlog instead of in our memory.
class BoundedPool final : public httplib::TaskQueue {
public:
    // The threads start in the body, when all members, stopping_ included, are already
    // initialised; Work reads them at once. The limit counts waiting tasks only: with 4 threads
    // and a limit of 8, 12 connections are held and the next enqueue waits.
    BoundedPool(int threads, int maxQueued) : maxQueued_(static_cast<std::size_t>(maxQueued)) {
        for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
    }
    // The library shuts the pool down itself before deleting it; this covers a pool deleted
    // without that, since destroying a joinable thread would end the process.
    ~BoundedPool() override { shutdown(); }
    void enqueue(std::function<void()> fn) override {
        std::unique_lock lock(mutex_);
        // Stopping is part of the condition so that shutdown can release a thread waiting here on
        // a full queue.
        roomFree_.wait(lock, [this] { return stopping_ || queue_.size() < maxQueued_; });
        if (stopping_) return;
        queue_.push_back(std::move(fn));
        work_.notify_one();
    }
    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            // Makes a second call harmless, as when the destructor follows an explicit shutdown.
            if (stopping_ && workers_.empty()) return;
            // Set under the mutex: a worker that has just found the queue empty is then either
            // already waiting or sees the flag, and cannot miss the wake-up.
            stopping_ = true;
        }
        work_.notify_all();
        roomFree_.notify_all();
        // Joined with the mutex released, because the workers need it to empty the queue.
        for (std::thread& t : workers_) t.join();
        workers_.clear();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock lock(mutex_);
                work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                // Connections already accepted are served before the pool stops.
                if (queue_.empty()) return;
                fn = std::move(queue_.front());
                queue_.pop_front();
            }
            // Taking the task has freed one place, so one waiting enqueue may go on. The task runs
            // outside the lock; held, it would let only one connection be served at a time.
            roomFree_.notify_one();
            fn();
        }
    }

    std::size_t maxQueued_;
    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable roomFree_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    // The replace handler swaps invalid UTF-8 for the replacement character; by default dump would
    // throw on it.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void Error(httplib::Response& res, int status, const std::string& what) { Reply(res, status, {{"error", what}}); }

// There is no default case, so compilers can warn when a new error lacks a status. The 500 after
// the switch covers values outside the enumeration.
int StatusOf(StoreError e) {
    switch (e) {
        case StoreError::NotFound: return 404;
        case StoreError::Full: return 409;
        case StoreError::Forbidden: return 403;
        case StoreError::TooMany: return 429;
        case StoreError::BadRequest: return 400;
        case StoreError::Unavailable: return 503;
    }
    return 500;
}

void StoreFailed(httplib::Response& res, StoreError e) { Error(res, StatusOf(e), Describe(e)); }

// The id from the route's first capture group. The pattern lets through 20 digits, but
// 99999999999999999999 does not fit 64 bits and gives none, as does 0. Callers answer 404 for it,
// the same as for an unknown room.
std::optional<std::uint64_t> MatchId(const httplib::Request& req) {
    if (req.matches.size() < 2) return std::nullopt;
    const std::string text = req.matches[1].str();
    std::uint64_t id = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || ptr != text.data() + text.size() || id == 0) return std::nullopt;
    return id;
}

// The bearer token, or none when the header is missing or not of that form.
std::optional<std::string> Bearer(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view kPrefix = "Bearer ";
    // The prefix must match exactly, case included, and at least one character must follow it.
    if (header.size() <= kPrefix.size() || header.compare(0, kPrefix.size(), kPrefix) != 0) return std::nullopt;
    std::string token = header.substr(kPrefix.size());
    if (token.size() > 128) return std::nullopt;
    return token;
}

// The body as a JSON object; an empty body counts as {}. None (and the answer written) when it
// is not an object.
std::optional<json> BodyObject(const httplib::Request& req, httplib::Response& res) {
    if (req.body.empty()) return json::object();
    // With exceptions switched off, bad JSON comes back as a discarded value, which is tested
    // before the type so that the two errors get different texts.
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded()) {
        Error(res, 400, "the body is not JSON");
        return std::nullopt;
    }
    if (!body.is_object()) {
        Error(res, 400, "the body must be a JSON object");
        return std::nullopt;
    }
    return body;
}

// An integer field in [low, high]; writes the error answer and gives none otherwise.
std::optional<int> IntField(const json& body, const char* key, int low, int high, httplib::Response& res) {
    // Must come before the lookup: operator[] on a const object requires the key to exist.
    if (!body.contains(key)) {
        Error(res, 400, std::string("\"") + key + "\" is missing");
        return std::nullopt;
    }
    const json& v = body[key];
    // The range is checked in 64 bits before narrowing; cast first, 4294967297 would pass as 1.
    // Numbers written as 5.0 are refused, since they parse as floating point.
    if (!v.is_number_integer() || v.get<std::int64_t>() < low || v.get<std::int64_t>() > high) {
        Error(res, 400, std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) + " to " +
                            std::to_string(high));
        return std::nullopt;
    }
    return static_cast<int>(v.get<std::int64_t>());
}

// A missing parameter gives the fallback. A present one must be a number from end to end: "", "5x"
// and "+5" fail, and so does a value too large for int. On failure the answer is already written,
// so the caller just returns.
std::optional<int> QueryInt(const httplib::Request& req, const char* key, int fallback, int low, int high,
                            httplib::Response& res) {
    if (!req.has_param(key)) return fallback;
    const std::string text = req.get_param_value(key);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < low || value > high) {
        Error(res, 400, std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) + " to " +
                            std::to_string(high));
        return std::nullopt;
    }
    return value;
}

// Texts for statuses that come without a body, such as 413 when the library refuses a large one.
const char* ReasonOf(int status) {
    switch (status) {
        case 400: return "bad request";
        case 404: return "no such route";
        case 405: return "method not allowed here";
        case 413: return "the body is too large";
        case 414: return "the address is too long";
        default: return "the request cannot be served";
    }
}

// The time a request took, from its routing to its log line (the same thread handles both).
thread_local std::chrono::steady_clock::time_point t_requestStart;

}  // namespace

// The handlers capture this, so the service must stay at the same address once built. The limiter
// is set up from options_, as the parameter has been moved from by then.
MatchmakerService::MatchmakerService(RoomStore& store, ServiceOptions options)
    : store_(store),
      options_(std::move(options)),
      limiter_(options_.rateLimit, options_.rateBurst),
      server_(std::make_unique<httplib::Server>()) {
    Routes();
}

MatchmakerService::~MatchmakerService() { Stop(); }

// Registration order matters: the library tries the routes of a method in the order they were
// added, so the catch-all patterns must stay last.
void MatchmakerService::Routes() {
    httplib::Server& s = *server_;
    const int threads = std::max(1, options_.threads);
    const int queued = std::max(1, options_.maxQueuedConnections);
    // The library calls this when it starts listening and owns the returned pool. The sizes are
    // captured by value and are at least 1, as a pool without threads would never serve.
    s.new_task_queue = [threads, queued] { return new BoundedPool(threads, queued); };
    s.set_payload_max_length(options_.maxBodyBytes);
    s.set_tcp_nodelay(true);
    s.set_keep_alive_max_count(1000);
    // A worker stays with one connection until it closes, so an idle client holds a thread for up
    // to this many seconds.
    s.set_keep_alive_timeout(2);
    s.set_read_timeout(2, 0);
    s.set_write_timeout(2, 0);
    // Runs while the library creates the socket inside Bind; the descriptor is kept so that Bind
    // can raise the backlog. SO_REUSEADDR lets a restarted server take its port again while old
    // connections are still in TIME_WAIT.
    s.set_socket_options([this](int fd) {
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        listenSocket_ = fd;
    });

    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Set before the limiter decides, so that refused requests are timed too.
        t_requestStart = std::chrono::steady_clock::now();
        const std::string client =
            ClientAddress(req.remote_addr, req.get_header_value("X-Forwarded-For"), options_.trustedProxies);
        // Runs before any route is chosen and before the body is read, so a refused request costs
        // little. Health checks count towards the limit as well.
        if (!limiter_.Allow(client)) {
            res.set_header("Retry-After", "1");
            Error(res, 429, "too many requests from this address");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library also calls this for error answers that the routes have written; those have a
        // body and must keep it.
        if (res.body.empty()) Error(res, res.status, ReasonOf(res.status));
    });
    // The answer says nothing about the exception itself.
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Error(res, 500, "the request cannot be served");
    });
    // Called on the worker threads, so options_.log must cope with several calls at once. It logs
    // the direct peer, which behind a proxy is not the address the limiter counts. snprintf cuts a
    // long line to the buffer.
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        if (!options_.log) return;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t_requestStart)
                              .count();
        char line[512];
        std::snprintf(line, sizeof line, "%s %s %.200s %d %.2fms", req.remote_addr.c_str(), req.method.c_str(),
                      req.path.c_str(), res.status, ms);
        options_.log(line);
    });

    s.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
        if (!store_.Healthy()) return Error(res, 503, Describe(StoreError::Unavailable));
        Reply(res, 200, {{"status", "ok"}, {"backend", store_.backendName()}});
    });

    s.Get("/matches", [this](const httplib::Request& req, httplib::Response& res) {
        std::optional<std::string> name;
        if (req.has_param("name")) {
            name = req.get_param_value("name");
            // An invalid name is an error here, not an empty list.
            if (const std::string why = CheckRoomName(*name); !why.empty()) return Error(res, 400, why);
        }
        const auto page = QueryInt(req, "page", 0, 0, kMaxPage, res);
        // Tests whether there is a value, not the number: page 0 is valid.
        if (!page) return;
        const auto size = QueryInt(req, "size", kDefaultPageSize, 1, kMaxPageSize, res);
        if (!size) return;
        const auto listed = store_.List(name, *page, *size);
        if (const auto* e = std::get_if<StoreError>(&listed)) return StoreFailed(res, *e);
        json matches = json::array();
        for (const RoomSummary& m : std::get<std::vector<RoomSummary>>(listed))
            matches.push_back({{"id", m.id}, {"name", m.name}, {"size", m.size}, {"players", m.players}});
        Reply(res, 200, {{"matches", std::move(matches)}});
    });

    // Everything is checked before the store is called, so a refused request creates no room. The
    // first problem found is the one reported.
    s.Post("/matches", [this](const httplib::Request& req, httplib::Response& res) {
        const auto body = BodyObject(req, res);
        if (!body) return;
        if (!body->contains("name") || !(*body)["name"].is_string()) return Error(res, 400, "\"name\" must be a text");
        NewRoom room;
        room.name = (*body)["name"].get<std::string>();
        if (const std::string why = CheckRoomName(room.name); !why.empty()) return Error(res, 400, why);
        const auto size = IntField(*body, "size", kMinSize, kMaxSize, res);
        if (!size) return;
        const auto port = IntField(*body, "port", 1, 65535, res);
        if (!port) return;
        // When the field is missing, NewRoom's own default stands.
        if (body->contains("private")) {
            if (!(*body)["private"].is_boolean()) return Error(res, 400, "\"private\" must be true or false");
            room.isPrivate = (*body)["private"].get<bool>();
        }
        // An empty password is accepted, so clients that always send the field still work;
        // anything else, null included, is refused.
        if (body->contains("password") &&
            !((*body)["password"].is_string() && (*body)["password"].get<std::string>().empty()))
            return Error(res, 400, "passwords are not supported");
        room.size = *size;
        // The cast loses nothing, as IntField has limited the port to 1 to 65535.
        room.port = static_cast<std::uint16_t>(*port);
        // The host's address comes from the connection, never from the body, so a caller cannot
        // enter a room under an address it merely names. The port has to be sent, since the game
        // does not listen on the port of this HTTP connection.
        room.creator = ClientAddress(req.remote_addr, req.get_header_value("X-Forwarded-For"), options_.trustedProxies);
        room.address = room.creator;
        if (!IsIpv4(room.address)) return Error(res, 400, "the game reaches hosts by IPv4 only");
        const auto created = store_.Create(room);
        if (const auto* e = std::get_if<StoreError>(&created)) return StoreFailed(res, *e);
        const Created& c = std::get<Created>(created);
        Reply(res, 201, {{"id", c.id}, {"token", c.token}});
    });

    s.Post(R"(/matches/(\d{1,20})/join)", [this](const httplib::Request& req, httplib::Response& res) {
        const auto id = MatchId(req);
        if (!id) return Error(res, 404, Describe(StoreError::NotFound));
        // Nothing in the body is used; it only has to be empty or a JSON object.
        if (!BodyObject(req, res)) return;
        const auto seat = store_.Join(*id);
        if (const auto* e = std::get_if<StoreError>(&seat)) return StoreFailed(res, *e);
        const Seat& st = std::get<Seat>(seat);
        Reply(res, 200, {{"address", st.address}, {"port", st.port}, {"node", st.node}, {"token", st.token}});
    });

    s.Delete(R"(/matches/(\d{1,20}))", [this](const httplib::Request& req, httplib::Response& res) {
        const auto id = MatchId(req);
        if (!id) return Error(res, 404, Describe(StoreError::NotFound));
        const auto token = Bearer(req);
        if (!token) return Error(res, 401, "an \"Authorization: Bearer TOKEN\" header is needed");
        // Destroy, Drop and KeepAlive return an error or nothing, so a value here means failure,
        // unlike the results of Create, Join and List.
        if (const auto e = store_.Destroy(*id, *token)) return StoreFailed(res, *e);
        Reply(res, 200, {{"deleted", *id}});
    });

    s.Post(R"(/matches/(\d{1,20})/drop)", [this](const httplib::Request& req, httplib::Response& res) {
        const auto id = MatchId(req);
        if (!id) return Error(res, 404, Describe(StoreError::NotFound));
        const auto body = BodyObject(req, res);
        if (!body) return;
        // Checked before the token, so a bad node gives 400 even when the header is missing.
        const auto node = IntField(*body, "node", 1, kMaxSize - 1, res);
        if (!node) return;
        const auto token = Bearer(req);
        if (!token) return Error(res, 401, "an \"Authorization: Bearer TOKEN\" header is needed");
        if (const auto e = store_.Drop(*id, *node, *token)) return StoreFailed(res, *e);
        Reply(res, 200, {{"dropped", *node}});
    });

    s.Post(R"(/matches/(\d{1,20})/keepalive)", [this](const httplib::Request& req, httplib::Response& res) {
        const auto id = MatchId(req);
        if (!id) return Error(res, 404, Describe(StoreError::NotFound));
        const auto token = Bearer(req);
        if (!token) return Error(res, 401, "an \"Authorization: Bearer TOKEN\" header is needed");
        // The body is not looked at; the id and the token are enough.
        if (const auto e = store_.KeepAlive(*id, *token)) return StoreFailed(res, *e);
        Reply(res, 200, {{"kept", *id}});
    });

    // A known path with a method it does not take: 405; anything else: 404.
    static const std::regex known(R"(/healthz|/matches|/matches/\d{1,20}(/join|/drop|/keepalive)?)");
    // PUT /matches/7/join gives 405, while an id of 21 digits matches no known path and gives 404.
    // The pattern is static, so it is compiled once and the lambda needs no capture.
    auto elsewhere = [](const httplib::Request& req, httplib::Response& res) {
        if (std::regex_match(req.path, known)) return Error(res, 405, ReasonOf(405));
        Error(res, 404, ReasonOf(404));
    };
    s.Get(".*", elsewhere);
    s.Post(".*", elsewhere);
    s.Put(".*", elsewhere);
    s.Patch(".*", elsewhere);
    s.Delete(".*", elsewhere);
    s.Options(".*", elsewhere);
}

// Port 0 lets the system choose, and port_ then holds the real number. On failure error is filled
// and Run must not be called. Binding sets listenSocket_ through the socket options callback, and
// the second listen on that socket only changes its backlog.
bool MatchmakerService::Bind(const std::string& host, int port, std::string& error) {
    if (port == 0) {
        port_ = server_->bind_to_any_port(host);
        if (port_ <= 0) {
            error = "cannot listen on " + host;
            return false;
        }
    } else {
        if (!server_->bind_to_port(host, port)) {
            error = "cannot listen on " + host + ":" + std::to_string(port) + " (in use?)";
            return false;
        }
        port_ = port;
    }
    // The library listens with a backlog of 5; a burst of clients needs more room to wait.
    if (listenSocket_ >= 0) ::listen(listenSocket_, kListenBacklog);
    return true;
}

// Blocks the calling thread until the server stops, so Stop has to come from another one.
void MatchmakerService::Run() { server_->listen_after_bind(); }

// May be called more than once; the destructor calls it again after an explicit stop.
void MatchmakerService::Stop() {
    if (server_) server_->stop();
}

}  // namespace matchmaker
