// Tests of where the program keeps its settings and finds its data files: portable or installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "fixtures/TempDir.h"
#include "base/FileSystem.h"
#include "settings/AppPaths.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace gf::test {
namespace {

namespace fs = std::filesystem;

// A scratch machine: an installation prefix with the program in prefix/bin, and a home folder.
// Whether the program's folder is writable is the test's choice, not the file system's (tests
// run as root, for whom every folder is writable).
class AppPathsTest : public ::testing::Test {
protected:
    // Only the program folder and the home folder are created. The share, .config and .local
    // folders are left out on purpose, since tests take their absence to mean "not installed" or
    // "nothing prepared yet".
    AppPathsTest() {
        fs::create_directories(toFsPath(bin()));
        fs::create_directories(toFsPath(home()));
    }

    std::string bin() const { return root_.file("prefix/bin"); }
    std::string home() const { return root_.file("home"); }
    std::string installedData() const { return root_.file("prefix/share/gloamfell"); }
    std::string userConfig() const { return root_.file("home/.config/gloamfell"); }
    std::string userData() const { return root_.file("home/.local/share/gloamfell"); }

    // The existence of this folder is all that makes the program count as installed; it may be
    // empty.
    void install() const { fs::create_directories(toFsPath(installedData())); }
    // Used for settings and data files alike, since the tests look only at whether and where the
    // file exists. The temporary stream closes at the end of the statement, so the file is
    // complete before any lookup.
    static void writeFile(const std::string& folder, const std::string& name) {
        fs::create_directories(toFsPath(folder));
        std::ofstream(toFsPath(joinPath(folder, name)), std::ios::binary) << "[Plane 0]\r\n";
    }

    // Builds a new AppPaths on each call, so call it after install and writeFile have set the
    // scene. The XDG values are not set here, which puts the user's folders under home.
    AppPaths paths(bool writable) const {
        AppInfo app;
        app.exeName = "gloamfell";
        app.folder = bin();
        PathEnvironment environment;
        environment.home = home();
        environment.dataFromBin = "../share";
        // Only the program folder gets the made-up answer; other folders are asked of the real
        // file system. The lambda captures the fixture, so the environment must not outlive the
        // test.
        environment.folderWritable = [this, writable](const std::string& folder) {
            return folder == bin() ? writable : isFolderWritable(folder);
        };
        return AppPaths(app, environment);
    }

