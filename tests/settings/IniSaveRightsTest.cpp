// Tests of saving a settings file the user may not write, and of the rights a saved file keeps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "fixtures/TempDir.h"
#include "settings/IniDocument.h"

namespace gf {
namespace {

using test::TempDir;

TEST(IniSaveRightsTest, AReadOnlySettingsFileIsReportedAndLeftAsItWas) {
    TempDir dir;
    const std::string path = dir.file("gloamfell.ini");
    dir.writeText("gloamfell.ini", "[Settings]\r\nOpenPath=old\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    IniDocument ini;
    std::vector<std::pair<std::string, std::string>> reports;
    ini.setSaveErrorReporter([&](const std::string& title, const std::string& text) { reports.emplace_back(title, text); });
    ini.load(path);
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
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    IniDocument ini;
    ini.load(path);
    ini.writeValue("Settings", "OpenPath", "new");
    EXPECT_EQ(dir.readText("gloamfell.ini"), "[Settings]\r\nOpenPath=new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace gf
