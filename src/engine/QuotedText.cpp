#include "engine/QuotedText.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

constexpr std::size_t kPathLimit = 4096;

// `quote`: the quote character around the text, escaped inside it with '\'; 0 for none.
void appendEscaped(std::string& out, unsigned char c, char quote) {
    switch (c) {
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        case '\0': out += "\\0"; return;
        default: break;
    }
    if (quote != 0 && (c == static_cast<unsigned char>(quote) || c == '\\')) {
        out += '\\';
        out += static_cast<char>(c);
        return;
    }
    if (c < 0x20 || c == 0x7f) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(c));
        out += hex;
        return;
    }
    out += static_cast<char>(c);
}

// The longest prefix of at most `limit` bytes that does not end inside a UTF-8 sequence.
std::size_t cutAt(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t end = limit;
    // Step back over continuation bytes (10xxxxxx) to the lead byte of a cut sequence.
    std::size_t back = 0;
    while (end > 0 && back < 3 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
        ++back;
    }
    return end;
}

std::string escape(std::string_view text, std::size_t limit, char quote) {
    const std::size_t kept = cutAt(text, limit);
    std::string out;
    out.reserve(kept + 16);
    if (quote != 0) out += quote;
    for (std::size_t i = 0; i < kept; ++i)
        appendEscaped(out, static_cast<unsigned char>(text[i]), quote);
    if (kept < text.size()) out += "...";
    if (quote != 0) out += quote;
    if (kept < text.size()) out += " (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace

std::string Quoted(std::string_view text, std::size_t limit, char quote) {
    return escape(text, limit, quote);
}

std::string QuotedPath(const std::filesystem::path& path) {
    return escape(path.native(), kPathLimit, '"');
}

std::string Printable(std::string_view text, std::size_t limit) { return escape(text, limit, 0); }

std::string SafeMessage(std::string_view message, std::vector<std::string_view> inputs,
                        std::size_t limit) {
    const auto needsQuoting = [](std::string_view input) {
        if (input.size() > kQuotedLimit) return true;
        return std::any_of(input.begin(), input.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u < 0x20 || u == 0x7f;
        });
    };
    // Longest first, so that a value is not cut up by a shorter input found inside it.
    std::sort(inputs.begin(), inputs.end(),
              [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    std::string out(message);
    for (std::string_view input : inputs) {
        if (input.empty() || !needsQuoting(input)) continue;
        const std::string replacement = Quoted(input);
        for (std::size_t at = out.find(input); at != std::string::npos;
             at = out.find(input, at + replacement.size()))
            out.replace(at, input.size(), replacement);
    }
    // What is left is the library's own text: its line breaks stay, any other control byte is
    // escaped (an input that appears only in pieces, say).
    std::string safe;
    std::size_t start = 0;
    while (start <= out.size()) {
        const std::size_t end = std::min(out.find('\n', start), out.size());
        safe += Printable(std::string_view(out).substr(start, end - start), limit);
        if (end < out.size()) safe += '\n';
        start = end + 1;
        if (safe.size() > limit) break;
    }
    return safe;
}

std::vector<std::string_view> CommandLineInputs(int argc, const char* const* argv) {
    std::vector<std::string_view> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i] ? argv[i] : "";
        inputs.push_back(word);
        if (const auto equals = word.find('='); equals != std::string_view::npos) inputs.push_back(word.substr(equals + 1));
    }
    return inputs;
}

}  // namespace engine
