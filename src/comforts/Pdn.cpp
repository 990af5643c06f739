/*
 * Reads a PDN text in one pass from left to right and collects its games. Read looks at the next
 * character and hands over to a helper, which consumes its whole item and leaves the position just
 * behind it. A helper that fails stores the error and returns false, and Read then gives back that
 * error without any games. The game being read lives in `current_` until a result, a tag after
 * moves or the end of the text closes it.
 */
#include "comforts/Pdn.h"

#include <array>
#include <cctype>

namespace c3d::comforts {

namespace {

constexpr std::array<std::string_view, 8> kResults = {"1-0", "0-1", "1/2-1/2", "*", "2-0", "0-2", "1-1", "0-0"};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
// Brackets and ';' end a word without a blank before them, so "22-18{good}" still gives the move
// "22-18".
bool EndsWord(char c) { return IsBlank(c) || c == '{' || c == '}' || c == '(' || c == ')' || c == '[' || c == ']' || c == ';'; }
// The cast matters: a byte above 127 may be a negative char, for which std::isdigit is undefined.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

class PdnReader {
public:
    explicit PdnReader(std::string_view text) : text_(text) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") Advance(3);  // a UTF-8 byte-order mark
    }

    PdnFile Read() {
        while (!AtEnd()) {
            const char c = Peek();
            if (IsBlank(c)) {
                Advance(1);
            } else if (c == '{') {
                if (!SkipComment()) return Failed();
            } else if (c == ';') {
                while (!AtEnd() && Peek() != '\n') Advance(1);
            } else if (c == '%' && pos_.column == 1) {
                while (!AtEnd() && Peek() != '\n') Advance(1);  // an escape line
            } else if (c == '(') {
                if (!SkipVariation()) return Failed();
            } else if (c == ')') {
                return Fail(pos_, "')' without a variation to close");
            } else if (c == '}') {
                return Fail(pos_, "'}' without a comment to close");
            } else if (c == ']') {
                return Fail(pos_, "bad tag: ']' outside a tag");
            } else if (c == '[') {
                // Tags that follow one another belong to the same game; only a tag after at least
                // one move starts the next.
                if (current_ && !current_->moves.empty()) FinishGame();  // a game that ended without a result
                if (!ReadTag()) return Failed();
            } else if (c == '$') {
                // Kept so that the error points at the '$' and not at the character behind it.
                const SourcePosition at = pos_;
                Advance(1);
                if (AtEnd() || !IsDigit(Peek())) return Fail(at, "'$' must be followed by a number (a NAG)");
                while (!AtEnd() && IsDigit(Peek())) Advance(1);
            } else {
                if (!ReadWord()) return Failed();
            }
        }
        if (current_) FinishGame();
        if (file_.games.empty()) return Fail(pos_, "no game in the text (expected tags or moves)");
        // Moves the games out, so a reader is good for one Read.
        return std::move(file_);
    }

private:
    bool AtEnd() const { return at_ >= text_.size(); }
    // Past the end this gives '\0', which equals none of the characters the callers look for, so a
    // test such as Peek() != '"' also covers a text that stops short.
    char Peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
    // The one place that moves `at_` and `pos_`, which keeps them in step. Columns count bytes, so
    // a UTF-8 letter of two bytes takes two columns. It stops at the end of the text, however
    // large `n` is.
    void Advance(std::size_t n) {
        for (std::size_t i = 0; i < n && at_ < text_.size(); ++i) {
            if (text_[at_] == '\n') {
                ++pos_.line;
                pos_.column = 1;
            } else {
                ++pos_.column;
            }
            ++at_;
        }
    }

    // Returns false so that a helper can report and leave in one statement.
    bool Error(SourcePosition at, std::string message) {
        error_ = PdnError{at, std::move(message)};
        return false;
    }
    PdnFile Fail(SourcePosition at, std::string message) {
        Error(at, std::move(message));
        return Failed();
    }
    PdnFile Failed() { return PdnFile{{}, error_}; }

    // Opens a game on first use, so a tag, a move or a lone result can begin one, while comments
    // and move numbers do not.
    PdnGame& Game() {
        if (!current_) {
            current_ = PdnGame{};
            current_->at = pos_;
        }
        return *current_;
    }
    // Needs an open game. The reset makes the next call of Game() start a new one.
    void FinishGame() {
        file_.games.push_back(std::move(*current_));
        current_.reset();
    }

    // Comments do not nest: the first '}' closes, whatever '{' came between. An unclosed one is
    // reported where it opened, not at the end of the text.
    bool SkipComment() {
        const SourcePosition at = pos_;
        Advance(1);
        while (!AtEnd() && Peek() != '}') Advance(1);
        if (AtEnd()) return Error(at, "comment '{' is never closed");
        Advance(1);
        return true;
    }

