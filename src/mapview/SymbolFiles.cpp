// Finding and loading an episode's symbol file.
#include "mapview/SymbolFiles.h"

#include <filesystem>
#include <system_error>

#include "base/FileSystem.h"
#include "base/RuntimeError.h"
#include "base/TextExcerpt.h"

namespace gf {

namespace {

std::string fileNameOf(const std::string& path) { return toFsPath(path).filename().u8string(); }

}  // namespace

std::string findSymbolFile(const AppPaths& paths, int32_t episode) {
    return paths.findDataFile(fileNameOf(symbolFilePath(paths.app().folder, episode)));
}

void loadSymbolFile(SymbolSet& symbols, const std::string& given) {
    // A path relative to the working folder (a --symbols folder typed by hand) is named whole
    // too: the message must say which of the same-named files it is.
    std::error_code ec;
    const std::filesystem::path whole = given.empty() ? std::filesystem::path() : std::filesystem::absolute(toFsPath(given), ec);
    const std::string path = given.empty() || ec ? given : whole.lexically_normal().u8string();
    try {
        symbols.load(path);
    } catch (const RuntimeError& e) {
        // The set's own description begins with the file's name.
        const std::string name = fileNameOf(path);
        std::string description = e.description();
        if (description.rfind(name, 0) == 0)
            description.replace(0, name.size(), pathExcerpt(path));
        else if (description.rfind(path, 0) != 0)
            description = pathExcerpt(path) + ": " + description;
        throw RuntimeError(e.kind(), description, e.source());
    }
}

SymbolSet readSymbolFile(const std::string& path) {
    SymbolSet symbols;
    loadSymbolFile(symbols, path);
    return symbols;
}

}  // namespace gf
