// Finding and loading an episode's symbol file.
#include "mapview/SymbolFiles.h"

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

void loadSymbolFile(SymbolSet& symbols, const std::string& path) {
    try {
        symbols.load(path);
    } catch (const RuntimeError& e) {
        // The set's own description begins with the file's name.
        const std::string name = fileNameOf(path);
        std::string description = e.description();
        if (description.rfind(name, 0) == 0)
            description.replace(0, name.size(), pathExcerpt(path));
        else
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