    // Counts brackets to find the matching one: "(9-14 (8-11) 22-18)" takes the depth through 1,
    // 2, 1 and 0, and only the last ')' returns.
    bool SkipVariation() {
        const SourcePosition at = pos_;
        int depth = 0;
        while (!AtEnd()) {
            const char c = Peek();
            // Comments are skipped whole, so that a ')' inside one does not change the depth.
            if (c == '{') {
                if (!SkipComment()) return false;
                continue;
            }
            if (c == ';') {
                while (!AtEnd() && Peek() != '\n') Advance(1);
                continue;
            }
            if (c == '(') ++depth;
            if (c == ')' && --depth == 0) {
                Advance(1);
                return true;
            }
            Advance(1);
        }
        return Error(at, "variation '(' is never closed");
    }

    bool ReadTag() {
        PdnTag tag;
        tag.at = pos_;
        Advance(1);
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) Advance(1);
        while (!AtEnd() && (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_')) {
            tag.name += Peek();
            Advance(1);
        }
        if (tag.name.empty()) return Error(pos_, "bad tag: expected a tag name after '['");
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) Advance(1);
        if (Peek() != '"') return Error(pos_, "bad tag: the value of [" + tag.name + "] must be in double quotes");
        Advance(1);
        tag.valueAt = pos_;
        for (;;) {
            // A value may not run over its line; otherwise a forgotten quote would swallow the
            // tags below it and the error would show up far away.
            if (AtEnd() || Peek() == '\n' || Peek() == '\r')
                return Error(tag.valueAt, "bad tag: the value of [" + tag.name + "] has no closing quote on its line");
            const char c = Peek();
            if (c == '"') break;
            if (c == '\\' && (Peek(1) == '"' || Peek(1) == '\\')) {
                tag.value += Peek(1);
                Advance(2);
                continue;
            }
            tag.value += c;
            Advance(1);
        }
        Advance(1);
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) Advance(1);
        if (Peek() != ']') return Error(pos_, "bad tag: expected ']' to close [" + tag.name + "]");
        Advance(1);
        Game().tags.push_back(std::move(tag));
        return true;
    }

    // Read has already dealt with every character that ends a word, so at least one is consumed
    // here and the loop in Read moves on.
    bool ReadWord() {
        const SourcePosition at = pos_;
        const std::size_t begin = at_;
        while (!AtEnd() && !EndsWord(Peek())) Advance(1);
        std::string_view word = text_.substr(begin, at_ - begin);
        SourcePosition wordAt = at;

        // A move number, perhaps joined to the move: "12.", "12...", "1.11-15".
        std::size_t digits = 0;
        while (digits < word.size() && IsDigit(word[digits])) ++digits;
        // The dot tells a number from a move: "22-18" also begins with digits but has '-' behind
        // them. "1.11-15" loses two characters and leaves "11-15", with its column moved on by 2.
        if (digits > 0 && digits < word.size() && word[digits] == '.') {
            std::size_t end = digits;
            while (end < word.size() && word[end] == '.') ++end;
            word.remove_prefix(end);
            wordAt.column += static_cast<int>(end);
            if (word.empty()) return true;
        }
        if (word.find_first_not_of('.') == std::string_view::npos) return true;  // "..." alone

        // Results come before moves because "1-1" has the shape of a move, and before the marks
        // are cut because a lone "*" would vanish as one. So "11-15 *" ends the game, while
        // "11-15*" is a marked move.
        for (std::string_view result : kResults) {
            if (word == result) {
                Game().result = std::string(result);
                FinishGame();
                return true;
            }
        }
        // Marks after a move: "15-10!", "28-24?", "11-16!?", and "*" (only move).
        while (!word.empty() && (word.back() == '!' || word.back() == '?' || word.back() == '*')) word.remove_suffix(1);
        if (word.empty()) return true;  // a mark standing apart from its move
        ParsedMove parsed = ParseMove(word);
        if (!parsed.move) return Error(wordAt, parsed.error);
        Game().moves.push_back(PdnMove{std::move(*parsed.move), std::string(word), wordAt});
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    SourcePosition pos_;
    PdnFile file_;
    std::optional<PdnGame> current_;
    std::optional<PdnError> error_;
};

}  // namespace

std::string PdnError::Format(std::string_view file) const {
    return std::string(file) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + message;
}

// The first of several tags with the same name wins, and case counts. The pointer is good only
// while `tags` is left unchanged.
const PdnTag* PdnGame::Tag(std::string_view name) const {
    for (const PdnTag& t : tags)
        if (t.name == name) return &t;
    return nullptr;
}

PdnFile ParsePdn(std::string_view text) { return PdnReader(text).Read(); }

}  // namespace c3d::comforts
