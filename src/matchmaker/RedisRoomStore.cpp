/*
 * Turns each store operation into one Lua script call and its reply back into C++ values. A public
 * method makes any token, passes its hash and the other arguments to Run, maps the first word of
 * the reply with ErrorOf, then parses the rest. The room rules live in the scripts: each first
 * removes up to 200 expired rooms, and those working on existing rooms test expiry again, so a
 * larger backlog is not served. The C++ side shares only the pool of idle connections, guarded by
 * the mutex.
 */
#include "matchmaker/RedisRoomStore.h"

#include <hiredis/hiredis.h>
#include <openssl/evp.h>

#include <array>
#include <charconv>

#include "matchmaker/Tokens.h"

namespace matchmaker {

namespace {

// Shared by every script: ARGV[1] is the key prefix. Times are Redis's own clock (TIME), so
// that instances on machines whose clocks differ agree on what has expired.
constexpr const char* kCommon = R"lua(
local P = ARGV[1]
local function now_ms()
  local t = redis.call('TIME')
  return tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
end
local function remove_room(id)
  local key = P .. 'room:' .. id
  local name = redis.call('HGET', key, 'name')
  local creator = redis.call('HGET', key, 'creator')
  if name then redis.call('ZREM', P .. 'name:' .. name, id) end
  if creator then redis.call('ZREM', P .. 'creator:' .. creator, id) end
  redis.call('ZREM', P .. 'all', id)
  redis.call('ZREM', P .. 'expiry', id)
  redis.call('DEL', key)
end
local function purge(now)
  local gone = redis.call('ZRANGEBYSCORE', P .. 'expiry', '-inf', now, 'LIMIT', 0, 200)
  for _, id in ipairs(gone) do remove_room(id) end
end
local function live(id, now)
  local score = redis.call('ZSCORE', P .. 'expiry', id)
  return score and tonumber(score) > now and redis.call('EXISTS', P .. 'room:' .. id) == 1
end
local function refresh(key, ms)
  redis.call('PEXPIRE', key, ms)
end
)lua";

// ARGV: prefix, name filter ('' for none), filtered (0/1), page, size, max looked at
constexpr const char* kList = R"lua(
local now = now_ms()
purge(now)
local index = P .. 'all'
if ARGV[3] == '1' then index = P .. 'name:' .. ARGV[2] end
local skip = tonumber(ARGV[4]) * tonumber(ARGV[5])
local want = tonumber(ARGV[5])
local ids = redis.call('ZRANGE', index, 0, tonumber(ARGV[6]) - 1)
local out = {'OK'}
local found = 0
for _, id in ipairs(ids) do
  if not live(id, now) then
    remove_room(id)
  else
    local r = redis.call('HMGET', P .. 'room:' .. id, 'name', 'size', 'players', 'private')
    if r[4] == '0' and tonumber(r[3]) < tonumber(r[2]) then
      if skip > 0 then
        skip = skip - 1
      elseif found < want then
        found = found + 1
        table.insert(out, id)
        table.insert(out, r[1])
        table.insert(out, r[2])
        table.insert(out, r[3])
      end
    end
  end
end
return out
)lua";

// ARGV: prefix, name, size, private, address, port, host hash, creator, ttl ms, max rooms,
// max rooms per creator
constexpr const char* kCreate = R"lua(
local now = now_ms()
purge(now)
if redis.call('ZCOUNT', P .. 'expiry', '(' .. now, '+inf') >= tonumber(ARGV[10]) then return {'TOOMANY'} end
local creatorKey = P .. 'creator:' .. ARGV[8]
if redis.call('ZCOUNT', creatorKey, '(' .. now, '+inf') >= tonumber(ARGV[11]) then return {'TOOMANY'} end
local ttl = tonumber(ARGV[9])
local id = tostring(redis.call('INCR', P .. 'next'))
local key = P .. 'room:' .. id
redis.call('HSET', key, 'name', ARGV[2], 'size', ARGV[3], 'players', '1', 'private', ARGV[4],
           'address', ARGV[5], 'port', ARGV[6], 'host', ARGV[7], 'creator', ARGV[8])
redis.call('ZADD', P .. 'expiry', now + ttl, id)
redis.call('ZADD', P .. 'all', tonumber(id), id)
redis.call('ZADD', P .. 'name:' .. ARGV[2], tonumber(id), id)
redis.call('ZADD', creatorKey, now + ttl, id)
refresh(key, 3 * ttl)
refresh(P .. 'name:' .. ARGV[2], 3 * ttl)
refresh(creatorKey, 3 * ttl)
return {'OK', id}
)lua";

