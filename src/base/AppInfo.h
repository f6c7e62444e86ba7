// What the program knows about itself: executable name, folder, title and version.
#pragma once

#include <string>

namespace gf {

struct AppInfo {
    std::string exeName = "gloamfell";  // file name without extension; the source of errors
    std::string folder = ".";           // the folder that holds the executable
    std::string title = "Gloamfell Extractor";
    int versionMajor = 0;
    int versionMinor = 0;
    int versionPatch = 0;

    // "1.0.0"
    std::string versionText() const;
};

// The version of this build, with the executable's name and folder taken from the running
// executable where the platform tells it, else from argv0 (nullptr: the defaults).
AppInfo appInfoFromExecutable(const char* argv0);

}  // namespace gf
