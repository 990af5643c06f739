// checkers-matchmaker as it is run: its options, a line per request, a clean stop on SIGTERM,
// and two instances sharing one Redis serving one room list.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "gtest/gtest.h"

namespace {

using c3d::testsupport::ChildProcess;
using c3d::testsupport::PrivateRedis;
using nlohmann::json;

// Starts the program on a free port and reads the port from its first line.
int StartMatchmaker(ChildProcess& p, std::vector<std::string> extra = {}) {
    // Port 0 asks the system for a free port, so that runs side by side do not collide. The number
    // is then known only from the program's own output, read back below.
    std::vector<std::string> argv = {MATCHMAKER_BINARY, "--port", "0", "--bind", "127.0.0.1"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    if (!p.Start(argv)) return 0;
    const auto line = p.WaitFor("listening on", 30.0);
    // Every failure comes back as 0, which cannot be a port the program listens on. Callers have
    // to assert on it and print the child's output, since the reason for the failure is only
    // there.
    if (!line) return 0;
    return std::stoi(line->substr(line->rfind(':') + 1));
}

TEST(MatchmakerBinary, BadOptionsExit2AndHelpExits0) {
    // 70000 is above the highest port, 65535. "nan" and "inf" are read as numbers by the standard
    // parsing functions, and nan compares false with any bound, so a plain range check would let
    // it through.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* output;
    } cases[] = {
        {{"--help"}, 0, "--trusted-proxy"},
        {{"--port", "70000"}, 2, "--port"},
        {{"--bogus"}, 2, "--bogus"},
        {{"--redis", "nohost"}, 2, "not HOST:PORT"},
        {{"--room-ttl", "0"}, 2, "--room-ttl"},
        {{"--rate-limit", "nan"}, 2, "--rate-limit"},
        {{"--rate-limit", "inf"}, 2, "--rate-limit"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {MATCHMAKER_BINARY};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ChildProcess p(argv);
        // The exit is waited for first, so that the output is searched when the program has
        // nothing more to write.
        EXPECT_EQ(p.Wait(30.0), c.code) << c.args.front();
        EXPECT_NE(p.Output().find(c.output), std::string::npos) << c.args.front() << "\n" << p.Output();
    }
    // This address is well formed, so the option check passes and the failure comes later, at the
    // first contact with the server. That is why the code is 1 here and 2 above.
    ChildProcess noRedis({MATCHMAKER_BINARY, "--redis", "127.0.0.1:" + std::to_string(c3d::testsupport::FreePort())});
    EXPECT_EQ(noRedis.Wait(30.0), 1);
    EXPECT_NE(noRedis.Output().find("cannot reach Redis"), std::string::npos) << noRedis.Output();
}

TEST(MatchmakerBinary, ValuesRepeatedInMessagesAreShortAndEscaped) {
    // Before, each came back whole and raw: 100 KB of it, or an escape sequence.
    const std::string huge(100000, '9');
    // On Linux one argument may be up to 128 KiB long, so 100000 bytes still reach the program.
    // The last case has valid options and fails only when binding, hence 1 and not 2.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* output;
    } cases[] = {
        {{"--port", huge}, 2, "(100000 bytes)"},
        {{"--redis", "a\x1b[2Jb"}, 2, "--redis \"a\\x1b[2Jb\": not HOST:PORT"},
        {{"--bogus\x1b[2J"}, 2, "--bogus\\x1b[2J"},
        {{"--port", "0", "--bind", std::string(100000, 'x')}, 1, "(100000 bytes)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {MATCHMAKER_BINARY};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ChildProcess p(argv);
        EXPECT_EQ(p.Wait(30.0), c.code) << c.output;
        const std::string output = p.Output();
        // The bound is far below the 100000 bytes passed in, so even one full copy of a value
        // fails. The messages print only the first 600 bytes for the same reason.
        EXPECT_LT(output.size(), 1000u) << output.substr(0, 600);
        // Finding the escaped text below would not rule out a second, raw copy elsewhere in the
        // output, so the escape byte itself is searched for too.
        EXPECT_EQ(output.find('\x1b'), std::string::npos) << output.substr(0, 600);
        EXPECT_NE(output.find(c.output), std::string::npos) << output.substr(0, 600);
    }
}

TEST(MatchmakerBinary, LogsALinePerRequestAndStopsCleanlyOnSigterm) {
    ChildProcess p;
    const int port = StartMatchmaker(p);
    ASSERT_NE(port, 0) << p.Output();
    httplib::Client client("127.0.0.1", port);
    // A request's line is written after its answer is sent, so the line of one request may
    // follow the next request's: each line is waited for before the next request.
    ASSERT_TRUE(client.Get("/healthz"));
    EXPECT_TRUE(p.WaitFor("127.0.0.1 GET /healthz 200", 30.0)) << p.Output();
    ASSERT_TRUE(client.Get("/nowhere"));
    EXPECT_TRUE(p.WaitFor("127.0.0.1 GET /nowhere 404", 30.0)) << p.Output();
    p.Signal(SIGTERM);
    // A process that does not handle SIGTERM is killed by it and has no exit code of its own, so 0
    // shows that the signal was caught and the program ran to its end.
    EXPECT_EQ(p.Wait(30.0), 0);
    EXPECT_NE(p.Output().find("checkers-matchmaker: stopped"), std::string::npos) << p.Output();
}

TEST(MatchmakerBinary, TwoInstancesOnOneRedisServeOneRoomList) {
    // Declared before the children and so destroyed after them: the server outlives both instances
    // that use it.
    PrivateRedis redis;
    ASSERT_TRUE(redis.ready()) << redis.error();
    ChildProcess a, b;
    const int portA = StartMatchmaker(a, {"--redis", redis.address()});
    const int portB = StartMatchmaker(b, {"--redis", redis.address()});
    ASSERT_NE(portA, 0) << a.Output();
    ASSERT_NE(portB, 0) << b.Output();
    // Without this, a program that ignored the option and kept rooms in its own memory would fail
    // only further down, with a less telling message.
    EXPECT_NE(a.Output().find("(redis rooms)"), std::string::npos);
    httplib::Client ca("127.0.0.1", portA), cb("127.0.0.1", portB);

    // The host counts as a player, so a match of size 2 has one free seat, and the single join
    // through B fills it.
    const auto created = ca.Post("/matches", R"({"name":"1","size":2,"port":9000})", "application/json");
    ASSERT_TRUE(created);
    ASSERT_EQ(created->status, 201);
    const auto id = json::parse(created->body)["id"].get<std::uint64_t>();
    const std::string token = json::parse(created->body)["token"];

    const auto listed = cb.Get("/matches?name=1");
    ASSERT_TRUE(listed);
    // If the list were empty, indexing the temporary JSON value would give null, and the
    // comparison would fail without a crash.
    EXPECT_EQ(json::parse(listed->body)["matches"][0]["id"], id) << "B lists what A created";
    const auto joined = cb.Post("/matches/" + std::to_string(id) + "/join", "{}", "application/json");
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->status, 200);
    const auto again = ca.Post("/matches/" + std::to_string(id) + "/join", "{}", "application/json");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 409) << "A knows the seat B gave away";
    httplib::Headers auth = {{"Authorization", "Bearer " + token}};
    const auto ended = cb.Delete("/matches/" + std::to_string(id), auth);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->status, 200) << "the host's token works at any instance";
    const auto gone = ca.Get("/matches");
    ASSERT_TRUE(gone);
    // No name filter here, so the list would show a leftover match under whatever name.
    EXPECT_EQ(json::parse(gone->body)["matches"].size(), 0u);
}

}  // namespace
