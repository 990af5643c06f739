#pragma once
// The whole text of a file a person named (a results file, a PDN file), read so that a wrong
// name cannot hang or exhaust the program: it must be a regular file (a folder, a device such
// as /dev/zero, a pipe or a socket is refused before anything is read) of at most `limit`
// bytes, checked while reading too (files in /proc claim 0 bytes; a file may grow).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct RegularFileText {
    std::optional<std::string> text;
    // Why not, naming the file: "cannot read "<path>": why", ""<path>" is a folder, not
    // <kind>", ""<path>" is not a regular file (…)", ""<path>" is larger than N MiB: not <kind>".
    std::string error;
};

// `kind` names what the file should be in the messages, e.g. "a results file".
[[nodiscard]] RegularFileText ReadRegularFile(const std::filesystem::path& path, std::uintmax_t limit,
                                              std::string_view kind);

}  // namespace engine
