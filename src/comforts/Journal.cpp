/*
 * Turns a game into lines of text, reads such text back by replaying it, and hands a stored game
 * over to the scene that will resume it. LoadJournal gives a result only if ParseJournal accepted
 * the whole text; otherwise the text is moved aside. ContinueSavedGame then checks the scene,
 * leaves the replayed game in the one pending place and loads the scene, where PendingResume can
 * look at it and TakePendingResume removes it. The pending place is static, so it outlives the
 * change of scene.
 */
#include "comforts/Journal.h"

#include <charconv>
#include <sstream>

#include "ai/PositionText.h"
#include "comforts/MoveReplay.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/QuotedText.h"
#include "engine/SceneRegistry.h"
#include "engine/SettingsStore.h"

namespace c3d::comforts {

namespace {

constexpr std::string_view kHeader = "checkers3d journal ";

std::optional<LoadedJournal>& Pending() {
    static std::optional<LoadedJournal> pending;
    return pending;
}

// Each entry is one line, so a line break inside a name would start a false entry; it becomes a
// space.
std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12a" stops early at the a, an empty text has no digits
    // and a value too big for int sets ec. A minus sign is accepted, so callers check the range
    // themselves.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<ai::Side> SideLetter(std::string_view text) {
    if (text == "W") return ai::Side::White;
    if (text == "B") return ai::Side::Black;
    return std::nullopt;
}

LoadedJournal Bad(std::string why) { return LoadedJournal{std::nullopt, {}, std::move(why)}; }

}  // namespace

// The end line is not taken from the caller: the moves are played from the start on a local state,
// and where they lead is written. ParseJournal makes the same replay and compares.
std::string FormatJournal(const Journal& journal) {
    TurnState state{journal.start.cells, journal.start.toMove};
    std::string out = std::string(kHeader) + std::to_string(kJournalVersion) + "\n";
    out += "slot " + std::to_string(journal.slot) + "\n";
    out += "scene " + OneLine(journal.scene) + "\n";
    out += "depth " + std::to_string(journal.depth) + "\n";
    out += "white " + OneLine(journal.white) + "\n";
    out += "black " + OneLine(journal.black) + "\n";
    out += "start " + FormatFen(journal.start) + "\n";
    for (const JournalMove& m : journal.moves) {
        out += std::string("move ") + (m.side == ai::Side::White ? "W " : "B ") + FormatMove(m.move) + "\n";
        PlayMove(state, m.move, QueenMoves::LikeMen);  // as ParseJournal replays
    }
    out += "end " + ai::FormatPositionText(state.cells) + " " + std::string(ai::SideText(state.toMove)) + "\n";
    return out;
}

LoadedJournal ParseJournal(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string line;
    // rfind from position 0 tests only for a prefix. Text with the header but another version
    // number passes here and gets its own message from the next test.
    if (!std::getline(in, line) || line.rfind(kHeader, 0) != 0) return Bad("it is not a game journal");
    if (line != std::string(kHeader) + std::to_string(kJournalVersion))
        return Bad("it was written by another version (\"" + line + "\")");

    Journal journal;
    bool haveSlot = false, haveScene = false, haveStart = false;
    // Optional, so that an end line with no value still counts as seen and is told apart from a
    // missing one.
    std::optional<std::string> end;
    int number = 1;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        if (end) return Bad("line " + std::to_string(number) + " follows the end");
        // Only the first blank splits, so values keep their own blanks: "white A B" gives the key
        // "white" and the value "A B". With no blank the whole line is the key and the value is
        // empty.
        const auto space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        const std::string where = "line " + std::to_string(number) + ": ";
        if (key == "slot") {
            const auto slot = WholeNumber(value);
            if (!slot || *slot < 0) return Bad(where + "the slot is not a number");
            journal.slot = *slot;
            haveSlot = true;
        } else if (key == "scene") {
            journal.scene = value;
            // The name is needed later to match the scene in the slot, so an empty one counts as
            // lacking.
            haveScene = !value.empty();
        } else if (key == "depth") {
            const auto depth = WholeNumber(value);
            if (!depth || !IsGameDepth(*depth))
                return Bad(where + "the depth is not one a game plays at (" + std::to_string(kMinGameDepth) + " to " +
                           std::to_string(kMaxGameDepth) + ")");
            journal.depth = *depth;
        } else if (key == "white") {
            journal.white = value;
        } else if (key == "black") {
            journal.black = value;
        } else if (key == "start") {
            ParsedFen fen = ParseFen(value);
            if (!fen.setup) return Bad(where + "bad start position: " + fen.error.message);
            journal.start = *fen.setup;
            haveStart = true;
        } else if (key == "move") {
            const auto blank = value.find(' ');
            const auto side = SideLetter(value.substr(0, blank));
            // Without a blank, "W" alone would pass as a side, and blank + 1 would wrap to 0 and
            // read the side as the move; hence the second test.
            if (!side || blank == std::string::npos) return Bad(where + "a move needs its side (W or B) and its squares");
            ParsedMove move = ParseMove(value.substr(blank + 1));
            if (!move.move) return Bad(where + move.error);
            journal.moves.push_back({*side, std::move(*move.move)});
        } else if (key == "end") {
            end = value;
        } else {
            return Bad(where + "unknown entry " + engine::Quoted(key, engine::kQuotedLimit, '\''));
        }
    }
    // Depth and the two names may be absent: they keep the defaults of Journal.
    if (!haveSlot || !haveScene || !haveStart) return Bad("it lacks its slot, scene or start");
    if (!end) return Bad("it was cut short (no end line)");

    // Replay every move on the board's rules; the end line must be where they lead.
    LoadedJournal out;
    TurnState state{journal.start.cells, journal.start.toMove};
    // Counts the moves since the last capture: step, step, capture, step gives 1, 2, 0, 1. Each
    // stored state carries its own count.
    int quiet = 0;
    // The start goes in first, so states[i] is the position after i moves.
    out.states.push_back(BoardStateOf(state, quiet));
    for (std::size_t i = 0; i < journal.moves.size(); ++i) {
        const JournalMove& m = journal.moves[i];
        // As the PDN import replays: a game opened from a record (checkers3d --pdn) journals its
        // moves too, kings' moves and declined kept turns included.
        const PlayedMove played = PlayMove(state, m.move, QueenMoves::LikeMen);
        const std::string which = "move " + std::to_string(i + 1) + " (" + FormatMove(m.move) + ")";
        if (!played.legal) return Bad(which + " does not replay: " + played.why);
        // A legal move is not enough: the side that played and the move as played must equal what
        // was written, or the record and the board would tell different games.
        if (played.side != m.side || played.move != m.move)
            return Bad(which + " is not the move of the side whose turn it was");
        quiet = m.move.capture ? 0 : quiet + 1;
        out.states.push_back(BoardStateOf(state, quiet));
    }
    const std::string reached = ai::FormatPositionText(state.cells) + " " + std::string(ai::SideText(state.toMove));
    if (*end != reached) return Bad("its moves do not lead to its end position");
    out.journal = std::move(journal);
    return out;
}

