/*
 * Writes the tags first, then gathers the moves word by word into lines, ending with the same
 * result text as the Result tag.
 */
#include "comforts/PdnWriter.h"

namespace c3d::comforts {

namespace {

constexpr std::size_t kLineWidth = 79;

// The escapes are those ReadTag in Pdn.cpp undoes, so quotes and backslashes survive a round trip;
// line breaks and tabs come back as blanks.
std::string TagValue(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;  // a tag stays on its line
    }
    return out;
}

void Tag(std::string& out, std::string_view name, std::string_view value) {
    out += '[';
    out += name;
    out += " \"";
    out += TagValue(value);
    out += "\"]\n";
}

}  // namespace

std::string PdnResult(std::optional<ai::Side> winner) {
    if (!winner) return "1/2-1/2";
    return *winner == ai::Side::Black ? "1-0" : "0-1";
}

std::string WritePdn(const PdnHeader& header, const BoardSetup& start, std::span<const WrittenMove> moves) {
    std::string out;
    Tag(out, "Event", header.event);
    Tag(out, "Date", header.date);
    Tag(out, "White", header.white);
    Tag(out, "Black", header.black);
    Tag(out, "Result", header.result.empty() ? "*" : header.result);
    Tag(out, "FEN", FormatFen(start));

    std::string line;
    auto put = [&](const std::string& word) {
        // The 1 is the blank between words: a line of 73 takes "22-18" and is full at 79, one of
        // 74 is written out first. Words are never split.
        if (!line.empty() && line.size() + 1 + word.size() > kLineWidth) {
            out += line + '\n';
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    };
    int number = 1;
    bool blackOpenedPair = false;  // the last word written was Black's move of pair `number`
    for (const WrittenMove& m : moves) {
        if (m.side == ai::Side::Black) {
            // Black again without White between: the pair stays open, its number says Black.
            put(std::to_string(number) + ".");
            put(FormatMove(m.move));
            blackOpenedPair = true;
        } else {
            // Only White's move raises the number. White twice after Black's 11-15 in pair 2 gives
            // "2. 11-15 22-18 3... 18x11".
            if (!blackOpenedPair) put(std::to_string(number) + "...");
            put(FormatMove(m.move));
            ++number;
            blackOpenedPair = false;
        }
    }
    put(header.result.empty() ? "*" : header.result);
    out += '\n';
    // The result was put last, so `line` still holds at least that word.
    out += line + '\n';
    return out;
}

}  // namespace c3d::comforts
