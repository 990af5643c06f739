// The game's matchmaking client against the service: each request answered once, on the thread
// that polls, with what the service said, also when there is no service, none configured, or
// an answer that is nonsense.
#include <chrono>
#include <thread>

#include "ServiceFixture.h"
#include "net/MatchmakingClient.h"

namespace matchmaker::test {
namespace {

// Polls until `done` holds (answers come on the polling thread), with a guard against hangs.
bool PollUntil(net::MatchmakingClient& client, const std::function<bool()>& done) {
    // The steady clock is not moved by changes of the system time, so the 30 seconds hold even if
    // the clock is set meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        // Only this client is polled. Answers for another client wait until that one is polled
        // too, which the tests below use to fix the order of callbacks.
        client.Poll();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST(NetMatchmakingClient, ListsCreatesJoinsAndEndsThroughTheService) {
    RunningService svc(MakeStore("memory"), {});
    net::MatchmakingClient host(svc.address());
    // The scheme and the trailing slash are given on purpose: both spellings of the address have
    // to lead to the same service.
    net::MatchmakingClient guest("http://" + svc.address() + "/");
    ASSERT_TRUE(host.configured());
    const auto mainThread = std::this_thread::get_id();

    std::optional<net::MatchDescription> created;
    bool createAnswered = false;
    // The callback writes to locals of the test by reference, so the test has to wait for the
    // answer before it goes on to read them.
    host.CreateMatch("1", 2, true, "", 9123, [&](bool ok, const std::string& info, const auto& m) {
        EXPECT_TRUE(ok) << info;
        EXPECT_EQ(std::this_thread::get_id(), mainThread) << "answers come on the polling thread";
        created = m;
        createAnswered = true;
    });
    // A request counts as pending until Poll has delivered its answer, so this is 1 even if the
    // service has already replied.
    EXPECT_EQ(host.pending(), 1);
    ASSERT_TRUE(PollUntil(host, [&] { return createAnswered; }));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->port, 9123);
    EXPECT_EQ(host.pending(), 0);

    std::vector<net::MatchSummary> listed;
    bool listAnswered = false;
    guest.ListMatches(0, 20, "1", true, [&](bool ok, const std::string&, const auto& matches) {
        EXPECT_TRUE(ok);
        listed = matches;
        listAnswered = true;
    });
    ASSERT_TRUE(PollUntil(guest, [&] { return listAnswered; }));
    ASSERT_EQ(listed.size(), 1u);
    // The guest learns the id from the list alone, as a real player would, and joins with it
    // below.
    EXPECT_EQ(listed[0].networkId, created->networkId);

    std::optional<net::MatchDescription> joined;
    bool joinAnswered = false;
    guest.JoinMatch(listed[0].networkId, "", [&](bool ok, const std::string&, const auto& m) {
        EXPECT_TRUE(ok);
        joined = m;
        joinAnswered = true;
    });
    ASSERT_TRUE(PollUntil(guest, [&] { return joinAnswered; }));
    ASSERT_TRUE(joined);
    // Nobody passed an address to CreateMatch. The service took it from the host's connection,
    // which is loopback here, while the port is the one the host named.
    EXPECT_EQ(joined->address, "127.0.0.1");
    EXPECT_EQ(joined->port, 9123);
    EXPECT_EQ(joined->nodeId, 1);

    // Each entry is the name of the call, 1 or 0 for ok, and the info text. "drop 1" therefore
    // also says that a success comes with an empty info.
    std::vector<std::string> results;
    guest.DropConnection(joined->networkId, joined->nodeId, joined->token,
                         [&](bool ok, const std::string& info) { results.push_back("drop " + std::to_string(ok) + info); });
    host.KeepAlive(created->networkId, created->token,
                   [&](bool ok, const std::string& info) { results.push_back("keep " + std::to_string(ok) + info); });
    // Both requests are under way, but only the guest is polled at first, so "drop" is recorded
    // before "keep" whichever the service answered first.
    ASSERT_TRUE(PollUntil(guest, [&] { return results.size() == 1; }));
    ASSERT_TRUE(PollUntil(host, [&] { return results.size() == 2; }));
    // The wrong token has to go first: once the match has ended, the service would answer that
    // there is no such match, not that the token is wrong. The expected list also needs the two
    // answers in the order of the requests.
    host.DestroyMatch(created->networkId, "wrong",
                      [&](bool ok, const std::string& info) { results.push_back("end " + std::to_string(ok) + info); });
    host.DestroyMatch(created->networkId, created->token,
                      [&](bool ok, const std::string& info) { results.push_back("end " + std::to_string(ok) + info); });
    ASSERT_TRUE(PollUntil(host, [&] { return results.size() == 4; }));
    EXPECT_EQ(results, (std::vector<std::string>{"drop 1", "keep 1",
                                                 "end 0the token does not belong to this match (HTTP 403)", "end 1"}));
}

TEST(NetMatchmakingClient, NoServiceOrNoneConfiguredIsAFailedAnswerNotAHang) {
    net::MatchmakingClient none("");
    EXPECT_FALSE(none.configured());
    std::string info;
    bool answered = false;
    none.ListMatches(0, 20, "1", true, [&](bool ok, const std::string& i, const auto&) {
        EXPECT_FALSE(ok);
        info = i;
        answered = true;
    });
    // A callback run from inside ListMatches would surprise callers that are still setting up
    // their state, so even an answer known at once waits for Poll.
    EXPECT_FALSE(answered) << "answered later, by Poll, like any other";
    // One Poll is enough, without PollUntil, because no network is involved.
    none.Poll();
    EXPECT_TRUE(answered);
    EXPECT_EQ(info, "no matchmaking service is configured");

    // Nothing listens on this port, so the connection fails. Unlike the case above, the address is
    // valid and the failure is found only by trying.
    net::MatchmakingClient gone("127.0.0.1:" + std::to_string(c3d::testsupport::FreePort()));
    answered = false;
    gone.JoinMatch(1, "", [&](bool ok, const std::string& i, const auto& m) {
        EXPECT_FALSE(ok);
        // A failed join hands over an empty optional, so a caller must look at ok or at the
        // optional before using the match.
        EXPECT_FALSE(m);
        info = i;
        answered = true;
    });
    ASSERT_TRUE(PollUntil(gone, [&] { return answered; }));
    EXPECT_NE(info.find("cannot be reached"), std::string::npos) << info;

    // In turn: nothing at all, no port, no host, a port below and one above the valid range, a
    // scheme other than http and https, and a space in the host.
    for (const char* bad : {"", "localhost", "http://", "host:0", "host:99999", "ftp://host:1", "a b:80"})
        EXPECT_FALSE(net::NormaliseServiceAddress(bad)) << bad;
    // A missing scheme becomes http. A given one is kept, as is the port even where it is the
    // default for https, and only the trailing slash is dropped.
    EXPECT_EQ(net::NormaliseServiceAddress("mm.example.org:8080"), "http://mm.example.org:8080");
    EXPECT_EQ(net::NormaliseServiceAddress("https://mm.example.org:443/"), "https://mm.example.org:443");
}

TEST(NetMatchmakingClient, NonsenseFromAServiceIsAFailureAndACreateWithoutADescriptionIsNoMatch) {
    httplib::Server fake;
    // Valid JSON with status 200, but the id is text where a number is needed, so only a check of
    // the fields can find the mistake.
    fake.Get("/matches", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"matches":[{"id":"one","name":"1","size":2,"players":1}]})", "application/json");
    });
    fake.Post("/matches", [](const httplib::Request&, httplib::Response& res) {
        res.status = 201;
        res.set_content(R"({"id":7})", "application/json");  // no token: no description
    });
    // The join answer has each field, but its address is a host name. The client takes IPv4
    // addresses only.
    fake.Post(R"(/matches/(\d+)/join)", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"address":"example.org","port":9000,"node":1,"token":"t"})", "application/json");
    });
    // Binding comes before the thread, so the port is known when the client is made.
    const int port = fake.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { fake.listen_after_bind(); });
    net::MatchmakingClient client("127.0.0.1:" + std::to_string(port));

    std::vector<std::string> answers;
    client.ListMatches(0, 20, "1", true, [&](bool ok, const std::string& info, const auto& m) {
        answers.push_back("list " + std::to_string(ok) + " " + std::to_string(m.size()) + " " + info);
    });
    client.CreateMatch("1", 2, true, "", 9000, [&](bool ok, const std::string&, const auto& m) {
        answers.push_back("create " + std::to_string(ok) + " " + (m ? "described" : "no description"));
    });
    client.JoinMatch(7, "", [&](bool ok, const std::string& info, const auto&) {
        answers.push_back("join " + std::to_string(ok) + " " + info);
    });
    // Nothing is waited for between the three requests, so the indices below rely on answers being
    // delivered in the order in which they were asked for.
    ASSERT_TRUE(PollUntil(client, [&] { return answers.size() == 3; }));
    // All three answers have come, so the server is certainly running and can be stopped. The
    // thread ends only then, which is why stop comes before join.
    fake.stop();
    serving.join();
    EXPECT_EQ(answers[0], "list 0 0 malformed answer from the matchmaking service: no id");
    // ok is 1 because the service did answer 201, yet there is no description to work with.
    // Callers of CreateMatch have to check both.
    EXPECT_EQ(answers[1], "create 1 no description");
    EXPECT_EQ(answers[2], "join 0 malformed answer from the matchmaking service: address 'example.org' is no IPv4 address");
}

}  // namespace
}  // namespace matchmaker::test
