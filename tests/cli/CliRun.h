// Running gloamfell-cli commands in the tests: in-process through RunCli.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/CliApp.h"

namespace gf::test {

struct CliResult {
    int code;
    std::string out;
    std::string err;
};

// The tool as it runs from a folder of its own; symbol files are looked up there by default.
inline CliResult runTool(const std::vector<std::string>& args, const AppInfo& app = AppInfo{}) {
    std::ostringstream out, err;
    const int code = cli::runCli(app, args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace gf::test
