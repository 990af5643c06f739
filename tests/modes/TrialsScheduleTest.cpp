// The trials' schedule in the settings store: which depths each start plays.
#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <utility>

#include "engine/SettingsStore.h"
#include "modes/TrialsSchedule.h"

namespace {

using namespace c3d::modes;

// Checks how the trials' place in the series is kept in three stored keys: White's depth, Black's
// depth and the games started with that pair. A start is counted when it is made, so the 25th
// start of a pair leaves 25 and the following one moves to the next pair with 1. The tests put
// keys into a memory store, call StartNextTrial, and compare the depths it returns with the keys
// it leaves. The last test ties this stored path to KeysAfter, PairOfGame and AdvanceSchedule,
// which work on values alone.
struct Keys {
    int white, black, started;
};

Keys read(const engine::SettingsStore& s) {
    // The values fill the struct by position, so their order must stay White, Black, started.
    return {s.GetInt(kKeyDeepWhite), s.GetInt(kKeyDeepBlack), s.GetInt(kKeyLong)};
}

TEST(TrialsSchedule, StartsAndTransitions) {
    struct Case {
        std::string_view why;
        std::optional<Keys> before;  // none: no stored keys
        DepthPair plays;
        Keys after;
    };
    // With {7, 3, 25} the pair is used up: White goes from 7 back to 3, Black rises to 4, and the
    // count is 1 because this start is already the new pair's first. From {7, 7, 25} the same step
    // gives Black 8, which lies past the last depth and marks the end.
    const Case cases[] = {
        {"fresh store plays 3 against 3", std::nullopt, {3, 3}, {3, 3, 1}},
        {"a pair's second game", Keys{3, 3, 1}, {3, 3}, {3, 3, 2}},
        {"the 25th game still plays the pair", Keys{5, 4, 24}, {5, 4}, {5, 4, 25}},
        {"after 25 games White's depth rises", Keys{3, 3, 25}, {4, 3}, {4, 3, 1}},
        {"White 6 moves on to 7, Black unchanged", Keys{6, 3, 25}, {7, 3}, {7, 3, 1}},
        {"White 7 wraps to 3 and Black's depth rises", Keys{7, 3, 25}, {3, 4}, {3, 4, 1}},
        {"after (7,7) the series is over", Keys{7, 7, 25}, {3, 8}, {3, 8, 1}},
        {"a finished series keeps counting starts", Keys{3, 8, 1}, {3, 8}, {3, 8, 2}},
        {"only White's key missing: it is set, Black's kept", Keys{0, 5, 7}, {3, 5}, {3, 5, 8}},
    };
    for (const Case& c : cases) {
        auto store = engine::makeMemorySettingsStore();
        if (c.before) {
            // A White depth of 0 stands for a key that is absent, so it is left out and not
            // written as 0.
            if (c.before->white) store->SetInt(kKeyDeepWhite, c.before->white);
            store->SetInt(kKeyDeepBlack, c.before->black);
            store->SetInt(kKeyLong, c.before->started);
        }
        const TrialStart plays = StartNextTrial(*store);
        EXPECT_EQ(plays.deepWhite, c.plays.deepWhite) << c.why;
        EXPECT_EQ(plays.deepBlack, c.plays.deepBlack) << c.why;
        const Keys after = read(*store);
        EXPECT_EQ(after.white, c.after.white) << c.why;
        EXPECT_EQ(after.black, c.after.black) << c.why;
        EXPECT_EQ(after.started, c.after.started) << c.why;
    }
}

TEST(TrialsSchedule, AWholeSeriesIs25GamesOfEveryPairInOrderThenNothing) {
    auto store = engine::makeMemorySettingsStore();
    std::vector<std::pair<int, int>> played;
    for (int start = 0; start < kSeriesGames; ++start) {
        const TrialStart s = StartNextTrial(*store);
        ASSERT_FALSE(s.seriesOver()) << "start " << start + 1;
        played.emplace_back(s.deepWhite, s.deepBlack);
        EXPECT_EQ(GamesStarted(*store), start + 1);
    }
    // White's depth runs fastest; each pair plays 25 games in a row.
    for (std::size_t i = 0; i < played.size(); ++i) {
        // Start index 130 belongs to pair 130 / 25 = 5, so White is 3 + 5 % 5 = 3 and Black is 3 +
        // 5 / 5 = 4.
        const int pair = static_cast<int>(i) / kGamesPerPair;
        EXPECT_EQ(played[i], std::make_pair(kFirstDepth + pair % 5, kFirstDepth + pair / 5)) << i;
    }
    // The start after the last game still writes keys, yet the number of games stays at the
    // series' length.
    EXPECT_TRUE(StartNextTrial(*store).seriesOver());
    EXPECT_EQ(GamesStarted(*store), kSeriesGames);
}

TEST(TrialsSchedule, GamesStartedRejectsValuesTheScheduleNeverWrites) {
    auto store = engine::makeMemorySettingsStore();
    EXPECT_EQ(GamesStarted(*store), 0);
    // Depth 9 is outside 3 to 7, and a count of 26 is more than a pair's 25 games. The valid keys
    // 4, 3, 4 mean 25 games of the first pair plus 4 of the second, so 29.
    store->SetInt(kKeyDeepWhite, 9);
    store->SetInt(kKeyDeepBlack, 3);
    store->SetInt(kKeyLong, 4);
    EXPECT_EQ(GamesStarted(*store), std::nullopt);
    store->SetInt(kKeyDeepWhite, 4);
    store->SetInt(kKeyLong, 26);
    EXPECT_EQ(GamesStarted(*store), std::nullopt);
    store->SetInt(kKeyLong, 4);
    EXPECT_EQ(GamesStarted(*store), 29);
}

TEST(TrialsSchedule, AStartTheStoreCannotTakeChangesNothingAndSaysWhy) {
    auto inner = engine::makeMemorySettingsStore();
    inner->SetInt(kKeyDeepWhite, 3);
    inner->SetInt(kKeyDeepBlack, 3);
    inner->SetInt(kKeyLong, 25);  // the next start changes all three keys
    // The wrapper takes over the store, so the keys have to be written before this line.
    auto store = engine::makeReadOnlySettingsStore(std::move(inner), "the disk is full");
    const TrialStart start = StartNextTrial(*store);
    EXPECT_FALSE(start.stored());
    EXPECT_EQ(start.storeError, "the disk is full");
    // The keys must change together or not at all: White 4 stored with the old count of 25 would
    // make the next start skip the pair 4 against 3.
    const Keys after = read(*store);
    EXPECT_EQ(after.white, 3);
    EXPECT_EQ(after.black, 3);
    EXPECT_EQ(after.started, 25);
}

TEST(TrialsSchedule, KeysAfterAnyNumberOfGamesAreWhatThoseStartsLeave) {
    auto store = engine::makeMemorySettingsStore();
    EXPECT_EQ(GamesStarted(KeysAfter(0)), 0);
    for (int games = 1; games <= kSeriesGames; ++games) {
        const TrialStart s = StartNextTrial(*store);
        // Game number `games` has index games - 1. The outer parentheses keep the comma inside the
        // braces from splitting the macro's arguments.
        ASSERT_EQ((DepthPair{s.deepWhite, s.deepBlack}), PairOfGame(games - 1)) << games;
        ASSERT_EQ(ReadSchedule(*store), KeysAfter(games)) << games;
        ASSERT_EQ(GamesStarted(KeysAfter(games)), games);
        // Starting from the keys alone goes on exactly as the store does.
        ASSERT_EQ(AdvanceSchedule(KeysAfter(games)), AdvanceSchedule(ReadSchedule(*store)));
    }
}

}  // namespace
