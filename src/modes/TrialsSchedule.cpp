#include "modes/TrialsSchedule.h"

#include "engine/SettingsStore.h"

namespace c3d::modes {

TrialStart StartNextTrial(engine::SettingsStore& store) {
    // The steps keep their order: the second test reads the White depth the first may have
    // raised, and both read "long" before this start is counted.
    if (store.GetInt(kKeyDeepWhite) == 0) {
        store.SetInt(kKeyDeepWhite, kFirstDepth);
    } else if (store.GetInt(kKeyLong) == kGamesPerPair && store.GetInt(kKeyDeepWhite) <= kLastDepth - 1) {
        store.SetInt(kKeyLong, 0);
        store.SetInt(kKeyDeepWhite, store.GetInt(kKeyDeepWhite) + 1);
    }
    if (store.GetInt(kKeyDeepBlack) == 0) {
        store.SetInt(kKeyDeepBlack, kFirstDepth);
    } else if (store.GetInt(kKeyLong) == kGamesPerPair && store.GetInt(kKeyDeepWhite) == kLastDepth) {
        store.SetInt(kKeyLong, 0);
        store.SetInt(kKeyDeepWhite, kFirstDepth);
        store.SetInt(kKeyDeepBlack, store.GetInt(kKeyDeepBlack) + 1);
    }
    const TrialStart start{store.GetInt(kKeyDeepWhite), store.GetInt(kKeyDeepBlack)};
    store.SetInt(kKeyLong, store.GetInt(kKeyLong) + 1);
    return start;
}

std::optional<int> GamesStarted(const engine::SettingsStore& store) {
    const int white = store.GetInt(kKeyDeepWhite);
    const int black = store.GetInt(kKeyDeepBlack);
    const int started = store.GetInt(kKeyLong);
    if (white == 0 && black == 0 && started == 0) return 0;
    if (black == kSeriesOverDepth) return kSeriesGames;
    if (white < kFirstDepth || white > kLastDepth || black < kFirstDepth || black > kLastDepth ||
        started < 0 || started > kGamesPerPair)
        return std::nullopt;
    return ((black - kFirstDepth) * kDepthsPerSide + (white - kFirstDepth)) * kGamesPerPair + started;
}

}  // namespace c3d::modes