// Reading has a side effect: a journal that fails to parse leaves its key, so the next call finds
// none and does not warn again.
std::optional<LoadedJournal> LoadJournal(engine::SettingsStore& store) {
    if (!store.HasKey(kJournalKey)) return std::nullopt;
    LoadedJournal loaded = ParseJournal(store.GetString(kJournalKey));
    if (!loaded.journal) {
        SetJournalAside(store, loaded.error);
        return std::nullopt;
    }
    return loaded;
}

void WriteJournal(engine::SettingsStore& store, const Journal& journal) {
    store.SetStringSynced(kJournalKey, FormatJournal(journal));  // a power cut keeps the last move too
}

void ClearJournal(engine::SettingsStore& store) {
    if (store.HasKey(kJournalKey)) store.DeleteKey(kJournalKey);
}

void SetJournalAside(engine::SettingsStore& store, const std::string& why) {
    // Kept, not lost: a copy under its own key, then the journal goes (a crash between the two
    // leaves the journal, which is set aside again next time).
    store.SetString(kJournalSetAsideKey, store.GetString(kJournalKey));
    store.DeleteKey(kJournalKey);
    engine::Log::Warning("saved game set aside (" + std::string(kJournalSetAsideKey) + "): " + why);
}

// Replays the whole journal rather than testing for the key, so a game that cannot be resumed is
// not offered; a bad one is set aside here too.
bool HasSavedGame(engine::SettingsStore& store) { return LoadJournal(store).has_value(); }

bool ContinueSavedGame(engine::Engine& engine) {
    std::optional<LoadedJournal> loaded = LoadJournal(engine.settings());
    if (!loaded) return false;
    const engine::SceneEntry* entry = engine.registry().Get(loaded->journal->slot);
    // The slot number alone could point to a different scene if the list of scenes has changed, so
    // the name must match as well.
    if (!entry || entry->name != loaded->journal->scene) {
        SetJournalAside(engine.settings(), "its scene \"" + loaded->journal->scene + "\" is not in slot " +
                                               std::to_string(loaded->journal->slot));
        return false;
    }
    // The slot is copied first because the next line moves the journal away. The request comes
    // before the load, so that the scene finds it while it is being built.
    const int slot = loaded->journal->slot;
    RequestResume(std::move(*loaded));
    engine.LoadScene(slot);
    return true;
}

// The pointer looks into the pending place and holds only until the resume is taken or replaced.
const LoadedJournal* PendingResume(int slot) {
    const auto& pending = Pending();
    return pending && pending->journal->slot == slot ? &*pending : nullptr;
}

std::optional<LoadedJournal> TakePendingResume(int slot) {
    auto& pending = Pending();
    if (!pending || pending->journal->slot != slot) return std::nullopt;
    std::optional<LoadedJournal> out = std::move(pending);
    // Moving from an optional leaves it engaged, so without the reset a later load of this slot
    // would find an emptied journal.
    pending.reset();
    return out;
}

// The journal inside must be present, since both readers above use it without a test. A new
// request replaces one not yet taken.
void RequestResume(LoadedJournal journal) { Pending() = std::move(journal); }

}  // namespace c3d::comforts
