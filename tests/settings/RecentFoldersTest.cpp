// Tests of the recent game folders: their order, their limit and how the settings file keeps them.
#include "settings/RecentFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/FileSystem.h"
#include "fixtures/TempDir.h"

namespace gf {
namespace {

using test::TempDir;
using Folders = std::vector<std::string>;

// One folder list runs through three stages here, so each expected order follows from the one
// before it.
TEST(RecentFoldersTest, NewestFirstNoneTwiceAtMostFive) {
    RecentFolders recent;
    for (const char* f : {"/a", "/b", "/c"}) recent.add(f);
    EXPECT_EQ(recent.folders(), (Folders{"/c", "/b", "/a"}));
    recent.add("/a");  // opened again: to the front, not twice
    EXPECT_EQ(recent.folders(), (Folders{"/a", "/c", "/b"}));
    // Adding /d and /e fills the list to five: /e, /d, /a, /c, /b. Adding /f then pushes out /b,
    // the folder opened longest ago.
    for (const char* f : {"/d", "/e", "/f"}) recent.add(f);
    EXPECT_EQ(recent.folders(), (Folders{"/f", "/e", "/d", "/a", "/c"}));
}

TEST(RecentFoldersTest, TheSettingsFileKeepsOpenPathAsTheNewestAndTheOthersBesideIt) {
    TempDir dir;
    IniDocument settings;
    settings.load(dir.file("gloamfell.ini"));
    RecentFolders recent(settings);
    EXPECT_TRUE(recent.folders().empty());

    // One folder: the file holds OpenPath alone, as it always did.
    recent.add("/games/gf");
    recent.store(settings);
    EXPECT_EQ(dir.readText("gloamfell.ini"), "[Settings]\r\nOpenPath=/games/gf\r\n");

    recent.add("/games/copy");
    // The list is now /mnt/cd, /games/copy, /games/gf: the front goes to OpenPath, the rest to
    // Recent1 and Recent2 in order.
    recent.add("/mnt/cd");
    recent.store(settings);
    EXPECT_EQ(dir.readText("gloamfell.ini"),
              "[Settings]\r\nOpenPath=/mnt/cd\r\nRecent1=/games/copy\r\nRecent2=/games/gf\r\n");

    IniDocument again;
    again.load(dir.file("gloamfell.ini"));
    EXPECT_EQ(RecentFolders(again).folders(), (Folders{"/mnt/cd", "/games/copy", "/games/gf"}));
}

TEST(RecentFoldersTest, HandEditedListsArePassedOverWhereEmptyOrRepeatedAndTidiedWhenStored) {
    TempDir dir;
    dir.writeText("gloamfell.ini",
                  "[Settings]\r\nOpenPath=/a\r\nRecent1=\r\nRecent2=/a\r\nRecent3=/b\r\nRecent4=/c\r\nRecent9=/x\r\n");
    IniDocument settings;
    settings.load(dir.file("gloamfell.ini"));
    RecentFolders recent(settings);
    // Recent1 is empty and Recent2 repeats OpenPath, yet reading goes on past both to Recent3 and
    // Recent4. Recent9 lies outside the keys read, so /x is missing although the list has room.
    EXPECT_EQ(recent.folders(), (Folders{"/a", "/b", "/c"}));
    recent.add("/b");
    // The list is /b, /a, /c, which needs just Recent1 and Recent2. The left-over Recent3 and
    // Recent4 are emptied, not removed, and Recent9 stays as it was.
    recent.store(settings);
    EXPECT_EQ(dir.readText("gloamfell.ini"),
              "[Settings]\r\nOpenPath=/b\r\nRecent1=/a\r\nRecent2=/c\r\nRecent3=\r\nRecent4=\r\nRecent9=/x\r\n");
}

TEST(RecentFoldersTest, StoringIsOneSave) {
    TempDir dir;
    IniDocument settings;
    std::vector<std::string> reports;
    settings.setSaveErrorReporter([&](const std::string&, const std::string& text) { reports.push_back(text); });
    // The folder "missing" does not exist, so a save fails and is reported. Five folders mean five
    // values, and one report shows they went out in a single save.
    settings.load(joinPath(dir.file("missing"), "gloamfell.ini"));
    RecentFolders recent;
    for (const char* f : {"/a", "/b", "/c", "/d", "/e"}) recent.add(f);
    recent.store(settings);
    EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
}  // namespace gf
