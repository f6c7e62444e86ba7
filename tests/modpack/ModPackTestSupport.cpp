// Helpers of the mod package tests.
#include "ModPackTestSupport.h"

#include <algorithm>
#include <filesystem>

#include "base/FileSystem.h"
#include "gamedata/Game.h"
#include "modding/SaveGame.h"
#include "modpack/GameDiff.h"
#include "session/Session.h"

namespace gf::test {

// Turns game folders into mod packages and back into game folders. One folder is opened as a
// session, edited and saved under a new path; the pair is then diffed into package bytes, which
// are parsed again before use. Applying plans the edits and ends in the same save, so folders
// reached by either route can be compared file by file.
void saveEdited(const std::string& game, const GameEdits& edits, const std::string& out) {
    const Session session = Session::open(GameFolder(game), {}).withEdits(edits);
    saveGameFolder(session.game().folder, out);
}

Bytes makeModBytes(const std::string& original, const std::string& edited, const std::string& title) {
    const GameFolder game(original);
    const GameEdits edits = diffGameFolders(game, GameFolder(edited));
    return packageBytes(buildModPackage(game, edits, {title, "tester", "made by a test"}, "1.0.0"), loadPalette(game));
}

ModPackage makeMod(const std::string& original, const std::string& edited, const std::string& name) {
    return readModPackage(makeModBytes(original, edited, name), name);
}

void applyMods(const std::string& game, const std::vector<ModPackage>& mods, const std::string& out, ModPreference prefer) {
    const ModApplyPlan plan = planModApply(GameFolder(game), mods, prefer);
    saveEdited(game, plan.edits, out);
}

std::map<std::string, Bytes> folderFiles(const std::string& folder) {
    std::map<std::string, Bytes> files;
    // Subfolders are neither listed nor entered. The map orders the files by name, so two results
    // compare equal whatever order the directory is walked in.
    for (const auto& entry : std::filesystem::directory_iterator(toFsPath(folder)))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = readWholeFile(entry.path().string());
    return files;
}

// An empty needle is found at once in a haystack that has bytes.
bool holds(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

}  // namespace gf::test
