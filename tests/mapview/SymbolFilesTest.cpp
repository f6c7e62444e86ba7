// Tests of finding an episode's symbol file among the program's data folders, and of its errors.
#include "mapview/SymbolFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"
#include "base/FileSystem.h"

namespace gf::test {
namespace {

namespace fs = std::filesystem;

// Checks which path findSymbolFile picks for an episode and what loadSymbolFile makes of it.
// installedPaths describes an installation inside a temporary folder, the tests put symbol files
// in its data folders, and the path found is then compared or loaded. The user's own data folder
// wins over the shared one, and with no file in either the path falls back to the program's
// folder.
const std::string kFrame = "FFFFFFFF00000FF00000FF00000FF00000FF00000FFFFFFFF";

// An installed program in prefix/bin, run by a user who may not write there.
AppPaths installedPaths(const TempDir& root) {
    fs::create_directories(toFsPath(root.file("prefix/bin")));
    fs::create_directories(toFsPath(root.file("prefix/share/gloamfell")));
    AppInfo app;
    app.folder = root.file("prefix/bin");
    PathEnvironment environment;
    environment.home = root.file("home");
    // Relative to the program's folder, so prefix/bin leads to prefix/share.
    environment.dataFromBin = "../share";
    // Answers for every folder without asking the disk, so the result does not depend on who runs
    // the test.
    environment.folderWritable = [](const std::string&) { return false; };
    return AppPaths(app, environment);
}

TEST(SymbolFiles, EachEpisodeFromTheFirstFolderThatHoldsItsFile) {
    TempDir root;
    const AppPaths paths = installedPaths(root);
    fs::create_directories(toFsPath(root.file("home/.local/share/gloamfell")));
    // Empty files are enough, since only their presence decides. Episode 2 lies in both folders to
    // show which one wins.
    root.writeText("prefix/share/gloamfell/Episode1.gfm", "");
    root.writeText("prefix/share/gloamfell/Episode2.gfm", "");
    root.writeText("home/.local/share/gloamfell/Episode2.gfm", "");

    EXPECT_EQ(findSymbolFile(paths, 1), root.file("prefix/share/gloamfell/Episode1.gfm"));
    EXPECT_EQ(findSymbolFile(paths, 2), root.file("home/.local/share/gloamfell/Episode2.gfm"));
    EXPECT_EQ(findSymbolFile(paths, 3), root.file("prefix/bin/Episode3.gfm"));  // none: defaults
}

TEST(SymbolFiles, LoadReadsTheFileFound) {
    TempDir root;
    const AppPaths paths = installedPaths(root);
    root.writeText("prefix/share/gloamfell/Episode1.gfm", "[Plane 0]\r\n1=W," + kFrame + ",Stone wall\r\n");

    SymbolSet symbols;
    loadSymbolFile(symbols, findSymbolFile(paths, 1));
    EXPECT_EQ(symbols.symbol(0, 1).name, "Stone wall");
    EXPECT_TRUE(symbols.symbol(0, 1).defined);
    EXPECT_EQ(symbols.symbol(0, 2).name, "Unknown");

    // No file anywhere: the defaults, no error.
    loadSymbolFile(symbols, findSymbolFile(paths, 3));
    // Code 1 was "Stone wall" a moment ago: loading a missing file resets the set rather than
    // leaving it alone.
    EXPECT_EQ(symbols.symbol(0, 1).name, "Unknown");
    EXPECT_EQ(symbols.symbol(0, 0).name, "Nothing");
}

TEST(SymbolFiles, AnErrorNamesTheFileByItsWholePath) {
    TempDir root;
    struct Case {
        const char* content;
        int number;
        std::string start;
    };
    const std::string path = root.file("Episode2.gfm");
    // "W,0" has two fields, hence error 9; the second value has all three but only five pattern
    // digits, hence 13.
    const Case cases[] = {
        {"[Plane 1]\r\n7=W,0\r\n", 9, path + ", [Plane 1] code 7: "},
        {"[Plane 0]\r\n3=W,12345,Short\r\n", 13, path + ", [Plane 0] code 3: "},
    };
    for (const Case& c : cases) {
        root.writeText("Episode2.gfm", c.content);
        SymbolSet symbols;
        const auto error = raisedBy([&] { loadSymbolFile(symbols, path); });
        ASSERT_TRUE(error.has_value()) << c.content;
        EXPECT_EQ(errorNumber(*error), c.number) << c.content;
        EXPECT_EQ(error->description().rfind(c.start, 0), 0u) << error->description();
    }
}

// A path relative to the working folder, as a --symbols folder typed by hand gives it, is named
// in the error from the root: the message says which file of that name it is.
TEST(SymbolFiles, AnErrorNamesARelativePathWhole) {
    TempDir root;
    root.writeText("sub/Episode2.gfm", "[Plane 1]\r\n7=W,0\r\n");
    const fs::path before = fs::current_path();
    fs::current_path(toFsPath(root.file("sub")));
    SymbolSet symbols;
    const auto plain = raisedBy([&] { loadSymbolFile(symbols, "Episode2.gfm"); });
    const auto upAndDown = raisedBy([&] { loadSymbolFile(symbols, "../sub/./Episode2.gfm"); });
    fs::current_path(before);
    for (const auto& error : {plain, upAndDown}) {
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->description().rfind(root.file("sub/Episode2.gfm") + ", [Plane 1] code 7: ", 0), 0u)
            << error->description();
    }
}

}  // namespace
}  // namespace gf::test
