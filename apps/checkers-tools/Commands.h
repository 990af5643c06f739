#pragma once
// The subcommands of checkers-tools. Each adds itself to the app with its options and a callback
// that runs it; a new subcommand is one more source file and one more line in main.cpp.
#include <CLI/CLI.hpp>

namespace c3d::tools {

void addMovesCommand(CLI::App& app);   // moves --position P --side S | --fen F
void addEvalCommand(CLI::App& app);    // eval --position P --viewer S
void addSearchCommand(CLI::App& app);  // search --position P --side S --depth N [...]
void addBenchCommand(CLI::App& app);   // bench [--literal] [--depth N]
void addChartCommand(CLI::App& app);   // chart FILE --out PNG
void addTrialsCommand(CLI::App& app);
void addPdnCommand(CLI::App& app);     // pdn FILE  // trials --data-dir DIR [--games N] [--jobs J]
void addAdvisorCommand(CLI::App& app);  // advisor --columns c1,c2,... [--depth N] [--literal]

}  // namespace c3d::tools
