#pragma once
// Where the matchmaking service keeps its rooms. Two backends serve one contract:
//   MemoryRoomStore  in this process (the default; one instance)
//   RedisRoomStore   in a Redis server, so that any number of instances behind a load
//                    balancer serve one room list
// Every operation is atomic: two players joining the last seat of a room at once get one seat
// and one "full". Rooms whose host stops sending keep-alives expire after the store's time to
// live. Tokens are handed out once and kept only as hashes.
//
// Implementations are called from the service's worker threads at the same time.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace matchmaker {

struct NewRoom {
    std::string name;
    int size = 2;
    bool isPrivate = false;
    std::string address;  // the host's address, as the service saw it
    std::uint16_t port = 0;
    std::string creator;  // the address that asked (counted against its limit)
};

struct RoomSummary {
    std::uint64_t id = 0;
    std::string name;
    int size = 0;
    int players = 0;
};

struct Created {
    std::uint64_t id = 0;
    std::string token;  // the host's: ends the room and keeps it alive
};

struct Seat {
    std::string address;
    std::uint16_t port = 0;
    int node = 0;       // 1 for the first to join
    std::string token;  // the joiner's: gives its seat back (drop)
};

enum class StoreError {
    NotFound,     // no such room (or it expired)
    Full,         // every seat is taken
    Forbidden,    // the token is not the one for this room or seat
    TooMany,      // the store or this creator holds as many rooms as allowed
    BadRequest,   // a seat that does not exist
    Unavailable,  // the backend cannot be reached
};
[[nodiscard]] const char* Describe(StoreError error);

template <class T>
using StoreResult = std::variant<T, StoreError>;

struct StoreLimits {
    std::chrono::milliseconds roomTtl{60000};
    int maxRooms = 10000;
    int maxRoomsPerCreator = 16;
    int maxListed = 1000;  // rooms looked at for one list, at most
};

class RoomStore {
public:
    virtual ~RoomStore() = default;
    [[nodiscard]] virtual const char* backendName() const = 0;
    // True when the backend answers.
    [[nodiscard]] virtual bool Healthy() = 0;
    // nameFilter: exact room name, or none for every room. Open, public rooms with a free seat,
    // oldest first; page counts from 0.
    virtual StoreResult<std::vector<RoomSummary>> List(const std::optional<std::string>& nameFilter, int page,
                                                       int pageSize) = 0;
    virtual StoreResult<Created> Create(const NewRoom& room) = 0;
    virtual StoreResult<Seat> Join(std::uint64_t id) = 0;
    // Host token only.
    virtual std::optional<StoreError> Destroy(std::uint64_t id, const std::string& token) = 0;
    // The seat's own token or the host's; frees the seat.
    virtual std::optional<StoreError> Drop(std::uint64_t id, int node, const std::string& token) = 0;
    // Host token only; the room lives another time-to-live from now.
    virtual std::optional<StoreError> KeepAlive(std::uint64_t id, const std::string& token) = 0;
};

}  // namespace matchmaker
