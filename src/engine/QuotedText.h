#pragma once
// Outside input repeated in a message (a field of a file, a word of a script, a command-line
// value): always in double quotes, escaped and cut short, so that a 50 MB field, an escape
// sequence or a NUL byte cannot flood or garble a terminal or a log.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::size_t kQuotedLimit = 80;

// `text` in double quotes (or `quote`): at most `limit` bytes of it (never cutting a UTF-8
// sequence), control bytes, DEL, the quote and '\' escaped (\n \r \t \0 \" \\ \xHH); a cut
// ends in "..." followed by the full size, e.g. "abc..." (52428800 bytes).
[[nodiscard]] std::string Quoted(std::string_view text, std::size_t limit = kQuotedLimit,
                                 char quote = '"');

// A path as messages show it: quoted and escaped like Quoted, but not cut below what a path
// may hold (the system bounds paths; a cut path would be useless to the reader).
[[nodiscard]] std::string QuotedPath(const std::filesystem::path& path);

// `text` with the control bytes and DEL escaped as above and cut to `limit` bytes; for a
// message that is already quoted by someone else (a library's error text built from input).
[[nodiscard]] std::string Printable(std::string_view text, std::size_t limit);

// A message that a library built from outside input (a command-line parser's error, say): every
// one of `inputs` that appears in it and is long or holds control bytes is replaced by its
// Quoted form, and any control byte left but the message's line breaks is escaped. Each line
// of the message is cut to `limit` bytes.
[[nodiscard]] std::string SafeMessage(std::string_view message, std::vector<std::string_view> inputs,
                                      std::size_t limit = 1000);

// The words of a command line as a parser may repeat them in its messages: every argument after
// the program's name, and for "--name=value" the value too (the inputs of SafeMessage).
[[nodiscard]] std::vector<std::string_view> CommandLineInputs(int argc, const char* const* argv);

}  // namespace engine
