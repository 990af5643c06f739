/*
 * Steps a series of games through its depth pairs by rewriting three stored integers.
 * StartNextTrial reads them, lets AdvanceSchedule work out the next state and stores it before the
 * caller learns which depths to play. PairOfGame and KeysAfter compute depths and keys straight
 * from a game number, and GamesStarted turns keys back into a number.
 */
#include "modes/TrialsSchedule.h"

#include "engine/SettingsStore.h"

namespace c3d::modes {

ScheduleKeys ReadSchedule(const engine::SettingsStore& store) {
    return {store.GetInt(kKeyDeepWhite), store.GetInt(kKeyDeepBlack), store.GetInt(kKeyLong)};
}

ScheduleKeys AdvanceSchedule(ScheduleKeys k) {
    // The steps keep their order: the second test reads the White depth the first may have
    // raised, and both read "long" before this start is counted.
    if (k.deepWhite == 0) {
        k.deepWhite = kFirstDepth;
    } else if (k.started == kGamesPerPair && k.deepWhite <= kLastDepth - 1) {
        // The reset also keeps the second test from firing in the same call: {6, 3, 25} becomes
        // {7, 3, 1}, not {3, 4, 1}.
        k.started = 0;
        k.deepWhite += 1;
    }
    if (k.deepBlack == 0) {
        k.deepBlack = kFirstDepth;
    } else if (k.started == kGamesPerPair && k.deepWhite == kLastDepth) {
        k.started = 0;
        k.deepWhite = kFirstDepth;
        // From {7, 7, 25} this reaches Black depth 8, which marks the series as over.
        k.deepBlack += 1;
    }
    k.started += 1;
    return k;
}

engine::WriteResult WriteSchedule(engine::SettingsStore& store, const ScheduleKeys& keys) {
    return store.SetInts({{kKeyDeepWhite, keys.deepWhite},
                          {kKeyDeepBlack, keys.deepBlack},
                          {kKeyLong, keys.started}});
}

TrialStart StartNextTrial(engine::SettingsStore& store) {
    const ScheduleKeys before = ReadSchedule(store);
    const ScheduleKeys after = AdvanceSchedule(before);
    if (engine::WriteResult written = WriteSchedule(store, after); !written)
        return {before.deepWhite, before.deepBlack, std::move(written.error)};
    return {after.deepWhite, after.deepBlack, {}};
}

std::optional<int> GamesStarted(const ScheduleKeys& k) {
    if (k.deepWhite == 0 && k.deepBlack == 0 && k.started == 0) return 0;
    // Further starts would go on changing the other two keys, so Black's depth alone decides.
    if (k.deepBlack == kSeriesOverDepth) return kSeriesGames;
    if (k.deepWhite < kFirstDepth || k.deepWhite > kLastDepth || k.deepBlack < kFirstDepth ||
        k.deepBlack > kLastDepth || k.started < 0 || k.started > kGamesPerPair)
        return std::nullopt;
    // {4, 3, 1} gives (0 * 5 + 1) * 25 + 1 = 26.
    return ((k.deepBlack - kFirstDepth) * kDepthsPerSide + (k.deepWhite - kFirstDepth)) *
               kGamesPerPair +
           k.started;
}

std::optional<int> GamesStarted(const engine::SettingsStore& store) {
    return GamesStarted(ReadSchedule(store));
}

DepthPair PairOfGame(int game) {
    // Game 130 is in pair 5, which is White 3 against Black 4.
    const int pair = game / kGamesPerPair;
    return {kFirstDepth + pair % kDepthsPerSide, kFirstDepth + pair / kDepthsPerSide};
}

ScheduleKeys KeysAfter(int games) {
    // AdvanceSchedule makes {3, 3, 1} from these keys, just as it does from an untouched store.
    if (games <= 0) return {kFirstDepth, kFirstDepth, 0};
    const DepthPair last = PairOfGame(games - 1);
    // Counting from games - 1 keeps a full pair at 25 instead of 0: 25 games give {3, 3, 25}, as
    // the move to the next pair waits for the next start.
    return {last.deepWhite, last.deepBlack, games - (games - 1) / kGamesPerPair * kGamesPerPair};
}

}  // namespace c3d::modes
