/*
 * Keeps each room in a map by id, beside indexes by name, by creator count and by expiry time that
 * have to change together. List, Create, Join, Destroy, Drop and KeepAlive take the one mutex,
 * clear out expired rooms and only then act, so no call sees an expired room. The private helpers
 * do not lock; they rely on the caller holding the mutex. Tokens go to the caller in plain form,
 * while the room holds only their hashes.
 */
#include "matchmaker/MemoryRoomStore.h"

#include "matchmaker/Tokens.h"

namespace matchmaker {

MemoryRoomStore::MemoryRoomStore(StoreLimits limits, std::function<Clock::time_point()> now)
    : limits_(limits), now_(std::move(now)) {}

// Undoes what Create put in all four containers. The room itself goes last, because details refers
// into it and its stored expiry iterator is still needed.
void MemoryRoomStore::Remove(std::map<std::uint64_t, Room>::iterator room) {
    const NewRoom& details = room->second.details;
    if (auto n = byName_.find(details.name); n != byName_.end()) {
        n->second.erase(room->first);
        // A name's empty set is erased too, so byName_ holds only names that are in use.
        if (n->second.empty()) byName_.erase(n);
    }
    // The condition also does the decrement: a count of 2 becomes 1 and stays, a count of 1
    // becomes 0 and the entry goes.
    if (auto c = byCreator_.find(details.creator); c != byCreator_.end() && --c->second <= 0) byCreator_.erase(c);
    expiries_.erase(room->second.expiry);
    rooms_.erase(room);
}

// Entries are sorted by time, so the walk stops at the first one still in the future. A room
// expiring exactly now counts as expired.
void MemoryRoomStore::PurgeExpired() {
    const auto now = now_();
    while (!expiries_.empty() && expiries_.begin()->first <= now) {
        const auto room = rooms_.find(expiries_.begin()->second);
        // Normally Remove erases the expiry entry; without a room it must be erased here, or the
        // loop would meet it forever.
        if (room == rooms_.end()) {
            expiries_.erase(expiries_.begin());
            continue;
        }
        Remove(room);
    }
}

// The pointer stays valid until the room is erased, so use it only under the same lock.
MemoryRoomStore::Room* MemoryRoomStore::Live(std::uint64_t id) {
    PurgeExpired();
    const auto it = rooms_.find(id);
    return it == rooms_.end() ? nullptr : &it->second;
}

StoreResult<std::vector<RoomSummary>> MemoryRoomStore::List(const std::optional<std::string>& nameFilter, int page,
                                                            int pageSize) {
    std::lock_guard lock(mutex_);
    PurgeExpired();
    std::vector<RoomSummary> out;
    // Pages count from 0 and over open rooms only: page 2 of size 10 skips the first 20 that are
    // public and not full.
    int skip = page * pageSize;
    int looked = 0;
    // Returns false once the page is full, which ends the walk.
    auto consider = [&](std::uint64_t id, const Room& room) {
        if (room.details.isPrivate || room.players >= room.details.size) return true;
        if (skip > 0) {
            --skip;
            return true;
        }
        out.push_back({id, room.details.name, room.details.size, room.players});
        return static_cast<int>(out.size()) < pageSize;
    };
    if (nameFilter) {
        const auto n = byName_.find(*nameFilter);
        if (n == byName_.end()) return out;
        for (const std::uint64_t id : n->second) {
            // Private, full and skipped rooms count as looked at too, so maxListed bounds the work
            // of one call.
            if (++looked > limits_.maxListed || !consider(id, rooms_.at(id))) break;
        }
    } else {
        for (const auto& [id, room] : rooms_) {
            if (++looked > limits_.maxListed || !consider(id, room)) break;
        }
    }
    return out;
}

StoreResult<Created> MemoryRoomStore::Create(const NewRoom& room) {
    std::lock_guard lock(mutex_);
    PurgeExpired();
    if (static_cast<int>(rooms_.size()) >= limits_.maxRooms) return StoreError::TooMany;
    if (const auto c = byCreator_.find(room.creator); c != byCreator_.end() && c->second >= limits_.maxRoomsPerCreator)
        return StoreError::TooMany;
    const std::uint64_t id = nextId_++;
    Created created{id, NewToken()};
    Room r;
    r.details = room;
    r.hostHash = HashToken(created.token);
    // The iterator lets Remove and KeepAlive erase exactly this entry, even when several rooms
    // expire at the same moment.
    r.expiry = expiries_.emplace(now_() + limits_.roomTtl, id);
    rooms_.emplace(id, std::move(r));
    byName_[room.name].insert(id);
    ++byCreator_[room.creator];
    return created;
}

StoreResult<Seat> MemoryRoomStore::Join(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    Room* room = Live(id);
    if (!room) return StoreError::NotFound;
    if (room->players >= room->details.size) return StoreError::Full;
    // The lowest free seat: one given back by a drop is taken again first.
    int node = 1;
    while (room->seatHashes.count(node)) ++node;
    // The host is counted in players but has no seat, so a room of size 2 hands out node 1 and is
    // then full.
    Seat seat{room->details.address, room->details.port, node, NewToken()};
    room->seatHashes[node] = HashToken(seat.token);
    ++room->players;
    return seat;
}

std::optional<StoreError> MemoryRoomStore::Destroy(std::uint64_t id, const std::string& token) {
    std::lock_guard lock(mutex_);
    if (!Live(id)) return StoreError::NotFound;
    const auto it = rooms_.find(id);
    if (!SameHash(it->second.hostHash, HashToken(token))) return StoreError::Forbidden;
    Remove(it);
    return std::nullopt;
}

std::optional<StoreError> MemoryRoomStore::Drop(std::uint64_t id, int node, const std::string& token) {
    std::lock_guard lock(mutex_);
    Room* room = Live(id);
    if (!room) return StoreError::NotFound;
    const auto seat = room->seatHashes.find(node);
    if (seat == room->seatHashes.end()) return StoreError::BadRequest;
    const std::string hash = HashToken(token);
    // Either the seat's own token or the host's will do.
    if (!SameHash(seat->second, hash) && !SameHash(room->hostHash, hash)) return StoreError::Forbidden;
    room->seatHashes.erase(seat);
    --room->players;
    return std::nullopt;
}

std::optional<StoreError> MemoryRoomStore::KeepAlive(std::uint64_t id, const std::string& token) {
    std::lock_guard lock(mutex_);
    Room* room = Live(id);
    if (!room) return StoreError::NotFound;
    if (!SameHash(room->hostHash, HashToken(token))) return StoreError::Forbidden;
    // A multimap key cannot be changed in place, so the old entry is replaced by a new one.
    expiries_.erase(room->expiry);
    room->expiry = expiries_.emplace(now_() + limits_.roomTtl, id);
    return std::nullopt;
}

}  // namespace matchmaker
