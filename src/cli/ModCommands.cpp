// make-mod, mod-info and apply: mod packages made from two game folders, shown, and put into a game.
#include "cli/ModCommands.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "base/FileSystem.h"
#include "base/RuntimeError.h"
#include "export/Export.h"
#include "gamedata/Game.h"
#include "modding/ModLayout.h"
#include "modding/Pack.h"
#include "modding/SaveGame.h"
#include "modpack/GameDiff.h"
#include "session/Session.h"

namespace gf::cli {

namespace {

// Carries out the mod package commands on top of the diff, package and save modules.
// makeModPackage compares two game folders and saves the difference as a package, first packing
// the edited one into a TemporaryFolder if it is in unpacked form. applyModPackages goes the other
// way: it reads the packages, plans their edits against a game and saves the result as a new
// folder. Results go to out, warnings and notes to err.
void requireGameFolder(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(toFsPath(folder), ec))
        throw RuntimeError(ErrorKind::FolderNotFound, folder + ": path not found (no such folder).");
}

// A folder of our own under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    // Only the name is chosen here, with two random draws to keep runs apart; the constructor does
    // not create the folder.
    TemporaryFolder() {
        std::random_device random;
        path_ = (std::filesystem::temp_directory_path() / ("gloamfell-make-mod-" + std::to_string(random()) + "-" +
                                                           std::to_string(random())))
                    .string();
    }
    ~TemporaryFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program.
        std::error_code ec;
        std::filesystem::remove_all(toFsPath(path_), ec);
    }
    // Each object removes its path when destroyed, so a copy would delete the folder while the
    // other still used it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string baseName(const std::string& path) {
    std::string name = toFsPath(path).filename().string();
    const std::string extension = ".gfmod";
    // "castle.gfmod" becomes "castle", while a file named just ".gfmod" keeps its name, since
    // cutting it would leave nothing.
    if (name.size() > extension.size() && hasExtension(name, extension)) name.resize(name.size() - extension.size());
    return name;
}

}  // namespace

void makeModPackage(const std::string& original, const std::string& edited, const std::string& output, ModInfo info,
                    const std::string& version, std::ostream& out, std::ostream& err) {
    requireGameFolder(original);
    requireGameFolder(edited);
    // An unpacked folder is packed as pack would pack it; the mod is what that game changes.
    std::unique_ptr<TemporaryFolder> packed;
    // The packed pointer is declared outside the if so that the temporary folder lasts until the
    // function returns, after the diff has been taken and the package saved; it is also removed if
    // something throws on the way.
    std::string editedGame = edited;
    if (fileExists(joinPath(edited, kManifestName))) {
        packed = std::make_unique<TemporaryFolder>();
        const ModRunResult result = packGame(edited, packed->path(), {});
        for (const std::string& w : result.warnings) err << "gloamfell-cli: warning: " << w << '\n';
        editedGame = packed->path();
    }
    const GameFolder game(original);
    const GameEdits edits = diffGameFolders(game, GameFolder(editedGame));
    // A title given by the caller wins; otherwise the output file's name serves, without its
    // folder or extension.
    if (info.title.empty()) info.title = baseName(output);
    const ModPackage package = buildModPackage(game, edits, info, version);
    const Bytes bytes = packageBytes(package, loadPalette(game));
    saveBytes(output, bytes, true, original);
    out << output << ": " << package.manifest.items.size() << (package.manifest.items.size() == 1 ? " item" : " items")
        << " changed, " << bytes.size() << " bytes\n";
}

void printModInfo(const std::string& package, std::ostream& out) {
    for (const std::string& line : modInfoLines(readModPackageFile(package))) out << line << '\n';
}

void applyModPackages(const std::string& game, const std::vector<std::string>& mods, const std::string& output,
                      ModPreference prefer, std::ostream& out, std::ostream& err) {
    requireGameFolder(game);
    std::vector<ModPackage> packages;
    // Packages keep the order of the command line, and all are read before the plan is made.
    for (const std::string& mod : mods) packages.push_back(readModPackageFile(mod));
    const GameFolder folder(game);
    const ModApplyPlan plan = planModApply(folder, packages, prefer);
    for (const std::string& note : plan.notes) err << "gloamfell-cli: note: " << note << '\n';
    // This return comes before the save, so output is not written when the plan has nothing to do.
    if (plan.nothingToDo) {
        out << game << " has every change of " << (mods.size() == 1 ? "the mod" : "the mods") << " already: nothing was written.\n";
        return;
    }
    // The plan's edits are laid over the opened game in a session, and the folder of that edited
    // session is what gets saved.
    const Session session = Session::open(folder, [](int32_t) { return std::string(); }).withEdits(plan.edits);
    saveGameFolder(session.game().folder, output);
    out << output << ": " << game << " with " << (mods.size() == 1 ? "the mod" : std::to_string(mods.size()) + " mods") << " applied\n";
}

}  // namespace gf::cli
