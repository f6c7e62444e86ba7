// ExportFolders: the folder each kind of exported file last went to, as the settings file keeps it.
#pragma once

#include <string>

#include "settings/IniDocument.h"

namespace gf {

// The kinds of file whose save and export dialogs each start where the last one of the kind went.
enum class ExportKind { Images, Sounds, MapImages };

// The folder the last file of that kind went to ([Export Folders] Images, Sounds or Map Images);
// empty when none is remembered.
std::string lastExportFolder(const IniDocument& settings, ExportKind kind);

// Remembers folder for the kind; the settings are saved only when it changed.
void rememberExportFolder(IniDocument& settings, ExportKind kind, const std::string& folder);

}  // namespace gf
