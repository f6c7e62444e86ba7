// The words every command of gloamfell-cli parses alike: numbers, episodes, folders, symbol files.
#include "cli/CliSupport.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/FileSystem.h"
#include "base/RuntimeError.h"
#include "mapview/SymbolFiles.h"

namespace gf::cli {

// Turns command words into checked values, raising UsageError for a malformed number or episode
// and RuntimeError for a folder that is not there. parseEpisode narrows what parseNumber accepts,
// and openFolder builds its GameFolder only after requireFolder has passed.
int32_t parseNumber(const std::string& text, const char* what) {
    if (text.empty()) throw UsageError{std::string(what) + " must be a number, not an empty word"};
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // strtoll alone would take " 5" and "+5", so blanks and plus are looked for separately;
    // 2147483648 fits a long long but fails the 32-bit range.
    if (*end != '\0' || text.find_first_of(" \t+") != std::string::npos || errno == ERANGE ||
        value < INT32_MIN || value > INT32_MAX)
        throw UsageError{std::string(what) + " must be a whole number, not \"" + text + "\""};
    return static_cast<int32_t>(value);
}

int32_t parseEpisode(const std::string& text) {
    const int32_t episode = parseNumber(text, "EP");
    if (episode < 1 || episode > 3) throw UsageError{"EP must be 1, 2 or 3, not " + text};
    return episode;
}

void requireFolder(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(toFsPath(folder), ec))
        throw RuntimeError(ErrorKind::FolderNotFound, folder + ": path not found (no such folder).");
}

GameFolder openFolder(const std::string& folder) {
    requireFolder(folder);
    return GameFolder(folder);
}

SymbolFileFinder symbolFiles(const Invocation& in) {
    // The folder is copied but paths is held by reference, so the AppPaths behind the invocation
    // must outlive the returned finder.
    return [folder = in.symbolsFolder, &paths = in.paths](int32_t episode) {
        return folder.empty() ? findSymbolFile(paths, episode) : symbolFilePath(folder, episode);
    };
}

}  // namespace gf::cli
