// Where the program keeps its settings file and finds its data files: beside itself, or in the user's folders.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/AppInfo.h"

namespace gf {

// The name of the settings file in the user's configuration folder, and of the program's own
// folder inside the user's configuration and data folders and the installed data folder.
inline constexpr const char* kConfigFileName = "gloamfell.ini";
inline constexpr const char* kAppFolderName = "gloamfell";

// True when the current user may create files in folder.
bool isFolderWritable(const std::string& folder);
// True when the current user may replace the file at path (for the superuser: when it has a
// write bit).
bool isFileWritable(const std::string& path);

// The inputs of the look-ups, normally read from the process environment; tests pass their own.
struct PathEnvironment {
    std::string home;        // $HOME
    std::string configHome;  // $XDG_CONFIG_HOME; empty or relative: <home>/.config
    std::string dataHome;    // $XDG_DATA_HOME; empty or relative: <home>/.local/share
    // From the folder of the installed executables to the installed data root ("../share" for
    // the usual bin and share of a prefix).
    std::string dataFromBin;
    std::function<bool(const std::string& folder)> folderWritable = isFolderWritable;
    std::string stateHome;   // $XDG_STATE_HOME; empty or relative: <home>/.local/state
};

// HOME, XDG_CONFIG_HOME and XDG_DATA_HOME of this process, and the installation layout this
// program was built for.
PathEnvironment pathEnvironmentFromProcess();

// The program is portable when its folder is writable and is not part of an installation (no
// installed data folder beside it): it then keeps everything in its own folder. Otherwise its
// settings go to the user's configuration folder and its data files are looked up in the user's
// data folder and then in the installed data folder. A file that already lies in the program's
// folder is used there in either case.
class AppPaths {
public:
    AppPaths(AppInfo app, PathEnvironment environment);

    const AppInfo& app() const { return app_; }

    // <program folder>/<dataFromBin>/gloamfell.
    std::string installedDataFolder() const;
    // Whether the installed data folder exists: the program runs from an installation.
    bool installed() const;
    // Writable and not installed.
    bool portable() const;

    // <configHome>/gloamfell and <dataHome>/gloamfell with the defaults of the XDG base
    // directories; empty when neither the variable nor HOME gives an absolute folder.
    std::string configFolder() const;
    std::string dataFolder() const;
    // <stateHome>/gloamfell: where the journal of unsaved edits is kept (never beside a portable
    // program: it is the user's state, not the program's); empty as the others.
    std::string stateFolder() const;

    // <program folder>/<executable name>.ini, whether or not it exists.
    std::string besideSettingsFile() const;
    // Whether the settings file beside the program exists and cannot be written, by the rights
    // of its folder or its own: then the settings go to the configuration folder.
    bool besideSettingsReadOnly() const;
    // <program folder>/<executable name>.ini when that file exists and can be written, or when it
    // does not exist and the program is portable; otherwise <config folder>/gloamfell.ini (the
    // program's folder all the same when there is no configuration folder, so a failed save is
    // reported as before).
    std::string settingsFilePath() const;
    // settingsFilePath(), after creating the configuration folder when the file goes there and
    // the folder is missing (new folders only for the user, as the XDG base directories want; a
    // failure is left to the save to report). The program's folder is never created.
    std::string prepareSettingsFile() const;

    // The folders a data file is looked for in, in order: the program's folder, the user's data
    // folder, the installed data folder (without the ones that are unknown).
    std::vector<std::string> dataSearchFolders() const;
    // The file name in the program's folder when the program is portable or the file is there;
    // otherwise in the first of the other search folders that holds it; with none, in the
    // program's folder (a reader then finds no file).
    std::string findDataFile(const std::string& name) const;
    // Where files the user asks for are written: the program's folder when portable, else the
    // user's data folder (created when missing; the program's folder when there is none).
    std::string writableDataFolder() const;

private:
    AppInfo app_;
    PathEnvironment environment_;
};

}  // namespace gf
