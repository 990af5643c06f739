/*
 * Turns each matchmaking call into an HTTP request made on a worker thread and a callback run on
 * the thread that calls Poll. A public method wraps its request in a job and queues it; the worker
 * runs the job, which checks the answer and returns a delivery, a closure holding the callback and
 * its arguments. Poll takes the finished deliveries and runs them. One mutex guards both queues,
 * the pending count and the stop flag, and is held neither during a request nor during a callback.
 */
#include "net/MatchmakingClient.h"

#include <arpa/inet.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace net {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
constexpr time_t kConnectSeconds = 3;
constexpr time_t kAnswerSeconds = 5;
constexpr const char* kNotConfigured = "no matchmaking service is configured";

// What a failed answer says: the service's own "error" text, or the status.
std::string Failure(int status, const std::string& body, const std::string& transportError) {
    // Status 0 is the value a Reply starts with, so it means that no HTTP answer came.
    if (status == 0) return "the matchmaking service cannot be reached (" + transportError + ")";
    try {
        const json j = json::parse(body);
        // For example, status 404 with {"error":"no such match"} gives "no such match (HTTP 404)".
        // A body that is not JSON, or has no such text, falls through to the plain status line.
        if (j.is_object() && j.contains("error") && j["error"].is_string())
            return j["error"].get<std::string>() + " (HTTP " + std::to_string(status) + ")";
    } catch (const json::exception&) {
    }
    return "the matchmaking service answered HTTP " + std::to_string(status);
}

// Fields of an answer, read strictly: a missing or mistyped field makes the answer malformed.
std::uint64_t Id(const json& j, const char* key) {
    // contains comes first because operator[] on a const json must not be given a missing key. The
    // unsigned test refuses -1 and 7.0 as well as strings.
    if (!j.contains(key) || !j[key].is_number_unsigned()) throw std::runtime_error(std::string("no ") + key);
    return j[key].get<std::uint64_t>();
}
int SmallInt(const json& j, const char* key, int low, int high) {
    if (!j.contains(key) || !j[key].is_number_integer()) throw std::runtime_error(std::string("no ") + key);
    // Read as 64 bits and range-checked before narrowing, so a large number is refused instead of
    // wrapping into the allowed range.
    const auto v = j[key].get<std::int64_t>();
    if (v < low || v > high) throw std::runtime_error(std::string(key) + " out of range");
    return static_cast<int>(v);
}
std::string Text(const json& j, const char* key, std::size_t maxBytes) {
    if (!j.contains(key) || !j[key].is_string()) throw std::runtime_error(std::string("no ") + key);
    auto s = j[key].get<std::string>();
    if (s.size() > maxBytes) throw std::runtime_error(std::string(key) + " too long");
    return s;
}

// Percent-encodes a query value byte by byte: "a b&c" becomes "a%20b%26c", so the text cannot end
// its parameter or start another. The unsigned char keeps bytes above 127 valid for isalnum and
// for the index into kHex.
std::string Encode(const std::string& text) {
    std::string out;
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> NormaliseServiceAddress(const std::string& text) {
    std::string rest = text;
    std::string scheme = "http://";
    for (const char* s : {"http://", "https://"}) {
        if (rest.rfind(s, 0) == 0) {
            scheme = s;
            rest = rest.substr(std::string(s).size());
        }
    }
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    const auto colon = rest.rfind(':');
    if (rest.empty() || colon == std::string::npos || colon == 0 || colon + 1 == rest.size()) return std::nullopt;
    const std::string host = rest.substr(0, colon);
    const std::string port = rest.substr(colon + 1);
    // At most five digits and nothing else, so stoi below can neither throw nor overflow; the
    // empty port was refused above.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int p = std::stoi(port);
    if (p < 1 || p > 65535) return std::nullopt;
    // These characters would bring a path, query, fragment or user name into what must be a bare
    // host.
    if (host.find_first_of("/?#@ ") != std::string::npos) return std::nullopt;
    return scheme + host + ":" + port;
}

MatchmakingClient::MatchmakingClient(std::string serviceAddress) {
    // An address that cannot be normalised leaves base_ empty, which the rest of the class treats
    // as no service configured.
    if (auto normal = NormaliseServiceAddress(serviceAddress)) base_ = std::move(*normal);
    // Started last, when the other members exist. base_ does not change afterwards, so the worker
    // reads it without the lock.
    if (!base_.empty()) worker_ = std::thread([this] { Work(); });
}

MatchmakingClient::~MatchmakingClient() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot test the flag, miss the wake-up and then sleep
        // for good. Queued jobs are dropped here without their callbacks being run.
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // Waits for a request in progress to finish or time out, because its job still uses this
    // object.
    if (worker_.joinable()) worker_.join();
}

int MatchmakingClient::pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

void MatchmakingClient::Enqueue(Job job, Delivery ifUnconfigured) {
    std::lock_guard lock(mutex_);
    ++pending_;
    // Without a service there is no worker, so the prepared failure goes straight to the finished
    // list. The callback still waits for Poll and never runs inside the call that made the
    // request.
    if (base_.empty()) {
        done_.push_back(std::move(ifUnconfigured));
        return;
    }
    queue_.push_back(std::move(job));
    wake_.notify_one();
}

