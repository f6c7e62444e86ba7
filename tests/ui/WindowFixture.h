// A main window driven on synthetic game folders, with a recording stand-in for its dialogs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "FakeServices.h"
#include "fixtures/GameFixture.h"
#include "fixtures/TempDir.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/ProgramContext.h"
#include "ui/frmMain.h"

namespace gf::test {

// A click of the user on a row of a shown list.
inline void ClickRow(QListWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

class WindowTest : public ::testing::Test {
protected:
    static constexpr const char* kExeName = "gloamfell";

    TempDir programDir;
    TempDir gameDir;
    FakeServices fake;
    std::unique_ptr<frmMain> window;

    void SetUp() override {
        saved_ = Program();
        Program().Folder = programDir.Path();
        Program().ExeName = kExeName;
        Program().VersionMajor = 1;
        Program().VersionMinor = 0;
        Program().VersionRevision = 0;
    }

    void TearDown() override {
        window.reset();
        Program() = saved_;
    }

    std::string SettingsName() const { return std::string(kExeName) + ".ini"; }
    static std::string SettingsText(const std::string& folder) {
        return "[Settings]\r\nOpenPath=" + folder + "\r\n";
    }
    void RememberFolder(const std::string& folder) { programDir.WriteText(SettingsName(), SettingsText(folder)); }
    std::string Settings() const { return programDir.ReadText(SettingsName()); }
    bool SettingsExist() const { return FileExists(programDir.File(SettingsName())); }

    // Creates the window and runs its start-up, as the program does before showing it.
    frmMain& Start() {
        window = std::make_unique<frmMain>(&fake);
        window->RunCommand([this] { window->Form_Load(); });
        return *window;
    }

    // Writes the fixture game folder, remembers it in the settings and starts.
    frmMain& StartOn(const GameFolderOptions& options = {}) {
        WriteGameFolder(gameDir, options);
        RememberFolder(gameDir.Path());
        return Start();
    }

    void Show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::string NotFound(const std::string& name) const {
        return "Error: 53\r\nDescription: " + gameDir.File(name) + " not found.";
    }

    // The disabled, empty window of a failed or absent folder.
    void ExpectDisabledAndEmpty() const {
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(window->fra[i]->isEnabled()) << "frame " << i;
        EXPECT_FALSE(window->mnuFileExport->isEnabled());
        EXPECT_FALSE(window->mnuFileExportAll->isEnabled());
        EXPECT_FALSE(window->mnuView->menuAction()->isEnabled());
        EXPECT_TRUE(window->mnuFileOpen->isEnabled());
        EXPECT_TRUE(window->mnuFileExit->isEnabled());
        for (const QtListBox* list : {window->lstMap.get(), window->lstGroup.get(), window->lstImage.get(),
                                      window->lstSound.get()})
            EXPECT_EQ(list->Count(), 0);
        EXPECT_FALSE(window->picMap->HasImage());
        EXPECT_FALSE(window->pic->HasImage());
    }

private:
    ProgramContext saved_;
};

}  // namespace gf::test
