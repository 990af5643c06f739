/*
 * Compares the results text with the number of games counted as started and plans a repair,
 * without touching the file or the store itself. PlanRecordRepair first settles an unfinished last
 * line, then parses what will remain, and only if the counts differ checks the games against the
 * series and picks new schedule keys. Each planned change leaves a note, and the notes are joined
 * at the end.
 */
#include "modes/ResultsRecord.h"

#include <variant>
#include <vector>

#include "modes/ResultsFile.h"

namespace c3d::modes {
namespace {

// Longer than any line the trials write (the header is 71 bytes): a tail this long is not the
// rest of an interrupted append.
constexpr std::size_t kLongestLine = 128;

std::string pairText(int white, int black) {
    return "White " + std::to_string(white) + " against Black " + std::to_string(black);
}

// Starts from a fresh RecordRepair, so a cut or a line end planned earlier is not handed back with
// the refusal.
RecordRepair refuse(std::string note) {
    RecordRepair r;
    r.kind = RecordRepair::Kind::Refuse;
    r.note = std::move(note) + "; nothing was changed";
    return r;
}

}  // namespace

RecordRepair PlanRecordRepair(const std::optional<std::string>& text, int started,
                              std::string_view fileName) {
    const std::string file(fileName);
    RecordRepair plan;
    std::vector<std::string> notes;

    // A missing file is treated like an empty one: with `started` at 0 the plan stays None,
    // otherwise the schedule goes back to game 1.
    std::string_view complete = text ? std::string_view(*text) : std::string_view();
    if (!complete.empty() && complete.back() != '\n') {
        const std::size_t lineStart = complete.rfind('\n') + 1;  // npos + 1 == 0
        const std::string_view tail = complete.substr(lineStart);
        // A tail such as ";5;3;1;0" has too few fields and fails. A header without its line end
        // passes with no games, so it is completed rather than cut.
        const auto parsed = ParseResults(tail);
        const bool isLine = std::holds_alternative<std::vector<GameResult>>(parsed);
        if (isLine) {
            plan.endLastLine = true;
            notes.push_back("the last line of " + file + " had no line end: added it");
        } else if (tail.size() <= kLongestLine) {
            // After a header of 71 bytes and its line end, a torn first result gives 72. A torn
            // header gives 0, and AppendResult writes the header anew into an empty file.
            plan.cutFileTo = lineStart;
            complete = complete.substr(0, lineStart);
            notes.push_back(file + " ended in a torn line of " + std::to_string(tail.size()) +
                            " bytes (a run stopped while writing it): cut it off");
        } else {
            return refuse(file + " ends in a long line without a line end that is no result line");
        }
    }

    // `complete` no longer holds a torn tail, so the count below is that of the repaired file.
    const auto parsed = ParseResults(plan.endLastLine ? std::string_view(*text) : complete);
    if (const auto* error = std::get_if<ResultsParseError>(&parsed))
        return refuse(file + ":" + std::to_string(error->line) + ": " + error->reason +
                      " (it is not a results file)");
    const auto& games = std::get<std::vector<GameResult>>(parsed);
    plan.games = static_cast<int>(games.size());

    // When the counts agree, the order of the games is not looked at.
    if (plan.games != started) {
        // Also keeps the game numbers passed to PairOfGame within 0..624.
        if (plan.games > kSeriesGames)
            return refuse(file + " holds " + std::to_string(plan.games) +
                          " results, more than the " + std::to_string(kSeriesGames) +
                          " games of a series (several series in one file?)");
        for (int i = 0; i < plan.games; ++i) {
            const GameResult& g = games[static_cast<std::size_t>(i)];
            // Result 26 has i = 25 and must be White 4 against Black 3. Only depths are compared,
            // so the games within one pair are interchangeable.
            const DepthPair expected = PairOfGame(i);
            if (g.deepWhite != expected.deepWhite || g.deepBlack != expected.deepBlack)
                return refuse("the settings store counts " + std::to_string(started) +
                              " games started but " + file + " holds " +
                              std::to_string(plan.games) + " results, and they are not the "
                              "series' games in order: result " + std::to_string(i + 1) +
                              " is " + pairText(g.deepWhite, g.deepBlack) +
                              " where the series plays " +
                              pairText(expected.deepWhite, expected.deepBlack));
        }
        // With 26 results this gives {4, 3, 1}; the next start raises the count to 2 and plays
        // game 27.
        plan.schedule = KeysAfter(plan.games);
        const std::string counts = "the settings store counted " + std::to_string(started) +
                                   " games started where " + file + " holds " +
                                   std::to_string(plan.games) + " results";
        if (started > plan.games) {
            const int lost = started - plan.games;
            notes.push_back(counts + ": set the schedule back to game " +
                            std::to_string(plan.games + 1) + " (" +
                            (lost == 1 ? std::string("the game without a line is")
                                       : "the " + std::to_string(lost) + " games without a line are") +
                            " played again)");
        } else {
            notes.push_back(counts + ": set the schedule forward to game " +
                            std::to_string(plan.games + 1) + " (the file is the record)");
        }
    }
    // Kind stays None unless a step left a note, so a new kind of change to the plan must push one
    // too.
    if (notes.empty()) return plan;
    plan.kind = RecordRepair::Kind::Repair;
    for (std::size_t i = 0; i < notes.size(); ++i) plan.note += (i ? "; " : "") + notes[i];
    return plan;
}

}  // namespace c3d::modes