// ARGV: prefix, id, seat token hash
constexpr const char* kJoin = R"lua(
local now = now_ms()
purge(now)
local id = ARGV[2]
if not live(id, now) then return {'NOTFOUND'} end
local key = P .. 'room:' .. id
local r = redis.call('HMGET', key, 'size', 'players', 'address', 'port')
if tonumber(r[2]) >= tonumber(r[1]) then return {'FULL'} end
local node = 1
while redis.call('HEXISTS', key, 'seat' .. node) == 1 do node = node + 1 end
redis.call('HSET', key, 'seat' .. node, ARGV[3])
redis.call('HINCRBY', key, 'players', 1)
return {'OK', r[3], r[4], tostring(node)}
)lua";

// ARGV: prefix, id, token hash
constexpr const char* kDestroy = R"lua(
local now = now_ms()
purge(now)
local id = ARGV[2]
if not live(id, now) then return {'NOTFOUND'} end
if redis.call('HGET', P .. 'room:' .. id, 'host') ~= ARGV[3] then return {'FORBIDDEN'} end
remove_room(id)
return {'OK'}
)lua";

// ARGV: prefix, id, node, token hash
constexpr const char* kDrop = R"lua(
local now = now_ms()
purge(now)
local id = ARGV[2]
if not live(id, now) then return {'NOTFOUND'} end
local key = P .. 'room:' .. id
local seat = redis.call('HGET', key, 'seat' .. ARGV[3])
if not seat then return {'BADSEAT'} end
if seat ~= ARGV[4] and redis.call('HGET', key, 'host') ~= ARGV[4] then return {'FORBIDDEN'} end
redis.call('HDEL', key, 'seat' .. ARGV[3])
redis.call('HINCRBY', key, 'players', -1)
return {'OK'}
)lua";

// ARGV: prefix, id, token hash, ttl ms
constexpr const char* kKeepAlive = R"lua(
local now = now_ms()
purge(now)
local id = ARGV[2]
if not live(id, now) then return {'NOTFOUND'} end
local key = P .. 'room:' .. id
local r = redis.call('HMGET', key, 'host', 'name', 'creator')
if r[1] ~= ARGV[3] then return {'FORBIDDEN'} end
local ttl = tonumber(ARGV[4])
redis.call('ZADD', P .. 'expiry', now + ttl, id)
redis.call('ZADD', P .. 'creator:' .. r[3], now + ttl, id)
refresh(key, 3 * ttl)
refresh(P .. 'name:' .. r[2], 3 * ttl)
refresh(P .. 'creator:' .. r[3], 3 * ttl)
return {'OK'}
)lua";

// Redis files a script under the SHA-1 of its text in hex, so this result is what EVALSHA has to
// name.
std::string Sha1Hex(const std::string& text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha1(), nullptr);
    constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first: 0x3f gives "3f".
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0xFu];
    }
    return out;
}

// Translates the status word that every script puts first in its reply; none means success. A word
// not listed here becomes Unavailable, so an unexpected reply is not taken for success. A new
// status in a script needs a line here.
std::optional<StoreError> ErrorOf(const std::string& status) {
    if (status == "OK") return std::nullopt;
    if (status == "NOTFOUND") return StoreError::NotFound;
    if (status == "FULL") return StoreError::Full;
    if (status == "FORBIDDEN") return StoreError::Forbidden;
    if (status == "TOOMANY") return StoreError::TooMany;
    if (status == "BADSEAT") return StoreError::BadRequest;
    return StoreError::Unavailable;
}

// The whole text must be one number in T's range: "12" passes, while "12x", " 12" and an empty
// text fail. Use out only when the result is true, since "12x" has already stored 12 by the time
// it is refused.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

// A script's full text with its hash. The shared helpers are put in front of the script's own
// part, and the hash covers both, because it must match exactly what EVAL sends.
struct RedisRoomStore::Script {
    std::string body;
    // Must stay declared after body: members are initialised in declaration order, and the hash is
    // computed from the finished body.
    std::string sha;
    explicit Script(const char* own) : body(std::string(kCommon) + own), sha(Sha1Hex(body)) {}
};

// Opens no connection; an unreachable server shows only at the first call that needs one.
RedisRoomStore::RedisRoomStore(std::string host, int port, StoreLimits limits, std::string prefix)
    : host_(std::move(host)), port_(port), limits_(limits), prefix_(std::move(prefix)) {}

// Frees only idle connections. One that a call has acquired is not in the list, so no call may
// still be running here.
RedisRoomStore::~RedisRoomStore() {
    for (redisContext* c : idle_) redisFree(c);
}

// Splits at the last colon, so "localhost:6379" gives port 6379 and "::1:6379" gives host "::1".
// The host is written before the port is checked, so it may have changed even when the result is
// false.
bool RedisRoomStore::ParseAddress(const std::string& text, std::string& host, int& port) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    return ParseNumber(text.substr(colon + 1), port) && port > 0 && port < 65536;
}

