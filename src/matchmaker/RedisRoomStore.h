#pragma once
// Rooms in a Redis server, shared by every instance of the service that names it. Each
// operation is one Lua script, so Redis runs it whole before any other: two joins of the last
// seat cannot both succeed, whichever instances they reach.
//
// Keys (under a prefix, "mm:" by default):
//   room:<id>         hash: name, size, players, private, address, port, host (token hash),
//                     creator, seat<n> (seat token hashes); expires 3 × ttl after the last
//                     keep-alive, a safety net behind the expiry set
//   expiry            sorted set: id -> when the room expires (ms, Redis's own clock)
//   all, name:<name>  sorted sets of ids in creation order (the lists)
//   creator:<address> sorted set: id -> expiry, to count a creator's open rooms
//   next              the last id handed out
// Expired rooms are removed by whichever instance next runs a script.
//
// One hiredis connection per concurrent caller (hiredis is not thread-safe); a connection that
// fails is dropped and the call answers Unavailable.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "matchmaker/RoomStore.h"

struct redisContext;

namespace matchmaker {

class RedisRoomStore final : public RoomStore {
public:
    RedisRoomStore(std::string host, int port, StoreLimits limits = {}, std::string prefix = "mm:");
    ~RedisRoomStore() override;
    RedisRoomStore(const RedisRoomStore&) = delete;
    RedisRoomStore& operator=(const RedisRoomStore&) = delete;

    [[nodiscard]] const char* backendName() const override { return "redis"; }
    [[nodiscard]] bool Healthy() override;
    StoreResult<std::vector<RoomSummary>> List(const std::optional<std::string>& nameFilter, int page,
                                               int pageSize) override;
    StoreResult<Created> Create(const NewRoom& room) override;
    StoreResult<Seat> Join(std::uint64_t id) override;
    std::optional<StoreError> Destroy(std::uint64_t id, const std::string& token) override;
    std::optional<StoreError> Drop(std::uint64_t id, int node, const std::string& token) override;
    std::optional<StoreError> KeepAlive(std::uint64_t id, const std::string& token) override;

    // "HOST:PORT" -> host and port; false when it is not that.
    static bool ParseAddress(const std::string& text, std::string& host, int& port);

private:
    struct Script;
    // Runs a script with ARGV = prefix, args…; none when Redis cannot be reached.
    std::optional<std::vector<std::string>> Run(const Script& script, const std::vector<std::string>& args);
    redisContext* Acquire();
    void Release(redisContext* context, bool healthy);

    std::string host_;
    int port_;
    StoreLimits limits_;
    std::string prefix_;
    std::mutex mutex_;
    std::vector<redisContext*> idle_;
};

}  // namespace matchmaker
