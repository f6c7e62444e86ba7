// Tests of saving a settings file the user may not write, of the rights a saved file keeps, and of
// settings files that are symbolic links.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/FileSystem.h"
#include "fixtures/FolderListing.h"
#include "fixtures/TempDir.h"
#include "settings/IniDocument.h"

namespace gf {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

TEST(IniSaveRightsTest, AReadOnlySettingsFileIsReportedAndLeftAsItWas) {
    TempDir dir;
    const std::string path = dir.file("gloamfell.ini");
    dir.writeText("gloamfell.ini", "[Settings]\r\nOpenPath=old\r\n");
    // Just the file loses its write bits. Its folder stays writable, so a replacement by renaming
    // a new file over it would succeed unless the file's own rights are looked at.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    IniDocument ini;
    std::vector<std::pair<std::string, std::string>> reports;
    ini.setSaveErrorReporter([&](const std::string& title, const std::string& text) { reports.emplace_back(title, text); });
    ini.load(path);
    // The edit saves at once and so brings about the single report checked next.
    ini.writeValue("Settings", "OpenPath", "new");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, "Could not save INI file.");
    EXPECT_EQ(reports[0].second, "clsINI.SaveFile: " + path + ": is read-only.");
    EXPECT_EQ(dir.readText("gloamfell.ini"), "[Settings]\r\nOpenPath=old\r\n");
    EXPECT_EQ(ini.readString("Settings", "OpenPath"), "new");  // the document keeps the edit
}

TEST(IniSaveRightsTest, ASavedSettingsFileKeepsItsPermissionBits) {
    TempDir dir;
    const std::string path = dir.file("gloamfell.ini");
    dir.writeText("gloamfell.ini", "[Settings]\r\nOpenPath=old\r\n");
    // Owner-only rights are narrower than what a newly created file usually gets, so a replacement
    // made with default rights would show.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    IniDocument ini;
    ini.load(path);
    ini.writeValue("Settings", "OpenPath", "new");
    EXPECT_EQ(dir.readText("gloamfell.ini"), "[Settings]\r\nOpenPath=new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits together with the set-id and
    // sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(IniSaveRightsTest, ASettingsFileThatIsALinkIsWrittenWhereItPointsAndStaysALink) {
    struct Case {
        const char* what;
        // The links from the settings file on, each to the next: absolute or relative to its folder.
        std::vector<std::pair<std::string, bool>> links;
        // False leaves the last link pointing at nothing, and the save has to create the file
        // there.
        bool targetExists;
    };
    const Case cases[] = {
        {"an absolute link", {{"kept/real.ini", true}}, true},
        {"a relative link", {{"kept/real.ini", false}}, true},
        {"a link to a link", {{"second.ini", false}, {"kept/real.ini", true}}, true},
        {"a link to a file not made yet", {{"kept/real.ini", false}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directory(toFsPath(dir.file("kept")));
        const std::string target = dir.file("kept/real.ini");
        if (c.targetExists) {
            dir.writeText("kept/real.ini", "[Settings]\r\nOpenPath=old\r\n");
            ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        }
        std::string from = dir.file("gloamfell.ini");
        // Each link is made at from, which then moves on to that link's target. For the link to a
        // link, gloamfell.ini points to second.ini, and second.ini to kept/real.ini.
        for (const auto& [to, absolute] : c.links) {
            // A relative target is stored as given and counts from the folder of the link, not
            // from the current folder.
            fs::create_symlink(toFsPath(absolute ? dir.file(to) : to), toFsPath(from));
            from = dir.file(to);
        }

        IniDocument ini;
        // No save in this test may fail, so a report becomes a test failure with its text.
        ini.setSaveErrorReporter([](const std::string&, const std::string& text) { ADD_FAILURE() << text; });
        ini.load(dir.file("gloamfell.ini"));
        // A link that points at nothing loads like an absent file, as an empty document.
        EXPECT_EQ(ini.readString("Settings", "OpenPath"), c.targetExists ? "old" : "");
        ini.writeValue("Settings", "OpenPath", "new");

        EXPECT_EQ(dir.readText("kept/real.ini"), "[Settings]\r\nOpenPath=new\r\n");
        // symlink_status looks at the link itself; a plain status would follow it and describe the
        // target.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(toFsPath(dir.file("gloamfell.ini")))));
        // The link's stored text must be unchanged too, so a relative link has not become an
        // absolute one.
        EXPECT_EQ(fs::read_symlink(toFsPath(dir.file("gloamfell.ini"))),
                  toFsPath(c.links[0].second ? dir.file(c.links[0].first) : c.links[0].first));
        // No temporary file may be left beside the target.
        EXPECT_EQ(test::namesIn(dir.file("kept")), std::set<std::string>{"real.ini"});
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        // Mode 0640 was set just for a target that existed; a newly made file has no earlier bits
        // to keep.
        if (c.targetExists) {
            EXPECT_EQ(st.st_mode & 07777, 0640u) << "the file keeps its permission bits";
        }
    }
}

}  // namespace
}  // namespace gf
