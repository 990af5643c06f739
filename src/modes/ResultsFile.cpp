/*
 * Turns finished games into semicolon-separated lines and reads such lines back. On the way out,
 * MakeResult fills the six numbers, FormatResultLine joins them and AppendResult passes the line
 * on in a single append. On the way in, the text that ReadResultsFile loads is meant for
 * ParseResults, which cuts it into lines and has parseLine check those that are neither empty nor
 * a header. Reading stops at the first bad line, and no state is kept between calls.
 */
#include "modes/ResultsFile.h"

#include <array>
#include <charconv>
#include <limits>
#include <system_error>

#include "engine/Files.h"
#include "engine/QuotedText.h"
#include "engine/RegularFileText.h"

namespace c3d::modes {

GameResult MakeResult(int deepWhite, int deepBlack, Outcome outcome, int moves) {
    switch (outcome) {
        case Outcome::WhiteWins: return {deepWhite, deepBlack, 1, 0, moves, 0};
        case Outcome::BlackWins: return {deepWhite, deepBlack, 0, 1, 0, moves};
        case Outcome::Draw: break;
    }
    // A draw drops `moves`, so the length of a drawn game cannot be read back from its line.
    return {deepWhite, deepBlack, 0, 0, 0, 0};
}

std::string HeaderLine() { return std::string(kResultsHeader) + std::string(kLineEnd); }

std::string FormatResultLine(const GameResult& r) {
    std::string line;
    // The separator goes before each value, which gives the empty first column and leaves none at
    // the end; parseLine would take a trailing one as the start of a seventh field.
    for (int v : {r.deepWhite, r.deepBlack, r.whiteWin, r.blackWin, r.whiteMoves, r.blackMoves}) {
        line += ';';
        line += std::to_string(v);
    }
    line += kLineEnd;
    return line;
}

engine::FileResult AppendResult(const engine::Files& files, const GameResult& result) {
    const std::string line = FormatResultLine(result);
    // An empty file (made by hand, or truncated by some tool) gets its header too. Anything
    // else that is there (a folder, say) makes the append fail with its own reason.
    bool needsHeader = true;
    if (const auto path = files.resolve(kResultsFileName)) {
        std::error_code ec;
        const auto status = std::filesystem::status(*path, ec);
        // A size that cannot be read counts as not empty, so an existing file does not get a
        // second header by mistake.
        if (std::filesystem::exists(status))
            needsHeader = std::filesystem::is_regular_file(status) &&
                          std::filesystem::file_size(*path, ec) == 0 && !ec;
    }
    return files.AppendText(kResultsFileName, needsHeader ? HeaderLine() + line : line);
}

FileText ReadResultsFile(const std::filesystem::path& path, std::uintmax_t limit) {
    engine::RegularFileText read = engine::ReadRegularFile(path, limit, "a results file");
    return {std::move(read.text), std::move(read.error)};
}

namespace {

// In column order: parseLine uses the index of a value to pick the name for its message.
constexpr std::array<std::string_view, 6> kFieldNames = {
    "DEEP WHITE", "DEEP BLACK", "WHITE WIN", "BLACK WIN", "MOVES WHITE", "MOVES BLACK"};

// from_chars skips no leading space, and the test on `end` refuses anything after the digits, so "
// 5", "5.0" and a number too large for int all give nothing. "-1" passes and is left to the range
// checks in parseLine.
std::optional<int> parseWhole(std::string_view field) {
    if (field.empty() || field.front() == '+') return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

// The result of one line, or the reason it is not one.
std::variant<GameResult, std::string> parseLine(std::string_view line) {
    // front() needs at least one character; ParseResults skips empty lines before it calls this.
    if (line.front() != ';')
        return std::string("a result line starts with \";\" (the first column is empty)");
    std::array<int, 6> values{};
    std::size_t count = 0;
    std::string_view rest = line.substr(1);
    while (true) {
        const std::size_t semicolon = rest.find(';');
        const std::string_view field = rest.substr(0, semicolon);
        // Tested before the field is parsed, so a seventh field cannot index past `values` or
        // kFieldNames.
        if (count == values.size())
            return "more than " + std::to_string(values.size()) + " fields";
        const auto value = parseWhole(field);
        if (!value)
            return std::string(kFieldNames[count]) + " is " + engine::Quoted(field) +
                   ", not a whole decimal number";
        values[count++] = *value;
        // No further semicolon means this was the last field: ";5;3" leaves the loop with count 2
        // and is refused just below.
        if (semicolon == std::string_view::npos) break;
        rest.remove_prefix(semicolon + 1);
    }
    if (count != values.size())
        return std::to_string(count) + " fields where " + std::to_string(values.size()) +
               " are needed";
    const GameResult r{values[0], values[1], values[2], values[3], values[4], values[5]};
    // Ranges are tested once all six fields are numbers, so a malformed last field is reported
    // before a depth of 120 in the first.
    for (std::size_t i : {0u, 1u})
        if (values[i] < 0 || values[i] > 99)
            return std::string(kFieldNames[i]) + " " + std::to_string(values[i]) +
                   " is outside 0..99";
    for (std::size_t i : {2u, 3u})
        if (values[i] != 0 && values[i] != 1)
            return std::string(kFieldNames[i]) + " must be 0 or 1, not " +
                   std::to_string(values[i]);
    // GameResult::outcome looks at whiteWin first, so such a line would otherwise count as a White
    // win.
    if (r.whiteWin == 1 && r.blackWin == 1) return std::string("both sides marked as winners");
    for (std::size_t i : {4u, 5u})
        if (values[i] < 0)
            return std::string(kFieldNames[i]) + " is negative (" + std::to_string(values[i]) +
                   ")";
    return r;
}

}  // namespace

std::variant<std::vector<GameResult>, ResultsParseError> ParseResults(std::string_view text) {
    std::vector<GameResult> games;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        // Skipped lines count too, so the number in an error is the line's real place in the text.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line end is still parsed: the text is then used up and the loop
        // ends. PlanRecordRepair relies on this to test an unfinished tail.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line == kResultsHeader) continue;
        auto parsed = parseLine(line);
        if (auto* why = std::get_if<std::string>(&parsed))
            return ResultsParseError{lineNumber, std::move(*why)};
        games.push_back(std::get<GameResult>(parsed));
    }
    return games;
}

}  // namespace c3d::modes
