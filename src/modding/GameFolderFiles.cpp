// Listing the files of a game folder, the game's own by the game's names.
#include "modding/GameFolderFiles.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "base/FileSystem.h"
#include "base/RuntimeError.h"

namespace gf {

namespace fs = std::filesystem;

namespace {
const std::vector<std::string>& kGameFileNames = gameFileNames();
}  // namespace

// Every ordinary file directly in the game folder (folders and devices are no game's files): the
// game's own first, in the order of their names' table, then the others by name.
std::vector<GameFolderFile> gameFolderFiles(const GameFolder& session) {
    std::map<std::string, std::string> gameNameOf;  // the name on the disk -> the game's name
    for (const std::string& name : kGameFileNames) {
        const std::string path = gamePath(session, name);
        if (fileExists(path)) gameNameOf[toFsPath(path).filename().string()] = name;
    }
    std::vector<GameFolderFile> files;
    std::error_code ec;
    for (fs::directory_iterator it(toFsPath(session.path()), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        if (!it->is_regular_file(statusError)) continue;
        const std::string onDisk = it->path().filename().string();
        const auto game = gameNameOf.find(onDisk);
        files.push_back({game != gameNameOf.end() ? game->second : onDisk, it->path().string()});
    }
    if (ec)
        throw RuntimeError(errorKindOfErrno(ec.value()), session.path() + ": the folder cannot be read (" + ec.message() + ").");
    const auto rank = [](const std::string& name) {
        return std::find_if(std::begin(kGameFileNames), std::end(kGameFileNames),
                            [&](const std::string& n) { return name == n; }) - std::begin(kGameFileNames);
    };
    std::sort(files.begin(), files.end(), [&](const GameFolderFile& a, const GameFolderFile& b) {
        return std::make_pair(rank(a.name), a.name) < std::make_pair(rank(b.name), b.name);
    });
    return files;
}

}  // namespace gf
