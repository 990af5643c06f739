// The room stores, each backend against the same cases: what is listed and in which order, seats
// and tokens, limits, expiry, and joins racing for the last seat.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ChildProcess.h"
#include "matchmaker/MemoryRoomStore.h"
#include "matchmaker/RedisRoomStore.h"

namespace matchmaker {
namespace {

using c3d::testsupport::PrivateRedis;

// Called only for the redis parameter, so the memory cases run without starting a server.
PrivateRedis& SharedRedis() {
    static PrivateRedis redis;
    return redis;
}

// Calls the stores directly, with no HTTP in between. The helpers below unpack a StoreResult,
// which holds either a value or a StoreError, so that the tests can state in one line which of the
// two they expect.
class MatchmakerStore : public ::testing::TestWithParam<std::string> {
protected:
    std::unique_ptr<RoomStore> Make(StoreLimits limits = {}) {
        if (GetParam() == "memory") return std::make_unique<MemoryRoomStore>(limits);
        PrivateRedis& redis = SharedRedis();
        if (!redis.ready()) {
            ADD_FAILURE() << redis.error();
            // There is no fallback to the memory store here, so each test has to assert on the
            // pointer before it uses it.
            return nullptr;
        }
        // Each store of each test under its own prefix: the server is shared by the suite.
        static int serial = 0;
        return std::make_unique<RedisRoomStore>("127.0.0.1", redis.port(), limits,
                                                "t" + std::to_string(++serial) + ":");
    }
    // The one creator string fills two fields, so in these tests the address a guest is given and
    // the address that rooms are counted under are the same. Size 2 leaves one free seat beside
    // the host.
    static NewRoom Room(std::string name, std::string creator = "10.0.0.1", bool isPrivate = false) {
        return NewRoom{std::move(name), 2, isPrivate, creator, 9000, creator};
    }
    template <class T>
    static T Ok(const StoreResult<T>& r) {
        // Records a failure and returns an empty value, where std::get alone would throw and hide
        // which error it was. The test goes on, so later checks may fail as a result of this one.
        if (const auto* e = std::get_if<StoreError>(&r)) {
            ADD_FAILURE() << "store error: " << Describe(*e);
            return T{};
        }
        return std::get<T>(r);
    }
    template <class T>
    static std::optional<StoreError> ErrorOf(const StoreResult<T>& r) {
        // nullopt means success, the same as for the calls that return an optional error directly,
        // so both kinds can be compared alike.
        if (const auto* e = std::get_if<StoreError>(&r)) return *e;
        return std::nullopt;
    }
    static std::vector<std::uint64_t> Ids(const std::vector<RoomSummary>& rooms) {
        std::vector<std::uint64_t> out;
        for (const auto& r : rooms) out.push_back(r.id);
        return out;
    }
};

TEST_P(MatchmakerStore, ListsOpenPublicRoomsOfANameOldestFirst) {
    auto store = Make();
    ASSERT_TRUE(store);
    const auto a = Ok(store->Create(Room("1")));
    const auto other = Ok(store->Create(Room("friends")));
    const auto b = Ok(store->Create(Room("1")));
    (void)Ok(store->Create(Room("1", "10.0.0.2", true)));  // private: never listed
    const auto c = Ok(store->Create(Room("1")));
    (void)Ok(store->Join(c.id));  // full now

    const auto listed = Ok(store->List(std::string("1"), 0, 20));
    // "friends" is left out by its name, the fourth room as private and c as full. What remains is
    // in the order of creation.
    EXPECT_EQ(Ids(listed), (std::vector<std::uint64_t>{a.id, b.id}));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, "1");
    EXPECT_EQ(listed[0].size, 2);
    EXPECT_EQ(listed[0].players, 1);
    // Without a name, rooms of every name are listed together, still by age, so "friends" stands
    // between the two others.
    EXPECT_EQ(Ids(Ok(store->List(std::nullopt, 0, 20))), (std::vector<std::uint64_t>{a.id, other.id, b.id}));
    // Pages count from 0 and only over rooms that can be listed: page 1 of size 1 skips a and
    // gives b, not the "friends" room created between them.
    EXPECT_EQ(Ids(Ok(store->List(std::string("1"), 1, 1))), std::vector<std::uint64_t>{b.id}) << "page 1 of size 1";
    EXPECT_TRUE(Ok(store->List(std::string("nobody"), 0, 20)).empty());
    // A page past the end is an empty list, not an error, so a client can page on until nothing
    // comes.
    EXPECT_TRUE(Ok(store->List(std::string("1"), 5, 20)).empty());
}

TEST_P(MatchmakerStore, JoiningGivesTheHostsAddressAndASeatUntilTheRoomIsFull) {
    auto store = Make();
    ASSERT_TRUE(store);
    const auto room = Ok(store->Create(Room("1", "192.168.1.20")));
    EXPECT_EQ(room.token.size(), 32u);
    const auto seat = Ok(store->Join(room.id));
    EXPECT_EQ(seat.address, "192.168.1.20");
    EXPECT_EQ(seat.port, 9000);
    EXPECT_EQ(seat.node, 1);
    EXPECT_EQ(seat.token.size(), 32u);
    // If both tokens were the same, any guest could end the host's room.
    EXPECT_NE(seat.token, room.token);
    EXPECT_EQ(ErrorOf(store->Join(room.id)), StoreError::Full);
    // An id that was never handed out, as opposed to a room that has ended, which is tested below.
    EXPECT_EQ(ErrorOf(store->Join(room.id + 1000)), StoreError::NotFound);
}

TEST_P(MatchmakerStore, OnlyTheRightTokenEndsDropsOrKeepsARoom) {
    auto store = Make();
    ASSERT_TRUE(store);
    const auto room = Ok(store->Create(Room("1")));
    const auto seat = Ok(store->Join(room.id));

    EXPECT_EQ(store->KeepAlive(room.id, seat.token), StoreError::Forbidden) << "a seat cannot keep the room";
    EXPECT_EQ(store->KeepAlive(room.id, room.token), std::nullopt);
    EXPECT_EQ(store->Drop(room.id, 1, "not-a-token"), StoreError::Forbidden);
    // The token is valid for seat 1, yet the answer is BadRequest and not Forbidden, because seat
    // 2 does not exist in a room for two.
    EXPECT_EQ(store->Drop(room.id, 2, seat.token), StoreError::BadRequest) << "no such seat";
    EXPECT_EQ(store->Drop(room.id, 1, seat.token), std::nullopt);
    EXPECT_EQ(Ids(Ok(store->List(std::string("1"), 0, 20))), std::vector<std::uint64_t>{room.id})
        << "a dropped seat makes the room open again";
    // The seat number comes back, but the join hands out a new token with it. The one in seat
    // belongs to the guest who left.
    const auto again = Ok(store->Join(room.id));
    EXPECT_EQ(again.node, 1) << "the freed seat is given again";
    EXPECT_EQ(store->Drop(room.id, 1, room.token), std::nullopt) << "the host may free a seat too";

    // This token's seat has been dropped by now, and a seat's token does not end a room in any
    // case.
    EXPECT_EQ(store->Destroy(room.id, seat.token), StoreError::Forbidden);
    EXPECT_EQ(store->Destroy(room.id, room.token), std::nullopt);
    // The right token no longer helps: the room is looked up first, so a repeated end gives
    // NotFound, not Forbidden.
    EXPECT_EQ(store->Destroy(room.id, room.token), StoreError::NotFound);
    EXPECT_EQ(ErrorOf(store->Join(room.id)), StoreError::NotFound);
    EXPECT_TRUE(Ok(store->List(std::nullopt, 0, 20)).empty());
}

TEST_P(MatchmakerStore, RoomsAreBoundedInAllAndPerCreator) {
    StoreLimits limits;
    limits.maxRooms = 3;
    limits.maxRoomsPerCreator = 2;
    auto store = Make(limits);
    ASSERT_TRUE(store);
    const auto first = Ok(store->Create(Room("a", "10.0.0.1")));
    (void)Ok(store->Create(Room("b", "10.0.0.1")));
    EXPECT_EQ(ErrorOf(store->Create(Room("c", "10.0.0.1"))), StoreError::TooMany) << "per creator";
    (void)Ok(store->Create(Room("c", "10.0.0.2")));
    EXPECT_EQ(ErrorOf(store->Create(Room("d", "10.0.0.3"))), StoreError::TooMany) << "in all";
    // Ending one room has to lower both counts: to 2 of 3 in all and 1 of 2 for 10.0.0.1. If
    // either stayed as it was, the create below would be refused.
    ASSERT_EQ(store->Destroy(first.id, first.token), std::nullopt);
    EXPECT_FALSE(ErrorOf(store->Create(Room("d", "10.0.0.1")))) << "an ended room frees its place";
}

TEST_P(MatchmakerStore, ARoomWithoutKeepAlivesExpiresAndAKeptOneLives) {
    StoreLimits limits;
    limits.roomTtl = std::chrono::milliseconds(1500);
    std::unique_ptr<RoomStore> store;
    MemoryRoomStore::Clock::time_point fakeNow = MemoryRoomStore::Clock::now();
    std::function<void(std::chrono::milliseconds)> advance;
    if (GetParam() == "memory") {
        // The memory store asks this function for the time, so moving fakeNow ages its rooms at
        // once and the test does not wait.
        store = std::make_unique<MemoryRoomStore>(limits, [&fakeNow] { return fakeNow; });
        advance = [&fakeNow](std::chrono::milliseconds d) { fakeNow += d; };
    } else {
        store = Make(limits);
        // The Redis store is given no such clock, so here the time really has to pass, about two
        // seconds in all.
        advance = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
    }
    ASSERT_TRUE(store);
    const auto kept = Ok(store->Create(Room("1")));
    const auto left = Ok(store->Create(Room("1", "10.0.0.9")));
    // 1000 ms is below the 1500 ms a room lives, so both rooms still exist when one of them is
    // kept alive.
    advance(std::chrono::milliseconds(1000));
    ASSERT_EQ(store->KeepAlive(kept.id, kept.token), std::nullopt);
    advance(std::chrono::milliseconds(1000));  // 2 s after creation, 1 s after the keep-alive
    // The room left alone is 2000 ms old and past its 1500 ms. The kept one counts from its
    // keep-alive, 1000 ms ago, and has 500 ms left.
    EXPECT_EQ(Ids(Ok(store->List(std::string("1"), 0, 20))), std::vector<std::uint64_t>{kept.id});
    EXPECT_EQ(ErrorOf(store->Join(left.id)), StoreError::NotFound);
    // A keep-alive extends a living room but does not bring back an expired one, so a host that
    // was away too long has to create a new room.
    EXPECT_EQ(store->KeepAlive(left.id, left.token), StoreError::NotFound) << "too late to keep it";
}

TEST_P(MatchmakerStore, JoinsRacingForTheLastSeatGetOneSeat) {
    auto store = Make();
    ASSERT_TRUE(store);
    for (int round = 0; round < 5; ++round) {
        // The rooms are not ended between rounds, so each has a creator of its own and a limit per
        // creator does not come into play.
        const auto room = Ok(store->Create(Room("race", "10.0.1." + std::to_string(round))));
        std::atomic<int> seats{0}, full{0};
        std::vector<std::thread> players;
        for (int i = 0; i < 8; ++i)
            players.emplace_back([&] {
                // Eight threads use the same store object at once, so this also needs a store that
                // can be called from several threads.
                const auto r = store->Join(room.id);
                // An error other than Full is counted in neither number, so it shows up below as
                // fewer than 7.
                if (std::holds_alternative<Seat>(r)) ++seats;
                else if (std::get<StoreError>(r) == StoreError::Full) ++full;
            });
        // All threads are joined before the counts are read, so no join is still under way.
        for (auto& t : players) t.join();
        // The host has one of the two places, so one of the 8 joins gets a seat and the other 7
        // find the room full. Two seats here would mean that checking for a free seat and taking
        // it are not one step.
        EXPECT_EQ(seats.load(), 1) << "round " << round;
        EXPECT_EQ(full.load(), 7) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, MatchmakerStore, ::testing::Values("memory", "redis"),
                         [](const auto& p) { return p.param; });

TEST(MatchmakerRedis, AStoreWhoseRedisIsGoneSaysItIsUnavailable) {
    // Making the store succeeds even with no server behind the address. The trouble shows only
    // when it is used, as an error value and not as an exception.
    RedisRoomStore store("127.0.0.1", c3d::testsupport::FreePort());
    EXPECT_FALSE(store.Healthy());
    EXPECT_EQ(std::get<StoreError>(store.Create({"1", 2, false, "10.0.0.1", 9000, "10.0.0.1"})),
              StoreError::Unavailable);
    // Neither the room nor the token exists, but without Redis the store cannot know that, so it
    // must not answer NotFound or Forbidden.
    EXPECT_EQ(store.Destroy(1, "x"), StoreError::Unavailable);
}

TEST(MatchmakerRedis, AddressesParseAsHostAndPort) {
    std::string host;
    int port = 0;
    EXPECT_TRUE(RedisRoomStore::ParseAddress("127.0.0.1:6379", host, port));
    EXPECT_EQ(host, "127.0.0.1");
    EXPECT_EQ(port, 6379);
    // In turn: no port, no host, an empty port, a port below and one above the valid range, and a
    // port with a letter behind its digits, which a parser that stops at the first non-digit would
    // take for 12.
    for (const char* bad : {"127.0.0.1", ":6379", "host:", "host:0", "host:70000", "host:12a"})
        EXPECT_FALSE(RedisRoomStore::ParseAddress(bad, host, port)) << bad;
}

}  // namespace
}  // namespace matchmaker
