// Tests of loading the settings document: beside the program, or in the configuration folder when
// the file beside the program cannot be written; and of saves made once for values written together.
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/FileSystem.h"
#include "fixtures/TempDir.h"

namespace gf {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// Tests compare the program's file with this text again after a run, to show that it was not
// touched.
const std::string kRemembered = "[Settings]\r\nOpenPath=/games/gf\r\n";

// A program in a folder of its own and a home; whether the program's folder is writable is the
// test's choice (tests run as root, for whom every folder is writable).
class SettingsFileTest : public ::testing::Test {
protected:
    // The environment is filled in by hand, so the real home and program folder play no part. With
    // withHome false the home stays unset, which leaves no place for a configuration folder.
    AppPaths paths(bool folderWritable, bool withHome = true) const {
        AppInfo app;
        app.exeName = "gloamfell";
        app.folder = program.path();
        PathEnvironment environment;
        if (withHome) environment.home = home.path();
        environment.dataFromBin = "share";
        const std::string folder = program.path();
        // The captures are copies because the function is called after paths() has returned. Just
        // the program's folder gets the chosen answer; other folders are really checked.
        environment.folderWritable = [folder, folderWritable](const std::string& f) {
            return f == folder ? folderWritable : isFolderWritable(f);
        };
        return AppPaths(app, environment);
    }
    std::string configFile() const { return joinPath(home.path(), ".config/gloamfell/gloamfell.ini"); }

    TempDir program;
    TempDir home;
};

TEST_F(SettingsFileTest, AWritableFileBesideTheProgramIsUsedWithNothingToSay) {
    program.writeText("gloamfell.ini", kRemembered);
    IniDocument settings;
    // The returned text is the message for the user; empty means the settings are where they are
    // expected.
    EXPECT_EQ(loadSettings(settings, paths(true)), "");
    EXPECT_EQ(settings.fileName(), program.file("gloamfell.ini"));
    EXPECT_EQ(settings.readString("Settings", "OpenPath"), "/games/gf");
}

TEST_F(SettingsFileTest, AFileBesideTheProgramThatCannotBeWrittenIsTakenOverIntoTheConfigurationFolder) {
    struct Case {
        const char* what;
        bool folderWritable;
        mode_t fileMode;
    };
    // Either condition alone is enough: a locked folder around a writable file, or a locked file
    // in a writable folder.
    const Case cases[] = {
        {"a read-only program folder", false, 0644},
        {"a read-only file in a writable folder", true, 0444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Without this the second case would find the first case's file with /games/other and read
        // that instead of taking over the program's file. The error code keeps a missing folder
        // from throwing.
        fs::remove_all(toFsPath(joinPath(home.path(), ".config")), ec);
        program.writeText("gloamfell.ini", kRemembered);
        ASSERT_EQ(::chmod(program.file("gloamfell.ini").c_str(), c.fileMode), 0);
        const AppPaths p = paths(c.folderWritable);
        EXPECT_TRUE(p.besideSettingsReadOnly());

        IniDocument settings;
        // No save may fail in this test, so a report counts as a failure and shows its text.
        settings.setSaveErrorReporter([](const std::string&, const std::string& text) { ADD_FAILURE() << text; });
        EXPECT_EQ(loadSettings(settings, p), program.file("gloamfell.ini") +
                                                 " cannot be written: the settings are kept in " + configFile() + ".");
        EXPECT_EQ(settings.fileName(), configFile());
        EXPECT_EQ(settings.readString("Settings", "OpenPath"), "/games/gf");
        // The edit has to land in the configuration folder, while the file beside the program
        // keeps its old bytes.
        settings.writeValue("Settings", "OpenPath", "/games/other");
        EXPECT_EQ(home.readText(".config/gloamfell/gloamfell.ini"), "[Settings]\r\nOpenPath=/games/other\r\n");
        EXPECT_EQ(program.readText("gloamfell.ini"), kRemembered);

        // From then on the configuration folder's file is the one read.
        IniDocument again;
        // A new document with the same paths sees both files: /games/gf beside the program,
        // /games/other in the configuration folder.
        loadSettings(again, p);
        EXPECT_EQ(again.readString("Settings", "OpenPath"), "/games/other");
        // Gives write permission back, since mode 0444 could stop writeText in the next round for
        // a user other than root.
        ASSERT_EQ(::chmod(program.file("gloamfell.ini").c_str(), 0644), 0);
    }
}

TEST_F(SettingsFileTest, WithoutAConfigurationFolderTheFileBesideTheProgramStays) {
    program.writeText("gloamfell.ini", kRemembered);
    ASSERT_EQ(::chmod(program.file("gloamfell.ini").c_str(), 0444), 0);
    IniDocument settings;
    // The file is read-only and there is no home to move to, so the document stays on it and no
    // message is given.
    EXPECT_EQ(loadSettings(settings, paths(true, false)), "");
    EXPECT_EQ(settings.fileName(), program.file("gloamfell.ini"));
    EXPECT_EQ(settings.readString("Settings", "OpenPath"), "/games/gf");
}

TEST(IniSaveBatchTest, ValuesWrittenTogetherAreSavedAndTheirFailureReportedOnce) {
    TempDir dir;
    std::vector<std::string> reports;
    IniDocument ini;
    ini.setSaveErrorReporter([&](const std::string&, const std::string& text) { reports.push_back(text); });

    ini.load(dir.file("ok.ini"));
    {
        // The batch lasts until the closing brace; its destructor makes the save the two writes
        // have put off.
        const IniDocument::SaveBatch batch(ini);
        ini.writeValue("Window", "Left", "10");
        ini.writeValue("Window", "Top", "20");
        EXPECT_FALSE(fileExists(dir.file("ok.ini"))) << "saved before the batch ended";
        {
            // Batches nest: the end of the inner one leaves its edit to the outer one, so Width
            // reaches the file together with Left and Top.
            const IniDocument::SaveBatch inner(ini);
            ini.writeValue("Window", "Width", "300");
        }
        EXPECT_FALSE(fileExists(dir.file("ok.ini"))) << "saved when an inner batch ended";
    }
    EXPECT_EQ(dir.readText("ok.ini"), "[Window]\r\nLeft=10\r\nTop=20\r\nWidth=300\r\n");

    // The same document now points into a folder that does not exist. The reporter set above
    // survives the load, and five writes in one batch give one failed save.
    ini.load(joinPath(dir.file("missing"), "doc.ini"));
    {
        const IniDocument::SaveBatch batch(ini);
        for (const char* key : {"Left", "Top", "Width", "Height", "Maximized"}) ini.writeValue("Window", key, "1");
    }
    EXPECT_EQ(reports.size(), 1u);
    { const IniDocument::SaveBatch nothingWritten(ini); }
    // The document still names the file that cannot be saved, so a save by the empty batch would
    // have raised the count to 2.
    EXPECT_EQ(reports.size(), 1u) << "a batch without edits saves nothing";
}

}  // namespace
}  // namespace gf
