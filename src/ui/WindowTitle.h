// The main window's title: the program's caption, then the game folder and episode on show.
#pragma once

#include <string>

#include <QString>

#include "base/AppInfo.h"

namespace gf {

// "Gloamfell Extractor - 1.0.0", and with a folder on show " — /games/gf, episode 2" after it.
QString windowTitle(const AppInfo& app, const std::string& folder = {}, int episode = 0);

}  // namespace gf
