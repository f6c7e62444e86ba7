// The program's face to the desktop: its desktop id, its icon and the text of its About box.
#pragma once

#include <QIcon>

#include "base/AppInfo.h"
#include "ui/UiServices.h"

namespace gf {

// The name of the desktop entry, the icon and the AppStream metadata, without extension.
extern const char* const kDesktopId;

inline constexpr const char* kHelpMenu = "&Help";
inline constexpr const char* kAboutCommand = "&About Gloamfell Extractor";

// The icon theme's icon of the program (installed with it), else the one built into the program.
QIcon programIcon();

// Help > About: the title and version, what the program is, and its licence and those of the
// libraries it uses (the built-in LICENSE and THIRD-PARTY.md) as the details.
MessageRequest aboutMessage(const AppInfo& app);

}  // namespace gf
