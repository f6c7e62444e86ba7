// The remembered export folders, one key per kind of file.
#include "settings/ExportFolders.h"

namespace gf {

namespace {

// Keeps one folder per export kind under a fixed key of a single section, so that reading and
// remembering meet at the same entry.
constexpr const char* kExportFoldersSection = "Export Folders";

const char* keyOf(ExportKind kind) {
    switch (kind) {
    case ExportKind::Images: return "Images";
    case ExportKind::Sounds: return "Sounds";
    case ExportKind::MapImages: return "Map Images";
    }
    return "Images";
}

}  // namespace

std::string lastExportFolder(const IniDocument& settings, ExportKind kind) {
    return settings.readString(kExportFoldersSection, keyOf(kind));
}

void rememberExportFolder(IniDocument& settings, ExportKind kind, const std::string& folder) {
    // An empty folder leaves the remembered one in place, and an equal one causes no write.
    if (folder.empty() || lastExportFolder(settings, kind) == folder) return;
    settings.writeValue(kExportFoldersSection, keyOf(kind), folder);
}

}  // namespace gf
