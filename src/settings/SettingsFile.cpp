// Loading the settings document, with the move away from a settings file that cannot be written.
#include "settings/SettingsFile.h"

#include <string_view>

#include "base/FileSystem.h"
#include "base/TextExcerpt.h"

namespace gf {

std::string loadSettings(IniDocument& settings, const AppPaths& paths) {
    const std::string path = paths.prepareSettingsFile();
    settings.load(path);
    const std::string beside = paths.besideSettingsFile();
    if (path == beside || !paths.besideSettingsReadOnly()) return {};
    if (!fileExists(path)) {
        const Bytes bytes = readWholeFile(beside);
        settings.loadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    return pathExcerpt(beside) + " cannot be written: the settings are kept in " + pathExcerpt(path) + ".";
}

}  // namespace gf
