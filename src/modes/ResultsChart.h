#pragma once
// Draws the trials' results as a picture: three heatmaps side by side (White's win rate,
// Black's win rate, the draw rate), each cell one (White depth, Black depth) pair, White's
// depth across and Black's depth up, with the percentage and the game count in each cell, axis
// labels and one shared colour legend (0 % to 100 %). Pairs without games are grey.
#include <filesystem>
#include <optional>
#include <string>

#include "modes/ResultsTable.h"

namespace c3d::modes {

// Why the table cannot be drawn (no games, too many pairs); nothing when it can.
[[nodiscard]] std::optional<std::string> CannotDraw(const ResultsTable& table);

// Writes the chart as a PNG file. Returns the reason when it cannot (nothing to draw, the file
// cannot be written); nothing on success.
[[nodiscard]] std::optional<std::string> WriteResultsChart(const ResultsTable& table,
                                                           const std::string& title,
                                                           const std::filesystem::path& png);

// Frees the font caches cairo and fontconfig keep for the whole process. Call once at the end of
// a process that drew charts (so leak checkers see a clean exit); no chart may be drawn after.
void ReleaseChartFonts();

}  // namespace c3d::modes