void MatchmakingClient::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // The condition is tested under the lock before each sleep, so work queued while the
            // worker was busy is found without a new signal, and a spurious wake-up goes back to
            // sleep.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs without the lock, so that Enqueue and Poll on the main thread do not wait for the
        // network.
        Delivery delivery = job();
        std::lock_guard lock(mutex_);
        done_.push_back(std::move(delivery));
    }
}

void MatchmakingClient::Poll() {
    std::deque<Delivery> ready;
    {
        std::lock_guard lock(mutex_);
        // Takes the whole list at once and keeps the lock only briefly.
        ready.swap(done_);
        // Lowered before the callbacks run, so a callback that reads pending() no longer finds its
        // own request in the count.
        pending_ -= static_cast<int>(ready.size());
    }
    // The lock is free by now, so a callback may make a new request; its answer comes at a later
    // Poll, not in this loop.
    for (Delivery& d : ready) d();
}

// Blocks until the answer is complete or fails, so only jobs on the worker call it. The client is
// made anew for each request and no connection is kept between them.
MatchmakingClient::Reply MatchmakingClient::Request(const std::string& method, const std::string& path,
                                                     const std::string& body, const std::string& token) const {
    Reply reply;
    httplib::Client client(base_);
    client.set_connection_timeout(kConnectSeconds, 0);
    client.set_read_timeout(kAnswerSeconds, 0);
    client.set_write_timeout(kAnswerSeconds, 0);
    client.set_tcp_nodelay(true);
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    std::string received;
    bool tooLong = false;
    auto receiver = [&](const char* data, std::size_t length) {
        // Checked before appending, so the buffer never grows past the limit. Returning false
        // makes httplib abort the transfer, and tooLong lets the error below name the real cause.
        if (received.size() + length > kMaxAnswerBytes) {
            tooLong = true;
            return false;
        }
        received.append(data, length);
        return true;
    };
    auto send = [&]() -> httplib::Result {
        if (method == "GET") return client.Get(path.c_str(), headers, receiver);
        httplib::Request request;
        request.method = method;
        request.path = path;
        request.headers = headers;
        request.body = body;
        if (!body.empty()) request.set_header("Content-Type", "application/json");
        // httplib hands this kind of receiver an offset and a total length too; both are dropped
        // because the data is simply appended.
        request.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
            return receiver(data, length);
        };
        return client.send(request);
    };
    httplib::Result result = send();
    if (!result) {
        // status stays 0 on this path, which is how callers and Failure recognise a transport
        // failure.
        reply.error = tooLong ? "answer too long" : httplib::to_string(result.error());
        return reply;
    }
    reply.status = result->status;
    // With a content receiver the body arrives in received, not in result->body.
    reply.body = std::move(received);
    return reply;
}

void MatchmakingClient::ListMatches(int page, int pageSize, const std::string& nameFilter, bool excludePrivate,
                                    ListCallback done) {
    // Private matches are never listed by the service; the flag is kept for callers that ask.
    (void)excludePrivate;
    std::string path = "/matches?page=" + std::to_string(page) + "&size=" + std::to_string(pageSize);
    if (!nameFilter.empty()) path += "&name=" + Encode(nameFilter);
    // The job runs after this method has returned, so it captures its values by copy. The second
    // argument is the answer given when no service is configured.
    Enqueue(
        [this, path, done]() -> Delivery {
            const Reply r = Request("GET", path, "", "");
            // The text is worked out here on the worker; the returned closure only passes it on
            // when Poll runs it.
            if (r.status != 200) return [done, info = Failure(r.status, r.body, r.error)] { done(false, info, {}); };
            try {
                const json j = json::parse(r.body);
                std::vector<MatchSummary> matches;
                if (!j.is_object() || !j.contains("matches") || !j["matches"].is_array())
                    throw std::runtime_error("no list of matches");
                for (const json& m : j["matches"]) {
                    // One bad entry makes the whole answer malformed: the throw discards the
                    // matches already read, and the callback gets an empty list.
                    if (!m.is_object()) throw std::runtime_error("a match that is no object");
                    matches.push_back({Id(m, "id"), Text(m, "name", 256), SmallInt(m, "size", 0, 64),
                                       SmallInt(m, "players", 0, 64)});
                }
                return [done, matches] { done(true, "", matches); };
            } catch (const std::exception& e) {
                return [done, why = std::string(e.what())] {
                    done(false, "malformed answer from the matchmaking service: " + why, {});
                };
            }
        },
        [done] { done(false, kNotConfigured, {}); });
}

