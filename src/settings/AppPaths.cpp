// Choosing between the program's folder and the user's folders for settings and data files.
#include "settings/AppPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "base/FileSystem.h"

#ifndef GLOAMFELL_DATA_FROM_BIN
#define GLOAMFELL_DATA_FROM_BIN "../share"
#endif

namespace gf {

namespace fs = std::filesystem;

namespace {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

bool isAbsoluteFolder(const std::string& path) { return !path.empty() && toFsPath(path).is_absolute(); }

// An XDG base folder: the variable when it holds an absolute path (a relative one is ignored, as
// the base-directory convention asks), else the default under HOME, else nothing.
std::string baseFolder(const std::string& variable, const std::string& home, const char* underHome) {
    if (isAbsoluteFolder(variable)) return variable;
    if (isAbsoluteFolder(home)) return joinPath(home, underHome);
    return {};
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(toFsPath(path), ec);
}

// Creates folder and any missing parents, each new one readable only by the user.
void createPrivateFolder(const std::string& folder) {
    std::error_code ec;
    fs::path partial;
    for (const fs::path& part : toFsPath(folder)) {
        partial /= part;
        if (fs::exists(partial, ec)) continue;
        if (!fs::create_directory(partial, ec) || ec) return;
        fs::permissions(partial, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
}

}  // namespace

bool isFolderWritable(const std::string& folder) {
    if (!isDirectory(folder)) return false;
#ifdef _WIN32
    return _waccess(toFsPath(folder).c_str(), 2) == 0;
#else
    // Creating a file needs both write and search permission on the folder.
    return access(toFsPath(folder).c_str(), W_OK | X_OK) == 0;
#endif
}

bool isFileWritable(const std::string& path) {
#ifdef _WIN32
    return _waccess(toFsPath(path).c_str(), 2) == 0;
#else
    // The superuser may write any file, but a file with no write bit is read-only all the same:
    // replacing it is refused.
    struct stat st {};
    if (::stat(toFsPath(path).c_str(), &st) != 0) return false;
    if (::geteuid() == 0) return (st.st_mode & 0222) != 0;
    return access(toFsPath(path).c_str(), W_OK) == 0;
#endif
}

PathEnvironment pathEnvironmentFromProcess() {
    PathEnvironment environment;
    environment.home = environmentValue("HOME");
    environment.configHome = environmentValue("XDG_CONFIG_HOME");
    environment.dataHome = environmentValue("XDG_DATA_HOME");
    environment.dataFromBin = GLOAMFELL_DATA_FROM_BIN;
    environment.stateHome = environmentValue("XDG_STATE_HOME");
    return environment;
}

AppPaths::AppPaths(AppInfo app, PathEnvironment environment)
    : app_(std::move(app)), environment_(std::move(environment)) {
    if (!environment_.folderWritable) environment_.folderWritable = isFolderWritable;
}

std::string AppPaths::installedDataFolder() const {
    // Normal form, so that an error names /usr/share/gloamfell rather than /usr/bin/../share/gloamfell.
    const fs::path folder = toFsPath(app_.folder) / toFsPath(environment_.dataFromBin) / kAppFolderName;
    return folder.lexically_normal().u8string();
}

bool AppPaths::installed() const { return isDirectory(installedDataFolder()); }

bool AppPaths::portable() const { return environment_.folderWritable(app_.folder) && !installed(); }

std::string AppPaths::configFolder() const {
    const std::string base = baseFolder(environment_.configHome, environment_.home, ".config");
    return base.empty() ? base : joinPath(base, kAppFolderName);
}

std::string AppPaths::dataFolder() const {
    const std::string base = baseFolder(environment_.dataHome, environment_.home, ".local/share");
    return base.empty() ? base : joinPath(base, kAppFolderName);
}

std::string AppPaths::stateFolder() const {
    const std::string base = baseFolder(environment_.stateHome, environment_.home, ".local/state");
    return base.empty() ? base : joinPath(base, kAppFolderName);
}

std::string AppPaths::besideSettingsFile() const { return joinPath(app_.folder, app_.exeName + ".ini"); }

bool AppPaths::besideSettingsReadOnly() const {
    const std::string beside = besideSettingsFile();
    if (!fileExists(beside)) return false;
    // The file is replaced through a new file in its folder, so the folder must take one.
    return !environment_.folderWritable(app_.folder) || !isFileWritable(beside);
}

std::string AppPaths::settingsFilePath() const {
    const std::string beside = besideSettingsFile();
    const bool there = fileExists(beside);
    if (there ? !besideSettingsReadOnly() : portable()) return beside;
    const std::string folder = configFolder();
    return folder.empty() ? beside : joinPath(folder, kConfigFileName);
}

std::string AppPaths::prepareSettingsFile() const {
    const std::string path = settingsFilePath();
    // Only the configuration folder is made; a missing program folder stays missing.
    const std::string folder = configFolder();
    if (!folder.empty() && path == joinPath(folder, kConfigFileName) && !isDirectory(folder))
        createPrivateFolder(folder);
    return path;
}

std::vector<std::string> AppPaths::dataSearchFolders() const {
    std::vector<std::string> folders{app_.folder};
    if (const std::string user = dataFolder(); !user.empty()) folders.push_back(user);
    folders.push_back(installedDataFolder());
    return folders;
}

std::string AppPaths::findDataFile(const std::string& name) const {
    if (portable()) return joinPath(app_.folder, name);
    for (const std::string& folder : dataSearchFolders()) {
        const std::string path = joinPath(folder, name);
        if (fileExists(path)) return path;
    }
    return joinPath(app_.folder, name);
}

std::string AppPaths::writableDataFolder() const {
    if (portable()) return app_.folder;
    const std::string folder = dataFolder();
    if (folder.empty()) return app_.folder;
    if (!isDirectory(folder)) createPrivateFolder(folder);
    return folder;
}

}  // namespace gf
