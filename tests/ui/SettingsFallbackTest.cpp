// Tests of the window with a settings file beside the program that cannot be written: the
// settings move to the user's configuration folder, and a failed save is reported once a save.
#include <sys/stat.h>

#include <QStatusBar>

#include "WindowFixture.h"

namespace gf::test {
namespace {

class SettingsFallbackTest : public WindowTest {
protected:
    // The fault as users met it: a program folder holding a settings file they may not write
    // (for the superuser, who writes anywhere, a file without write bits).
    void makeSettingsReadOnly() {
        const std::string folder = programDir.path();
        environment.folderWritable = [folder](const std::string& f) { return f != folder && isFolderWritable(f); };
        ASSERT_EQ(::chmod(programDir.file(settingsName()).c_str(), 0444), 0);
    }
    ~SettingsFallbackTest() override { ::chmod(programDir.file(settingsName()).c_str(), 0644); }

    std::string configFile() const { return joinPath(homeDir.path(), ".config/gloamfell/gloamfell.ini"); }

    // Resizes the shown window, so that closing it writes its five geometry values.
    void changeSize() {
        window->resize(window->defaultSize() + QSize(40, 30));
        QApplication::processEvents();
        ASSERT_TRUE(window->sizeChangedByUser());
    }
};

TEST_F(SettingsFallbackTest, AReadOnlySettingsFileBesideTheProgramGivesWayToTheConfigurationFolder) {
    writeGameFolder(gameDir);
    rememberFolder(gameDir.path());
    makeSettingsReadOnly();
    MainWindow& w = start();
    showWindow();

    EXPECT_TRUE(fake.messages.empty()) << fake.messageTexts().front();
    EXPECT_EQ(w.gameFolder(), gameDir.path()) << "the remembered folder is taken over";
    EXPECT_TRUE(w.viewMenu()->menuAction()->isEnabled());
    EXPECT_EQ(w.statusBar()->currentMessage().toStdString(),
              programDir.file(settingsName()) + " cannot be written: the settings are kept in " + configFile() + ".");
    changeSize();
    window.reset();
    EXPECT_TRUE(fake.messages.empty()) << fake.messageTexts().front();

    const std::string saved = homeDir.readText(".config/gloamfell/gloamfell.ini");
    EXPECT_EQ(saved.rfind(settingsText(gameDir.path()) + "\r\n[Window]\r\n", 0), 0u) << saved;
    EXPECT_EQ(settingsFileText(), settingsText(gameDir.path())) << "the file beside the program is left as it was";
}

TEST_F(SettingsFallbackTest, AFailedSaveIsReportedOnceASaveAlsoForTheValuesWrittenAtExit) {
    // Without a home there is no configuration folder to go to, and every save fails.
    environment.home.clear();
    writeGameFolder(gameDir);
    rememberFolder(gameDir.path());
    makeSettingsReadOnly();
    start();
    showWindow();
    ASSERT_EQ(fake.messages.size(), 1u) << "the folder stored after the open";
    EXPECT_EQ(fake.messages[0].request.title, "Could not save INI file.");
    changeSize();
    window.reset();
    EXPECT_EQ(fake.messages.size(), 2u) << "one more for the window's five values";
    EXPECT_EQ(settingsFileText(), settingsText(gameDir.path()));
}

}  // namespace
}  // namespace gf
