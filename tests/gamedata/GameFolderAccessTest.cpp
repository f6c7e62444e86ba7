// Tests of finding game files: one listing of a folder per open, and the errors of a folder or
// file that exists but may not be read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "fixtures/GameFixture.h"
#include "fixtures/OrdinaryUser.h"
#include "fixtures/RaisedError.h"
#include "base/FileSource.h"
#include "gamedata/Episode.h"
#include "gamedata/Game.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/PaletteFiles.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using test::fixtureFolder;
using test::GameFolderOptions;
using test::raisedAsOrdinaryUser;
using test::TempDir;
using test::writeGameFolder;

// The program asks for upper-case names, so with these options the exact name is missing and the
// search has to fall back on listing the folder.
GameFolderOptions lowerCase() {
    GameFolderOptions options;
    options.lowerCaseNames = true;
    return options;
}

TEST(GameFolderListingTest, ALowerCaseFolderIsListedOncePerOpenHoweverManyFilesAreRead) {
    TempDir dir;
    writeGameFolder(dir, lowerCase());
    // Unrelated files make the listing long; the number of listings must not grow with them.
    for (int i = 0; i < 200; ++i) dir.write("other" + std::to_string(i) + ".txt", {1});
    const Game game = openGame(fixtureFolder(dir));
    const GameFolder& folder = game.folder;

    const Episode episode = loadEpisode(folder, 1);
    for (const int group : {1, 5, 7})
        for (size_t image = 0; image < episode.groups[static_cast<size_t>(group)].images.size(); ++image)
            readEpisodeImage(folder, episode, group, static_cast<int32_t>(image));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(requireGameFile(folder, kImageFileTemplate, 1), dir.file("img.1"));
    // Opening the game, loading the episode, reading its images and the 50 lookups above all share
    // this one listing.
    EXPECT_EQ(folder.fileNames().listingCount(), 1);

    // A file renamed behind the program's back is found again with one more listing.
    fs::rename(toFsPath(dir.file("img.1")), toFsPath(dir.file("Img.1")));
    // The remembered name no longer exists, so the first call lists the folder again; the second
    // call already finds the new name, hence 2 listings and not 3.
    EXPECT_EQ(requireGameFile(folder, kImageFileTemplate, 1), dir.file("Img.1"));
    EXPECT_EQ(requireGameFile(folder, kImageFileTemplate, 1), dir.file("Img.1"));
    EXPECT_EQ(folder.fileNames().listingCount(), 2);

    // A copy of the folder shares the listing kept so far.
    const GameFolder copy = folder;
    EXPECT_EQ(gamePath(copy, kImageFileTemplate, 1), dir.file("Img.1"));
    EXPECT_EQ(copy.fileNames().listingCount(), 2);

    // Another folder is listed afresh.
    TempDir second;
    writeGameFolder(second, lowerCase());
    const GameFolder other = fixtureFolder(second);
    EXPECT_EQ(requireGameFile(other, kPaletteFile), second.file("game.pal"));
    // The count starts anew for each folder opened, so the listings of the first folder do not
    // show here.
    EXPECT_EQ(other.fileNames().listingCount(), 1);
}

TEST(GameFolderListingTest, AnUpperCaseFolderIsNeverListed) {
    TempDir dir;
    writeGameFolder(dir);
    // Names that merely begin like the archive's in lower case. They are never considered, because
    // IMG.1 is found directly under its exact name.
    for (int i = 0; i < 20; ++i) dir.write("img.1." + std::to_string(i), {1});
    const Game game = openGame(fixtureFolder(dir));
    readEpisodeImage(game.folder, loadEpisode(game.folder, 1), 1, 0);
    EXPECT_EQ(game.folder.fileNames().listingCount(), 0);
}

TEST(GameFolderListingTest, AMissingFileIsLookedForAgainEachTime) {
    TempDir dir;
    writeGameFolder(dir, lowerCase());
    const GameFolder folder = fixtureFolder(dir);
    EXPECT_FALSE(episodeAvailable(folder, 2));
    // Kept as a starting point because the test does not fix how many listings a failed lookup
    // costs, only that a later one looks again.
    const int before = folder.fileNames().listingCount();
    dir.write("img.2", {0});
    dir.write("map.2", {0});
    // A remembered "not found" would still answer false here, although both files now exist.
    EXPECT_TRUE(episodeAvailable(folder, 2));
    EXPECT_GT(folder.fileNames().listingCount(), before);
}

// Restores the rights of a path changed by a test, so that the folder can be removed.
class ModeGuard {
public:
    // Sets the mode at once; a failing chmod is reported as a test failure, since the checks that
    // follow would otherwise run with the old rights.
    ModeGuard(std::string path, mode_t mode) : path_(std::move(path)) { EXPECT_EQ(::chmod(path_.c_str(), mode), 0); }
    ~ModeGuard() { ::chmod(path_.c_str(), 0755); }
    // Not copyable: the destructor of a copy would give the rights back while the test still needs
    // them changed.
    ModeGuard(const ModeGuard&) = delete;
    ModeGuard& operator=(const ModeGuard&) = delete;

private:
    std::string path_;
};

TEST(GameFolderAccessTest, WhatExistsButMayNotBeReadIsError75WithTheSystemsReason) {
    struct Case {
        const char* what;
        bool lowerCaseNames;
        const char* changed;  // relative to the folder; empty: the folder itself
        mode_t mode;
        std::string expected;  // the description after the folder's path
    };
    // Mode 0311 lets the owner enter the folder but not list it. The exact name IMG.1 is missing
    // there, so the fallback needs the listing and fails on it. Mode 0000 on the folder already
    // stops the look at IMG.1.
    const Case cases[] = {
        {"a folder that may not be entered", false, "", 0000, "/IMG.1: Permission denied."},
        {"a lower-case folder that may not be listed", true, "", 0311, ": cannot be listed (Permission denied)."},
        {"a file that may not be read", false, "IMG.1", 0000, "/IMG.1: cannot be opened for reading (Permission denied)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        GameFolderOptions options;
        options.lowerCaseNames = c.lowerCaseNames;
        writeGameFolder(dir, options);
        // An empty name stands for the folder itself, so its plain path is used without joining
        // anything to it.
        const std::string changed = std::string(c.changed).empty() ? dir.path() : dir.file(c.changed);
        // Declared after dir, so it is destroyed first and the folder has its rights back before
        // TempDir removes it.
        const ModeGuard guard(changed, c.mode);
        // Run as an ordinary user because root is not held back by mode bits, and no error would
        // be raised.
        const auto error = raisedAsOrdinaryUser([&] { loadImageDirectory(fixtureFolder(dir), 1); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(errorNumber(*error), 75);
        EXPECT_EQ(error->description(), dir.path() + c.expected);
    }
}

TEST(GameFolderAccessTest, OnlyAMissingFileIsError53) {
    TempDir dir;
    GameFolderOptions options;
    options.images = {false, false, false};
    writeGameFolder(dir, options);
    // A file of the right name one level down must not be found: the search covers the game folder
    // only.
    dir.write("sub/IMG.1", {1});
    const auto error = raisedAsOrdinaryUser([&] { loadImageDirectory(fixtureFolder(dir), 1); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(errorNumber(*error), 53);
    EXPECT_EQ(error->description(), dir.file("IMG.1") + " not found.");
    // Opening a path whose folder is missing as well also counts as a missing file.
    const auto inFile = test::raisedBy([&] { FileSource file(dir.file("missing/IMG.1")); });
    ASSERT_TRUE(inFile.has_value());
    EXPECT_EQ(errorNumber(*inFile), 53);
}

}  // namespace
}  // namespace gf
