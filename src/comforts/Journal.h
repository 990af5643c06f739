#pragma once
// The journal of the game in progress, kept in the settings store so that a game survives a
// quit, a killed process or a power cut: every completed move rewrites it in one write (one
// SQLite transaction, synced to the disk before the move counts as saved), and the menu's "Continue" resumes the game at its last completed move
// with the same side to move, names, scores and strength. A finished game leaves no journal.
//
// The store key "journal" holds lines of text:
//
//   checkers3d journal 1
//   slot 2
//   scene AI
//   depth 6
//   white Anna
//   black Computer
//   start W:W21,22,...,32:B1,2,...,12
//   move W 22-18
//   move B 11-15
//   end bbbbbbbbbb.b..b...w.ww.wwwwwwwww White
//
// Moves are in checkers notation (comforts/MoveNotation.h), each with its side, and replay as a
// PDN record's do (comforts/MoveReplay.h: a kept turn may be declined, a king moves as written),
// so that a game opened from a record journals as well; "end" is the
// position text and the side to move after the last move, a check against a journal that was
// cut short or changed. A journal that does not read or does not replay (corrupt, from another
// version) is set aside under "journalSetAside" with one warning line, and the game starts
// normally.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comforts/BoardState.h"
#include "comforts/Fen.h"
#include "comforts/MoveNotation.h"
#include "comforts/Strength.h"

namespace engine {
class Engine;
class SettingsStore;
}  // namespace engine

namespace c3d::comforts {

inline constexpr const char* kJournalKey = "journal";
inline constexpr const char* kJournalSetAsideKey = "journalSetAside";
inline constexpr int kJournalVersion = 1;

struct JournalMove {
    ai::Side side = ai::Side::White;
    MoveText move;
    friend bool operator==(const JournalMove&, const JournalMove&) = default;
};

struct Journal {
    int slot = -1;
    std::string scene;
    int depth = kDefaultDepth;
    std::string white;
    std::string black;
    BoardSetup start;
    std::vector<JournalMove> moves;
    friend bool operator==(const Journal&, const Journal&) = default;
};

[[nodiscard]] std::string FormatJournal(const Journal& journal);

// A journal read and replayed: the position after every move (index 0: the start), as the
// board shows it.
struct LoadedJournal {
    std::optional<Journal> journal;
    std::vector<BoardState> states;  // moves.size() + 1 positions
    std::string error;               // why it cannot be resumed
};
[[nodiscard]] LoadedJournal ParseJournal(std::string_view text);

// The stored journal, read and replayed. None when there is none; a bad one is set aside (one
// warning line) and none is returned.
[[nodiscard]] std::optional<LoadedJournal> LoadJournal(engine::SettingsStore& store);
void WriteJournal(engine::SettingsStore& store, const Journal& journal);
void ClearJournal(engine::SettingsStore& store);
// Moves a journal that cannot be resumed out of the way, with one warning line.
void SetJournalAside(engine::SettingsStore& store, const std::string& why);

// "Continue": loads the journal's scene and asks it to resume there. False (and nothing loads)
// when there is no journal to resume.
bool ContinueSavedGame(engine::Engine& engine);
// Whether a saved game can be continued (for the menu's button).
[[nodiscard]] bool HasSavedGame(engine::SettingsStore& store);

// The resume the next load of `slot` is to make, taken once by that scene's game history. The
// scene builders peek at it to start from the journal's position.
[[nodiscard]] const LoadedJournal* PendingResume(int slot);
[[nodiscard]] std::optional<LoadedJournal> TakePendingResume(int slot);
void RequestResume(LoadedJournal journal);

}  // namespace c3d::comforts
