// The service's HTTP contract (docs/matchmaker.md), request by request, over both backends:
// what each route answers, and the 4xx with a message for everything a client can get wrong.
#include "ServiceFixture.h"

namespace matchmaker::test {
namespace {

// The parameter is the name of the backend, and each TEST_P below runs once for each name given at
// the end of the file. The tests speak HTTP only and never touch the store, so both backends have
// to look the same from outside.
class MatchmakerContract : public ::testing::TestWithParam<std::string> {
protected:
    // Each call makes a new service over a new store, so rooms of one test, or of an earlier call
    // in the same test, are not seen by the next. The defaults suit tests that do not care about
    // limits.
    std::unique_ptr<RunningService> Start(ServiceOptions options = {}, StoreLimits limits = {}) {
        return std::make_unique<RunningService>(MakeStore(GetParam(), limits), std::move(options));
    }
};

TEST_P(MatchmakerContract, AMatchIsCreatedListedJoinedAndEnded) {
    const auto svc = Start();
    EXPECT_EQ(svc->Get("/healthz").status, 200);
    // MakeStore falls back to the memory store when Redis does not start. This shows that the
    // backend under test is the one that was asked for.
    EXPECT_EQ(svc->Get("/healthz").body["backend"], GetParam());
    // No matches is an empty array with status 200, not null and not a 404, so a client can loop
    // over it without a special case.
    EXPECT_EQ(svc->Get("/matches?name=1").body, json::parse(R"({"matches":[]})"));

    const Answer created = svc->Post("/matches", {{"name", "1"}, {"size", 2}, {"port", 9000}});
    ASSERT_EQ(created.status, 201) << created.body;
    // Checked before the conversion below, which would also accept a negative or a fractional
    // number and change it silently.
    ASSERT_TRUE(created.body["id"].is_number_unsigned());
    const std::uint64_t id = created.body["id"];
    const std::string token = created.body["token"];

    const Answer listed = svc->Get("/matches?name=1&page=0&size=20");
    ASSERT_EQ(listed.status, 200);
    // The whole body is compared, not single fields, so the test also fails if the list ever gives
    // away more, such as the host's address or a token.
    EXPECT_EQ(listed.body, json({{"matches", {{{"id", id}, {"name", "1"}, {"size", 2}, {"players", 1}}}}}));

    const Answer joined = svc->Post("/matches/" + std::to_string(id) + "/join", json::object());
    ASSERT_EQ(joined.status, 200) << joined.body;
    EXPECT_EQ(joined.body["address"], "127.0.0.1") << "the host's address is the creating request's peer";
    EXPECT_EQ(joined.body["port"], 9000);
    EXPECT_EQ(joined.body["node"], 1);
    // From here on there are two tokens: the host's, which rules the match, and this one, which
    // belongs to seat 1 only.
    const std::string seat = joined.body["token"];

    EXPECT_EQ(svc->Get("/matches?name=1").body["matches"].size(), 0u) << "a full match is not listed";
    // 409 tells a full match, which may open again, from one that is gone, which gives 404 at the
    // end of this test.
    EXPECT_EQ(svc->Post("/matches/" + std::to_string(id) + "/join", json::object()).status, 409);
    EXPECT_EQ(svc->Post("/matches/" + std::to_string(id) + "/keepalive", json::object(), token).status, 200);
    EXPECT_EQ(svc->Post("/matches/" + std::to_string(id) + "/drop", {{"node", 1}}, seat).status, 200);
    EXPECT_EQ(svc->Get("/matches?name=1").body["matches"].size(), 1u) << "open again after the drop";

    EXPECT_EQ(svc->Delete("/matches/" + std::to_string(id), seat).status, 403) << "a seat's token ends nothing";
    EXPECT_EQ(svc->Delete("/matches/" + std::to_string(id), token).status, 200);
    // The same request that got 409 above now gets 404: ending a match removes it and does not
    // merely hide it.
    EXPECT_EQ(svc->Post("/matches/" + std::to_string(id) + "/join", json::object()).status, 404);
}

TEST_P(MatchmakerContract, EveryMistakeGetsA4xxWithAMessage) {
    const auto svc = Start();
    // A real match for the cases that need a valid id, and the one looked at after the loop to see
    // that no case changed it.
    const Answer created = svc->Post("/matches", {{"name", "room"}, {"size", 2}, {"port", 9000}});
    ASSERT_EQ(created.status, 201);
    const std::string id = std::to_string(created.body["id"].get<std::uint64_t>());
    // One character more than the 64 allowed, so the limit is tested right at its edge.
    const std::string longName(65, 'n');
    // An empty token means that no Authorization header is sent, which gives 401, while a wrong
    // one gives 403. 99999999999999999999 is above the largest 64-bit value, 18446744073709551615,
    // and has to end as an unknown match, not as a wrapped id. The 5000 spaces are not JSON
    // either, so 413 shows that the size is checked before the body is parsed.
    const struct {
        const char* why;
        std::string method;
        std::string path;
        std::string body;
        std::string token;
        int status;
        std::string error;  // a part of the message
    } cases[] = {
        {"bad JSON", "POST", "/matches", "{\"name\":", "", 400, "not JSON"},
        {"a body that is no object", "POST", "/matches", "[1,2]", "", 400, "JSON object"},
        {"no name", "POST", "/matches", R"({"size":2,"port":9000})", "", 400, "\"name\""},
        {"a name that is a number", "POST", "/matches", R"({"name":5,"size":2,"port":9000})", "", 400, "\"name\""},
        {"an oversize name", "POST", "/matches", json({{"name", longName}, {"size", 2}, {"port", 9000}}).dump(), "",
         400, "longer than 64"},
        {"no size", "POST", "/matches", R"({"name":"a","port":9000})", "", 400, "\"size\" is missing"},
        {"a size of one", "POST", "/matches", R"({"name":"a","size":1,"port":9000})", "", 400, "\"size\""},
        {"no port", "POST", "/matches", R"({"name":"a","size":2})", "", 400, "\"port\" is missing"},
        {"port 0", "POST", "/matches", R"({"name":"a","size":2,"port":0})", "", 400, "\"port\""},
        {"a port as text", "POST", "/matches", R"({"name":"a","size":2,"port":"9000"})", "", 400, "\"port\""},
        {"a password", "POST", "/matches", R"({"name":"a","size":2,"port":9000,"password":"x"})", "", 400,
         "passwords"},
        {"private as text", "POST", "/matches", R"({"name":"a","size":2,"port":9000,"private":"yes"})", "", 400,
         "\"private\""},
        {"a page that is no number", "GET", "/matches?page=two", "", "", 400, "\"page\""},
        {"a page size of 0", "GET", "/matches?size=0", "", "", 400, "\"size\""},
        {"a page size of 1000", "GET", "/matches?size=1000", "", "", 400, "\"size\""},
        {"an empty name filter", "GET", "/matches?name=", "", "", 400, "empty"},
        {"joining no match", "POST", "/matches/99999/join", "{}", "", 404, "no such match"},
        {"an id beyond 64 bits", "POST", "/matches/99999999999999999999/join", "{}", "", 404, "no such match"},
        {"ending without a token", "DELETE", "/matches/" + id, "", "", 401, "Bearer"},
        {"ending with another token", "DELETE", "/matches/" + id, "", "0123", 403, "does not belong"},
        {"keeping alive without a token", "POST", "/matches/" + id + "/keepalive", "{}", "", 401, "Bearer"},
        {"dropping without a node", "POST", "/matches/" + id + "/drop", "{}", "x", 400, "\"node\" is missing"},
        {"dropping a seat nobody has", "POST", "/matches/" + id + "/drop", R"({"node":1})", "x", 400, "no such seat"},
        {"a route that does not exist", "GET", "/rooms", "", "", 404, "no such route"},
        {"a method a route does not take", "PUT", "/matches", "{}", "", 405, "not allowed"},
        {"a body above the limit", "POST", "/matches", std::string(5000, ' '), "", 413, "too large"},
    };
    for (const auto& c : cases) {
        httplib::Headers h;
        if (!c.token.empty()) h.emplace("Authorization", "Bearer " + c.token);
        const Answer a = svc->Send(c.method, c.path, c.body, h);
        EXPECT_EQ(a.status, c.status) << c.why << ": " << a.body;
        // An assertion and not an expectation, because reading the message below would throw on a
        // body of another shape. The status above is already reported by then.
        ASSERT_TRUE(a.body.is_object() && a.body.contains("error") && a.body["error"].is_string())
            << c.why << ": " << a.body;
        EXPECT_NE(a.body["error"].get<std::string>().find(c.error), std::string::npos) << c.why << ": " << a.body;
    }
    // One entry means that the match is still there with its seat free, so none of the refused
    // joins, drops and deletes took effect.
    EXPECT_EQ(svc->Get("/matches?name=room").body["matches"].size(), 1u) << "nothing above changed the room";
}

TEST_P(MatchmakerContract, FloodsFromOneAddressAreSlowedAndRoomsPerAddressBounded) {
    ServiceOptions options;
    // Ten requests pass at once and five more for each second that goes by. If the 30 requests
    // take 0.4 s, about 10 + 2 = 12 pass and 18 are refused.
    options.rateLimit = 5;
    options.rateBurst = 10;
    StoreLimits limits;
    limits.maxRoomsPerCreator = 3;
    const auto svc = Start(options, limits);
    int ok = 0, limited = 0;
    std::string message;
    for (int i = 0; i < 30; ++i) {
        const Answer a = svc->Get("/matches");
        if (a.status == 200) ++ok;
        if (a.status == 429) {
            ++limited;
            message = a.body["error"];
        }
    }
    // 15 is the burst of 10 plus one second's refill of 5. As 30 requests are sent, the next bound
    // is its counterpart, and it also fails if refusals come with a status other than 429.
    EXPECT_LE(ok, 15) << "the burst and what a few seconds refill";
    EXPECT_GE(limited, 15);
    EXPECT_EQ(message, "too many requests from this address");

    // A second service, without the low rate limit of the first. Both limits answer 429, so with
    // the first one it would be unclear which of them had refused a request.
    const auto roomy = Start({}, limits);
    int created = 0;
    Answer last;
    for (int i = 0; i < 5; ++i) {
        last = roomy->Post("/matches", {{"name", "r" + std::to_string(i)}, {"size", 2}, {"port", 9000}});
        if (last.status == 201) ++created;
    }
    // r0, r1 and r2 are created, r3 and r4 are refused, so last holds a refusal. Its message is
    // what tells this 429 from the one above.
    EXPECT_EQ(created, 3);
    EXPECT_EQ(last.status, 429);
    EXPECT_EQ(last.body["error"], "too many open matches");
}

TEST_P(MatchmakerContract, AForwardedForHeaderNamesTheHostOnlyWhenATrustedProxySendsIt) {
    ServiceOptions trusting;
    trusting.trustedProxies = {"127.0.0.1"};
    for (const bool trusted : {false, true}) {
        const auto svc = Start(trusted ? trusting : ServiceOptions{});
        // The same request is sent in both rounds, and only the service's options differ.
        const Answer created = svc->Send("POST", "/matches", R"({"name":"p","size":2,"port":9100})",
                                         {{"X-Forwarded-For", "198.51.100.23"}});
        ASSERT_EQ(created.status, 201);
        const Answer joined =
            svc->Post("/matches/" + std::to_string(created.body["id"].get<std::uint64_t>()) + "/join", json::object());
        // The join is the way to see which address was recorded, since the list does not show it.
        EXPECT_EQ(joined.body["address"], trusted ? "198.51.100.23" : "127.0.0.1") << "trusted " << trusted;
    }
}

// The parameter becomes part of the test's name, where GoogleTest allows only letters, digits and
// underscores. A new backend's name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Backends, MatchmakerContract, ::testing::Values("memory", "redis"),
                         [](const auto& p) { return p.param; });

}  // namespace
}  // namespace matchmaker::test
