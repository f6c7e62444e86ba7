// Entry point of gloamfell-cli.
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliApp.h"
#include "base/AppInfo.h"

// Passes the words after the program name to runCli and returns its exit code, even when argc is
// 0.
int main(int argc, char** argv) {
    const gf::AppInfo app = gf::appInfoFromExecutable(argc > 0 ? argv[0] : nullptr);
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return gf::cli::runCli(app, args, std::cout, std::cerr);
}