    TempDir root_;
};

TEST_F(AppPathsTest, PortableOnlyWhenWritableAndNotInstalled) {
    struct Case {
        bool writable;
        bool installed;
        bool portable;
    };
    // Portable holds in one of the four combinations: the folder is writable and no installed data
    // folder exists. Being writable alone is not enough, as the second row shows.
    const Case cases[] = {
        {true, false, true},    // the build folder, an unpacked copy
        {true, true, false},    // installed into ~/.local, or into /usr and run by root
        {false, false, false},  // copied into /usr/bin by hand
        {false, true, false},   // installed into /usr
    };
    for (const Case& c : cases) {
        std::error_code ec;
        // Undoes the install of an earlier row. The error_code overload reports trouble through ec
        // instead of throwing, and a folder that is not there is no error.
        fs::remove_all(toFsPath(root_.file("prefix/share")), ec);
        if (c.installed) install();
        const AppPaths p = paths(c.writable);
        EXPECT_EQ(p.installed(), c.installed) << c.writable << c.installed;
        EXPECT_EQ(p.portable(), c.portable) << c.writable << c.installed;
    }
}

TEST_F(AppPathsTest, InstalledDataFolderIsBesideTheProgramsFolderInNormalForm) {
    // From prefix/bin, "../share" gives prefix/bin/../share/gloamfell, which must come out as
    // prefix/share/gloamfell. The folder is named even though install was not called.
    EXPECT_EQ(paths(false).installedDataFolder(), installedData());
}

TEST_F(AppPathsTest, SettingsFileBesideTheProgramOrInTheConfigurationFolder) {
    struct Case {
        const char* what;
        bool writable;
        bool installed;
        bool fileBeside;
        bool inConfigFolder;
    };
    // The file stays beside the program if that folder is writable and either nothing is installed
    // or the file is already there. So an installed, writable copy changes from the configuration
    // folder to its own folder once a file lies beside it, while in a read-only folder an existing
    // file makes no difference.
    const Case cases[] = {
        {"portable", true, false, false, false},
        {"portable, with a file", true, false, true, false},
        {"read-only folder", false, false, false, true},
        {"read-only folder that holds the file, which it cannot replace", false, false, true, true},
        {"installed, writable", true, true, false, true},
        {"installed, file beside", true, true, true, false},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        fs::remove_all(toFsPath(root_.file("prefix/share")), ec);
        fs::remove(toFsPath(joinPath(bin(), "gloamfell.ini")), ec);
        if (c.installed) install();
        if (c.fileBeside) writeFile(bin(), "gloamfell.ini");
        const std::string expected =
            c.inConfigFolder ? joinPath(userConfig(), "gloamfell.ini") : joinPath(bin(), "gloamfell.ini");
        EXPECT_EQ(paths(c.writable).settingsFilePath(), expected) << c.what;
    }
}

// Beside the program the file name comes from the executable's name, so a renamed copy, here
// extractor-copy, gets settings of its own.
TEST_F(AppPathsTest, SettingsFileKeepsTheExecutablesNameBesideIt) {
    AppInfo app;
    app.exeName = "extractor-copy";
    app.folder = bin();
    PathEnvironment environment;
    environment.home = home();
    environment.folderWritable = [](const std::string&) { return true; };
    EXPECT_EQ(AppPaths(app, environment).settingsFilePath(), joinPath(bin(), "extractor-copy.ini"));
}

TEST_F(AppPathsTest, UserFoldersFollowTheXdgVariables) {
    struct Case {
        const char* what;
        std::string home, configHome, dataHome, stateHome;
        std::string config, data, state;
    };
    // An absolute path, as the variables need one to be accepted. The folder is never created,
    // because these three queries only put paths together.
    const std::string elsewhere = root_.file("elsewhere");
    const std::string userState = home() + "/.local/state/gloamfell";
    // A variable that is set gives the parent folder, to which /gloamfell is added. A relative
    // value counts as unset and falls back to the default under home; a relative home counts as
    // unknown, so without variables all three results are empty strings.
    const Case cases[] = {
        {"defaults under HOME", home(), "", "", "", userConfig(), userData(), userState},
        {"absolute variables", home(), elsewhere + "/cfg", elsewhere + "/dat", elsewhere + "/st", elsewhere + "/cfg/gloamfell",
         elsewhere + "/dat/gloamfell", elsewhere + "/st/gloamfell"},
        {"relative variables are ignored", home(), "cfg", "dat", "st", userConfig(), userData(), userState},
        {"no HOME, variables set", "", elsewhere + "/cfg", elsewhere + "/dat", elsewhere + "/st", elsewhere + "/cfg/gloamfell",
         elsewhere + "/dat/gloamfell", elsewhere + "/st/gloamfell"},
        {"nothing known", "", "", "", "", "", "", ""},
        {"relative HOME", "home", "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        AppInfo app;
        app.folder = bin();
        PathEnvironment environment;
        environment.home = c.home;
        environment.configHome = c.configHome;
        environment.dataHome = c.dataHome;
        environment.stateHome = c.stateHome;
        const AppPaths p(app, environment);
        EXPECT_EQ(p.configFolder(), c.config) << c.what;
        EXPECT_EQ(p.dataFolder(), c.data) << c.what;
        EXPECT_EQ(p.stateFolder(), c.state) << c.what;
    }
}

// A read-only program folder would normally send the settings to the configuration folder. With no
// home and no XDG value there is none, so the path beside the program is the last resort even
// though it cannot be written.
TEST_F(AppPathsTest, WithoutAConfigurationFolderTheSettingsStayBesideTheProgram) {
    AppInfo app;
    app.exeName = "gloamfell";
    app.folder = bin();
    PathEnvironment environment;
    environment.folderWritable = [](const std::string&) { return false; };
    EXPECT_EQ(AppPaths(app, environment).settingsFilePath(), joinPath(bin(), "gloamfell.ini"));
}

TEST_F(AppPathsTest, PreparingTheSettingsFileCreatesItsFolderForTheUserOnly) {
    const AppPaths p = paths(false);
    // The mode check below proves something only if the call itself creates the folder, hence the
    // assertion that it is missing beforehand.
    ASSERT_FALSE(fs::exists(toFsPath(root_.file("home/.config"))));
    const fs::perms homeBefore = fs::status(toFsPath(home())).permissions();

    EXPECT_EQ(p.prepareSettingsFile(), joinPath(userConfig(), "gloamfell.ini"));
    for (const std::string& folder : {root_.file("home/.config"), userConfig()}) {
        ASSERT_TRUE(fs::is_directory(toFsPath(folder))) << folder;
        // The mask keeps the nine read, write and execute bits, so a set-group-ID bit inherited
        // from the parent does not matter. What remains must be 0700, for the new .config as well
        // as for the folder inside it.
        EXPECT_EQ(fs::status(toFsPath(folder)).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
    }
    // A folder that was already there keeps its mode; only the ones created on the way are
    // restricted.
    EXPECT_EQ(fs::status(toFsPath(home())).permissions(), homeBefore);
    EXPECT_FALSE(fs::exists(toFsPath(joinPath(userConfig(), "gloamfell.ini"))));  // only the folder

    // A second call finds the folder there.
    EXPECT_EQ(p.prepareSettingsFile(), joinPath(userConfig(), "gloamfell.ini"));
}

TEST_F(AppPathsTest, PreparingAPortableSettingsFileCreatesNothing) {
    EXPECT_EQ(paths(true).prepareSettingsFile(), joinPath(bin(), "gloamfell.ini"));
    EXPECT_FALSE(fs::exists(toFsPath(root_.file("home/.config"))));
}

// Only the configuration folder may be created on demand. When the settings fall back to the
// program's folder, the path is returned as it is, even if that folder does not exist.
TEST_F(AppPathsTest, PreparingNeverCreatesAMissingProgramFolder) {
    // No configuration folder either: the settings stay beside the program, whose save then fails.
    AppInfo app;
    app.exeName = "gloamfell";
    app.folder = root_.file("gone");
    PathEnvironment environment;
    EXPECT_EQ(AppPaths(app, environment).prepareSettingsFile(), joinPath(app.folder, "gloamfell.ini"));
    EXPECT_FALSE(fs::exists(toFsPath(app.folder)));
}

TEST_F(AppPathsTest, DataFileFromTheFirstFolderThatHoldsIt) {
    struct Case {
        const char* what;
        bool writable;
        bool installed;
        std::set<int> holders;  // 0 program folder, 1 user data folder, 2 installed data folder
        int expected;           // the folder whose file is named
    };
    // The search goes program folder, user data folder, installed data folder, and the first one
    // holding the file wins. If none does, the program folder's path is returned for the caller to
    // fail on. A portable copy stops after its own folder, so in the row with holder 1 the user's
    // file is passed over.
    const Case cases[] = {
        {"installed only", false, true, {2}, 2},
        {"the user's copy first", false, true, {1, 2}, 1},
        {"the program's folder first", false, true, {0, 1, 2}, 0},
        {"the program's folder before the user's", false, false, {0, 1}, 0},
        {"none: the program's folder", false, true, {}, 0},
        {"installed and writable, user's copy", true, true, {1, 2}, 1},
        {"portable: the program's folder, even without the file", true, false, {1}, 0},
        {"portable, file beside", true, false, {0, 1}, 0},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        fs::remove_all(toFsPath(root_.file("prefix/share")), ec);
        fs::remove_all(toFsPath(root_.file("home/.local")), ec);
        fs::remove(toFsPath(joinPath(bin(), "Episode2.gfm")), ec);
        if (c.installed) install();
        const std::string folders[] = {bin(), userData(), installedData()};
        // writeFile creates the folder it writes into, and for holder 2 that alone makes the
        // program count as installed. A row that lists 2 must therefore also set installed to
        // true.
        for (int holder : c.holders) writeFile(folders[holder], "Episode2.gfm");
        EXPECT_EQ(paths(c.writable).findDataFile("Episode2.gfm"), joinPath(folders[c.expected], "Episode2.gfm"))
            << c.what;
    }
}

// The list names folders whether or not they exist: nothing has been installed here. Without a
// home there is no user data folder, and the list leaves it out instead of holding an empty path.
TEST_F(AppPathsTest, SearchFoldersInOrder) {
    EXPECT_EQ(paths(false).dataSearchFolders(), (std::vector<std::string>{bin(), userData(), installedData()}));
    AppInfo app;
    app.folder = bin();
    PathEnvironment environment;
    environment.dataFromBin = "../share";
    EXPECT_EQ(AppPaths(app, environment).dataSearchFolders(), (std::vector<std::string>{bin(), installedData()}));
}

TEST_F(AppPathsTest, WritableDataFolderIsTheProgramsWhenPortableElseTheUsers) {
    EXPECT_EQ(paths(true).writableDataFolder(), bin());
    EXPECT_FALSE(fs::exists(toFsPath(userData())));

    // The same writable program folder stops being portable from here on, so the answer moves to
    // the user's data folder, which the call also creates. The check above shows that the portable
    // answer had not created it.
    install();
    EXPECT_EQ(paths(true).writableDataFolder(), userData());
    EXPECT_TRUE(fs::is_directory(toFsPath(userData())));
}

// A missing path and a plain file both count as not writable, since the question is whether files
// can be put into the folder.
TEST(FolderWritable, AnsweredByTheFileSystem) {
    TempDir dir;
    dir.writeText("file", "x");
    EXPECT_TRUE(isFolderWritable(dir.path()));
    EXPECT_FALSE(isFolderWritable(dir.file("missing")));
    EXPECT_FALSE(isFolderWritable(dir.file("file")));
#ifndef _WIN32
    fs::create_directory(toFsPath(dir.file("read-only")));
    fs::permissions(toFsPath(dir.file("read-only")), fs::perms::owner_read | fs::perms::owner_exec);
    // Root passes the permission check whatever the mode says. GTEST_SKIP leaves the test at once,
    // so it stands after the checks that hold for every user.
    if (geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
    EXPECT_FALSE(isFolderWritable(dir.file("read-only")));
#endif
}

TEST(PathEnvironmentFromProcess, ReadsHomeAndTheXdgVariables) {
    // The environment of the test run is the expected value; the installation layout is the
    // build's, only its shape is checked.
    const PathEnvironment environment = pathEnvironmentFromProcess();
    // An unset variable and an empty one both read as an empty string, the form in which
    // PathEnvironment expresses "not set".
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value == nullptr ? "" : value);
    };
    EXPECT_EQ(environment.home, variable("HOME"));
    EXPECT_EQ(environment.configHome, variable("XDG_CONFIG_HOME"));
    EXPECT_EQ(environment.dataHome, variable("XDG_DATA_HOME"));
    EXPECT_FALSE(environment.dataFromBin.empty());
    // The path is applied from the program's folder, so it has to be relative for the installed
    // data to be found wherever the prefix lies.
    EXPECT_FALSE(toFsPath(environment.dataFromBin).is_absolute());
    EXPECT_TRUE(static_cast<bool>(environment.folderWritable));
}

}  // namespace
}  // namespace gf::test
