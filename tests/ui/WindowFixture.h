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
#include "ui/MainWindow.h"

namespace gf::test {

// A click of the user on a row of a shown list.
inline void clickRow(QListWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// Every list of the window's panels.
inline std::vector<const ItemList*> allLists(const MainWindow& w) {
    return {&w.mapsPanel()->mapList(), &w.imagesPanel()->groupList(), &w.imagesPanel()->imageList(),
            &w.soundsPanel()->soundList()};
}

class WindowTest : public ::testing::Test {
protected:
    static constexpr const char* kExeName = "gloamfell";

    TempDir programDir;
    TempDir gameDir;
    FakeServices fake;
    std::unique_ptr<MainWindow> window;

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

    std::string settingsName() const { return std::string(kExeName) + ".ini"; }
    static std::string settingsText(const std::string& folder) {
        return "[Settings]\r\nOpenPath=" + folder + "\r\n";
    }
    void rememberFolder(const std::string& folder) { programDir.WriteText(settingsName(), settingsText(folder)); }
    std::string settingsFileText() const { return programDir.ReadText(settingsName()); }
    bool settingsExist() const { return FileExists(programDir.File(settingsName())); }

    // Creates the window and runs its start-up, as the program does before showing it.
    MainWindow& start() {
        window = std::make_unique<MainWindow>(&fake);
        window->runCommand([this] { window->startUp(); });
        return *window;
    }

    // Writes the fixture game folder, remembers it in the settings and starts.
    MainWindow& startOn(const GameFolderOptions& options = {}) {
        WriteGameFolder(gameDir, options);
        rememberFolder(gameDir.Path());
        return start();
    }

    void showWindow() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::string notFound(const std::string& name) const {
        return "Error: 53\r\nDescription: " + gameDir.File(name) + " not found.";
    }

    // The disabled, empty window of a failed or absent folder.
    void expectDisabledAndEmpty() const {
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(window->panels()[i]->isEnabled()) << "panel " << i;
        EXPECT_FALSE(window->exportAction()->isEnabled());
        EXPECT_FALSE(window->exportAllAction()->isEnabled());
        EXPECT_FALSE(window->viewMenu()->menuAction()->isEnabled());
        EXPECT_TRUE(window->openAction()->isEnabled());
        EXPECT_TRUE(window->exitAction()->isEnabled());
        for (const ItemList* list : allLists(*window)) EXPECT_EQ(list->Count(), 0);
        EXPECT_FALSE(window->mapsPanel()->mapPicture()->hasImage());
        EXPECT_FALSE(window->imagesPanel()->picture()->hasImage());
    }

private:
    ProgramContext saved_;
};

}  // namespace gf::test