// Hands out an idle connection or opens a new one; none when connecting fails. The caller owns it
// until it passes it to Release, which must happen on every path.
redisContext* RedisRoomStore::Acquire() {
    {
        // The lock covers only the list, so a slow connect does not hold up other callers.
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            redisContext* c = idle_.back();
            idle_.pop_back();
            return c;
        }
    }
    const timeval timeout{1, 0};
    redisContext* c = redisConnectWithTimeout(host_.c_str(), port_, timeout);
    if (!c) return nullptr;
    // hiredis reports most connect failures through a context with err set, and that context still
    // has to be freed.
    if (c->err) {
        redisFree(c);
        return nullptr;
    }
    // The connect timeout does not cover later commands; this one makes a stalled server fail the
    // call instead of blocking its thread.
    redisSetTimeout(c, timeout);
    return c;
}

// Takes the connection back from Acquire's caller. After an error hiredis cannot reuse a context,
// so it is closed and a later call opens another. The idle list never grows beyond the largest
// number of calls that ran at once.
void RedisRoomStore::Release(redisContext* context, bool healthy) {
    if (!healthy || context->err) {
        redisFree(context);
        return;
    }
    std::lock_guard lock(mutex_);
    idle_.push_back(context);
}

// A result has at least one element, which is why callers read front() without a check. None
// covers both a lost connection and a reply that is an error or not a filled array.
std::optional<std::vector<std::string>> RedisRoomStore::Run(const Script& script,
                                                            const std::vector<std::string>& args) {
    redisContext* c = Acquire();
    if (!c) return std::nullopt;
    // EVALSHA sha 0 prefix args…; a Redis that does not know the script yet gets it whole.
    std::vector<std::string> words = {"EVALSHA", script.sha, "0", prefix_};
    // The "0" says that no keys follow, so everything after it lands in ARGV: the prefix is
    // ARGV[1] and the first of args is ARGV[2].
    words.insert(words.end(), args.begin(), args.end());
    // The pointers are gathered afresh on each send because they point into words, which changes
    // before the second one. Explicit lengths carry spaces and zero bytes in a name unharmed.
    auto send = [&]() -> redisReply* {
        std::vector<const char*> argv;
        std::vector<std::size_t> lengths;
        for (const std::string& w : words) {
            argv.push_back(w.data());
            lengths.push_back(w.size());
        }
        return static_cast<redisReply*>(
            redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data()));
    };
    redisReply* reply = send();
    // NOSCRIPT means that nothing has run, so sending again cannot do the work twice. EVAL also
    // leaves the script cached, so later calls get by with the hash.
    if (reply && reply->type == REDIS_REPLY_ERROR && std::string(reply->str, reply->len).rfind("NOSCRIPT", 0) == 0) {
        freeReplyObject(reply);
        words[0] = "EVAL";
        words[1] = script.body;
        reply = send();
    }
    if (!reply || reply->type != REDIS_REPLY_ARRAY || reply->elements == 0) {
        if (reply) freeReplyObject(reply);
        // An error reply leaves the connection usable and it goes back to the pool; no reply at
        // all means it has failed.
        Release(c, reply != nullptr);
        return std::nullopt;
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < reply->elements; ++i) {
        const redisReply* e = reply->element[i];
        // Every element becomes text. Other types, such as nil, become an empty string rather than
        // being left out, so later elements keep their positions.
        if (e->type == REDIS_REPLY_STRING || e->type == REDIS_REPLY_STATUS) out.emplace_back(e->str, e->len);
        else if (e->type == REDIS_REPLY_INTEGER) out.push_back(std::to_string(e->integer));
        else out.emplace_back();
    }
    freeReplyObject(reply);
    Release(c, true);
    return out;
}

bool RedisRoomStore::Healthy() {
    redisContext* c = Acquire();
    if (!c) return false;
    auto* reply = static_cast<redisReply*>(redisCommand(c, "PING"));
    // PONG arrives as a status. An error reply counts as unhealthy, and its connection is closed.
    const bool ok = reply && reply->type == REDIS_REPLY_STATUS;
    if (reply) freeReplyObject(reply);
    Release(c, ok);
    return ok;
}

