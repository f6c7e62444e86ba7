// gloamfell-cli: lists and exports of a game folder from the command line, with the window's readers.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "gamedata/AppInfo.h"

namespace gf::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;  // a run-time error; "gloamfell-cli: error N: ..." on err
inline constexpr int kExitUsage = 2;  // a usage mistake; the usage on err

// Runs the tool on args (the words after the program name), writing the command's output to out
// and errors and usage to err. Returns the exit code.
int runCli(const AppInfo& app, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The --help text.
std::string helpText();

}  // namespace gf::cli
