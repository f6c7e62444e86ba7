// What the program knows about itself: executable name, folder, title and version.
#pragma once

#include <string>

namespace gf {

struct ProgramContext {
    std::string ExeName = "gloamfell";   // file name without extension; the source of errors
    std::string Folder = ".";            // the folder that holds the executable
    std::string Title = "Gloamfell Extractor";
    int VersionMajor = 0;
    int VersionMinor = 0;
    int VersionRevision = 0;

    // "1.0.0"
    std::string VersionText() const;
};

// The one context of this process. Each executable fills it at start; tests set what they need.
ProgramContext& Program();

// Fills ExeName and Folder from argv[0] (or the running executable where the platform tells it),
// and the version from the build.
void InitProgramContext(const char* argv0);

}  // namespace gf
