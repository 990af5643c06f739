#pragma once
// Options shared by the subcommands. Every value from the command line is checked while
// parsing, so a malformed position, side or depth ends the run with a message and exit code 2
// (main.cpp) before any command runs.
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/QuotedText.h"

#include "ai/CompactPosition.h"
#include "ai/Side.h"

namespace c3d::tools {

inline constexpr int kMaxDepth = 12;

// --position: the 32-character position text (see ai/PositionText.h); required.
CLI::Option* addPositionOption(CLI::App& command, std::string& text);
// --position or --fen (exactly one): the 32-character position text, or a FEN of 8 x 8 checkers
// ("W:W21,22:B1,K9", comforts/Fen.h), which also names the side to move.
struct PositionInput {
    std::string position;
    std::string fen;
};
void addPositionOrFenOptions(CLI::App& command, PositionInput& input);
// The position given; with --fen, `side` is set to the FEN's side to move when it is empty.
// With --position and no side, a missing --side is reported as a command-line error.
[[nodiscard]] ai::Cells ResolvePosition(const PositionInput& input, std::string& side);

// A side option ("White" or "Black", exactly).
CLI::Option* addSideOption(CLI::App& command, const std::string& name, std::string& side,
                           const std::string& description);
// --depth: plies, 0 to kMaxDepth.
CLI::Option* addDepthOption(CLI::App& command, int& depth);

// Refuses anything but a whole decimal number from 0 to the largest T: no sign, no blank, no
// wrap-around ("-1" and 2^64 are errors, not 2^64-1 and 0).
template <typename T>
CLI::Validator WholeNumberUpTo() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            std::uint64_t n = 0;
            const char* end = value.data() + value.size();
            const auto [ptr, ec] = std::from_chars(value.data(), end, n);
            if (value.empty() || ec != std::errc() || ptr != end || n > std::numeric_limits<T>::max())
                return engine::Quoted(value) + " is not a whole number from 0 to " +
                       std::to_string(std::numeric_limits<T>::max());
            return {};
        },
        "UINT");
}

// A seed option: a whole number from 0 to the largest value of T, checked as above.
template <typename T>
CLI::Option* addSeedOption(CLI::App& command, const std::string& name, T& seed, const std::string& description) {
    return command.add_option(name, seed, description)->check(WholeNumberUpTo<T>());
}
template <typename T>
CLI::Option* addSeedOption(CLI::App& command, const std::string& name, std::optional<T>& seed,
                           const std::string& description) {
    return command.add_option(name, seed, description)->check(WholeNumberUpTo<T>());
}

// The position of a text the position option has already accepted.
[[nodiscard]] ai::Cells PositionOf(const std::string& text);

// A value as the tools print it: %.9g, enough digits to tell any two floats apart.
[[nodiscard]] std::string FormatValue(float value);

}  // namespace c3d::tools
