// The program's settings document: read from the file AppPaths chooses, taking over the settings
// of a file beside the program that can no longer be written.
#pragma once

#include <string>

#include "settings/AppPaths.h"
#include "settings/IniDocument.h"

namespace gf {

// Loads settings from paths.prepareSettingsFile(). When the program's folder holds a settings
// file that cannot be written, the settings are kept in the configuration folder instead, as an
// installed program keeps them: while that folder holds no settings file yet, the settings of the
// file beside the program are taken over, and the next save writes them there. Returns what the
// window tells the user about it, or empty text when the settings stay where they are.
std::string loadSettings(IniDocument& settings, const AppPaths& paths);

}  // namespace gf