// The script walks at most maxListed ids of the chosen index, removes dead ones it meets, and
// skips page × pageSize open rooms before collecting. The "1" or "0" tells it whether to filter,
// so it need not judge by the name.
StoreResult<std::vector<RoomSummary>> RedisRoomStore::List(const std::optional<std::string>& nameFilter, int page,
                                                           int pageSize) {
    // Built and hashed once, at the first call; C++ makes that initialisation thread-safe. The
    // other operations do the same.
    static const Script script(kList);
    const auto r = Run(script, {nameFilter.value_or(""), nameFilter ? "1" : "0", std::to_string(page),
                                std::to_string(pageSize), std::to_string(limits_.maxListed)});
    if (!r) return StoreError::Unavailable;
    if (auto e = ErrorOf(r->front())) return *e;
    std::vector<RoomSummary> out;
    // After the status come four elements a room: id, name, size, players. Two rooms make 9
    // elements, read from positions 1 and 5.
    for (std::size_t i = 1; i + 3 < r->size(); i += 4) {
        RoomSummary s;
        // One unreadable number fails the whole list, so a caller never gets part of a page as if
        // it were complete.
        if (!ParseNumber((*r)[i], s.id) || !ParseNumber((*r)[i + 2], s.size) || !ParseNumber((*r)[i + 3], s.players))
            return StoreError::Unavailable;
        s.name = (*r)[i + 1];
        out.push_back(std::move(s));
    }
    return out;
}

// The token is made here and only its hash is sent, so Redis never holds the token itself. The
// script counts only rooms that have not expired against both limits, and takes an id only after
// both checks pass.
StoreResult<Created> RedisRoomStore::Create(const NewRoom& room) {
    static const Script script(kCreate);
    Created created{0, NewToken()};
    const auto ttl = std::chrono::duration_cast<std::chrono::milliseconds>(limits_.roomTtl).count();
    // The order must match the ARGV numbers in kCreate: name is ARGV[2], ttl ARGV[9], and the two
    // limits ARGV[10] and ARGV[11].
    const auto r = Run(script, {room.name, std::to_string(room.size), room.isPrivate ? "1" : "0", room.address,
                                std::to_string(room.port), HashToken(created.token), room.creator,
                                std::to_string(ttl), std::to_string(limits_.maxRooms),
                                std::to_string(limits_.maxRoomsPerCreator)});
    if (!r) return StoreError::Unavailable;
    if (auto e = ErrorOf(r->front())) return *e;
    if (r->size() < 2 || !ParseNumber((*r)[1], created.id)) return StoreError::Unavailable;
    return created;
}

// The token has to exist before the script runs, because its hash is stored in the same step that
// takes the lowest free seat. When the room is full or gone, the token is simply discarded.
StoreResult<Seat> RedisRoomStore::Join(std::uint64_t id) {
    static const Script script(kJoin);
    Seat seat;
    seat.token = NewToken();
    const auto r = Run(script, {std::to_string(id), HashToken(seat.token)});
    if (!r) return StoreError::Unavailable;
    if (auto e = ErrorOf(r->front())) return *e;
    int port = 0;
    // The port is checked as an int before it is narrowed; 70000 would otherwise wrap to 4464 in
    // 16 bits.
    if (r->size() < 4 || !ParseNumber((*r)[2], port) || !ParseNumber((*r)[3], seat.node) || port < 1 || port > 65535)
        return StoreError::Unavailable;
    seat.address = (*r)[1];
    seat.port = static_cast<std::uint16_t>(port);
    return seat;
}

// The script compares the hash with the host's and removes the room in one step, so nothing can
// change between check and removal.
std::optional<StoreError> RedisRoomStore::Destroy(std::uint64_t id, const std::string& token) {
    static const Script script(kDestroy);
    const auto r = Run(script, {std::to_string(id), HashToken(token)});
    if (!r) return StoreError::Unavailable;
    return ErrorOf(r->front());
}

// The script accepts the hash of the seat's token or of the host's. It then deletes the field, for
// node 3 "seat3", so that a later Join can hand out that node again.
std::optional<StoreError> RedisRoomStore::Drop(std::uint64_t id, int node, const std::string& token) {
    static const Script script(kDrop);
    const auto r = Run(script, {std::to_string(id), std::to_string(node), HashToken(token)});
    if (!r) return StoreError::Unavailable;
    return ErrorOf(r->front());
}

// Moves the expiry in both the expiry set and the creator's set, since the creator limit counts
// from the latter. Key lifetimes are renewed as well: with a ttl of 30 s the room expires at now +
// 30000 ms and its keys last 90 s.
std::optional<StoreError> RedisRoomStore::KeepAlive(std::uint64_t id, const std::string& token) {
    static const Script script(kKeepAlive);
    // The scripts reckon in milliseconds, so roomTtl is converted whatever unit it is kept in.
    const auto ttl = std::chrono::duration_cast<std::chrono::milliseconds>(limits_.roomTtl).count();
    const auto r = Run(script, {std::to_string(id), HashToken(token), std::to_string(ttl)});
    if (!r) return StoreError::Unavailable;
    return ErrorOf(r->front());
}

}  // namespace matchmaker
