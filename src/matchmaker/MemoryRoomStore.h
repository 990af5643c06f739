#pragma once
// Rooms in this process's memory: the default backend, for one instance of the service.
#include <functional>
#include <map>
#include <mutex>
#include <set>

#include "matchmaker/RoomStore.h"

namespace matchmaker {

class MemoryRoomStore final : public RoomStore {
public:
    using Clock = std::chrono::steady_clock;
    // now: the clock expiry is measured on (tests pass their own).
    explicit MemoryRoomStore(StoreLimits limits = {}, std::function<Clock::time_point()> now = &Clock::now);

    [[nodiscard]] const char* backendName() const override { return "memory"; }
    [[nodiscard]] bool Healthy() override { return true; }
    StoreResult<std::vector<RoomSummary>> List(const std::optional<std::string>& nameFilter, int page,
                                               int pageSize) override;
    StoreResult<Created> Create(const NewRoom& room) override;
    StoreResult<Seat> Join(std::uint64_t id) override;
    std::optional<StoreError> Destroy(std::uint64_t id, const std::string& token) override;
    std::optional<StoreError> Drop(std::uint64_t id, int node, const std::string& token) override;
    std::optional<StoreError> KeepAlive(std::uint64_t id, const std::string& token) override;

private:
    struct Room {
        NewRoom details;
        int players = 1;  // the host
        std::string hostHash;
        std::map<int, std::string> seatHashes;  // node -> hash of the seat's token
        std::multimap<Clock::time_point, std::uint64_t>::iterator expiry;
    };

    void PurgeExpired();
    void Remove(std::map<std::uint64_t, Room>::iterator room);
    Room* Live(std::uint64_t id);

    StoreLimits limits_;
    std::function<Clock::time_point()> now_;
    std::mutex mutex_;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, Room> rooms_;                      // by id: creation order
    std::map<std::string, std::set<std::uint64_t>> byName_;
    std::map<std::string, int> byCreator_;
    std::multimap<Clock::time_point, std::uint64_t> expiries_;
};

}  // namespace matchmaker
