// gloamfell-cli: lists and exports of a game folder from the command line, with the window's readers.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "base/AppInfo.h"
#include "settings/AppPaths.h"

namespace gf::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;  // a run-time error; "gloamfell-cli: error N: ..." on err
inline constexpr int kExitUsage = 2;  // a usage mistake; the usage on err

// Runs the tool on args (the words after the program name), writing the command's output to out
// and errors and usage to err. Returns the exit code; output that cannot be written or flushed
// fails the run (error 75 on err, kExitError). Symbol files are found through paths; the first
// form takes the user's folders from the process environment.
int runCli(const AppInfo& app, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runCli(const AppPaths& paths, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The --help text.
std::string helpText();
// The --version line: "gloamfell-cli 1.0.0" and a line end.
std::string versionText(const AppInfo& app);

}  // namespace gf::cli