void MatchmakingClient::CreateMatch(const std::string& name, int size, bool advertise, const std::string& password,
                                    std::uint16_t port, MatchCallback done) {
    // The service is told "private", the opposite of advertise: advertise true sends private
    // false.
    json body = {{"name", name}, {"size", size}, {"port", port}, {"private", !advertise}};
    if (!password.empty()) body["password"] = password;
    Enqueue(
        [this, body = body.dump(), port, done]() -> Delivery {
            const Reply r = Request("POST", "/matches", body, "");
            // Creating a match is answered with 201; the other requests here expect 200.
            if (r.status != 201)
                return [done, info = Failure(r.status, r.body, r.error)] { done(false, info, std::nullopt); };
            try {
                const json j = json::parse(r.body);
                if (!j.is_object()) throw std::runtime_error("not an object");
                MatchDescription m;
                m.networkId = Id(j, "id");
                m.token = Text(j, "token", 128);
                // The caller's own port is copied, not read from the answer. nodeId keeps its
                // default 0, the host's seat, and address stays empty.
                m.port = port;
                return [done, m] { done(true, "", m); };
            } catch (const std::exception& e) {
                // Success without a description: the caller counts it as a failure.
                return [done, why = std::string(e.what())] {
                    done(true, "malformed answer from the matchmaking service: " + why, std::nullopt);
                };
            }
        },
        [done] { done(false, kNotConfigured, std::nullopt); });
}

void MatchmakingClient::JoinMatch(std::uint64_t networkId, const std::string& password, MatchCallback done) {
    // Starts as an empty object, so that without a password the body is {} and not null, which a
    // default json would give.
    json body = json::object();
    if (!password.empty()) body["password"] = password;
    Enqueue(
        [this, networkId, body = body.dump(), done]() -> Delivery {
            const Reply r = Request("POST", "/matches/" + std::to_string(networkId) + "/join", body, "");
            if (r.status != 200)
                return [done, info = Failure(r.status, r.body, r.error)] { done(false, info, std::nullopt); };
            try {
                const json j = json::parse(r.body);
                if (!j.is_object()) throw std::runtime_error("not an object");
                MatchDescription m;
                m.networkId = networkId;
                m.address = Text(j, "address", 64);
                in_addr parsed{};
                // Only a literal dotted IPv4 address passes; a host name such as "localhost" makes
                // the answer malformed.
                if (::inet_pton(AF_INET, m.address.c_str(), &parsed) != 1)
                    throw std::runtime_error("address '" + m.address + "' is no IPv4 address");
                // The range given to SmallInt makes the cast lossless, and its lower bound of 1
                // refuses port 0; the node may be 0.
                m.port = static_cast<std::uint16_t>(SmallInt(j, "port", 1, 65535));
                m.nodeId = static_cast<std::uint16_t>(SmallInt(j, "node", 0, 65535));
                m.token = Text(j, "token", 128);
                return [done, m] { done(true, "", m); };
            } catch (const std::exception& e) {
                return [done, why = std::string(e.what())] {
                    done(false, "malformed answer from the matchmaking service: " + why, std::nullopt);
                };
            }
        },
        [done] { done(false, kNotConfigured, std::nullopt); });
}

namespace {
// Builds the job for requests whose callback needs only success or a reason. Reply is private to
// the class, so request returns its three parts as a tuple. Status 200 alone means success, and
// the body is read only to explain a failure.
template <class RequestFn>
std::function<std::function<void()>()> BasicJob(RequestFn request, BasicCallback done) {
    return [request, done]() -> std::function<void()> {
        const auto [status, body, error] = request();
        if (status == 200) return [done] { done(true, ""); };
        return [done, info = Failure(status, body, error)] { done(false, info); };
    };
}
}  // namespace

void MatchmakingClient::DestroyMatch(std::uint64_t networkId, const std::string& token, BasicCallback done) {
    Enqueue(BasicJob(
                [this, networkId, token] {
                    // The seat's token goes in the Authorization header, which Request adds only
                    // when the token is not empty.
                    const Reply r = Request("DELETE", "/matches/" + std::to_string(networkId), "", token);
                    return std::tuple{r.status, r.body, r.error};
                },
                done),
            [done] { done(false, kNotConfigured); });
}

void MatchmakingClient::DropConnection(std::uint64_t networkId, std::uint16_t nodeId, const std::string& token,
                                       BasicCallback done) {
    // Serialised before queuing, so the job carries finished text; nodeId 1 gives {"node":1}.
    const std::string body = json{{"node", nodeId}}.dump();
    Enqueue(BasicJob(
                [this, networkId, body, token] {
                    const Reply r = Request("POST", "/matches/" + std::to_string(networkId) + "/drop", body, token);
                    return std::tuple{r.status, r.body, r.error};
                },
                done),
            [done] { done(false, kNotConfigured); });
}

// Sends a single request for each call; repeating it while the match lasts is up to the caller.
void MatchmakingClient::KeepAlive(std::uint64_t networkId, const std::string& token, BasicCallback done) {
    Enqueue(BasicJob(
                [this, networkId, token] {
                    const Reply r = Request("POST", "/matches/" + std::to_string(networkId) + "/keepalive", "", token);
                    return std::tuple{r.status, r.body, r.error};
                },
                done),
            [done] { done(false, kNotConfigured); });
}

}  // namespace net
