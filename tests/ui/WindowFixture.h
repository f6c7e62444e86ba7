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
#include "RecordingAudioOutput.h"
#include "fixtures/GameFixture.h"
#include "fixtures/TempDir.h"
#include "base/AppInfo.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/PaletteFiles.h"
#include "mapview/MapRenderer.h"
#include "mapview/SymbolSet.h"
#include "picture/BitmapFile.h"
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
    RecordingAudioOutput audio;
    // The program's identity as the window is given it: its folder is programDir.
    AppInfo app = testAppInfo(programDir.path());
    // The user's folders, in a home of the test's own: a window that cannot keep its files beside
    // itself never touches the real home.
    TempDir homeDir;
    PathEnvironment environment = testEnvironment(homeDir.path());
    std::unique_ptr<MainWindow> window;

    static AppInfo testAppInfo(const std::string& folder) {
        AppInfo info;
        info.folder = folder;
        info.exeName = kExeName;
        info.versionMajor = 1;
        info.versionMinor = 0;
        info.versionPatch = 0;
        return info;
    }

    // An installation would be found inside the program's folder, never beside a scratch folder.
    static PathEnvironment testEnvironment(const std::string& home) {
        PathEnvironment environment;
        environment.home = home;
        environment.dataFromBin = "share";
        return environment;
    }

    void TearDown() override { window.reset(); }

    std::string settingsName() const { return std::string(kExeName) + ".ini"; }
    static std::string settingsText(const std::string& folder) {
        return "[Settings]\r\nOpenPath=" + folder + "\r\n";
    }
    void rememberFolder(const std::string& folder) { programDir.writeText(settingsName(), settingsText(folder)); }
    std::string settingsFileText() const { return programDir.readText(settingsName()); }
    bool settingsExist() const { return fileExists(programDir.file(settingsName())); }

    // Creates the window, not yet started.
    MainWindow& create() {
        window = std::make_unique<MainWindow>(AppPaths(app, environment), &fake, nullptr, &audio);
        return *window;
    }

    // Runs the start-up of the window made by create(), as the program does before showing it.
    MainWindow& startUp() {
        window->runCommand([this] { window->startUp(); });
        return *window;
    }

    // Creates the window and runs its start-up.
    MainWindow& start() {
        create();
        return startUp();
    }

    // Writes the fixture game folder, remembers it in the settings and starts.
    MainWindow& startOn(const GameFolderOptions& options = {}) {
        writeGameFolder(gameDir, options);
        rememberFolder(gameDir.path());
        return start();
    }

    void showWindow() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // startOn, shown, with the panel of the given number on show.
    MainWindow& openOn(int panel) {
        MainWindow& w = startOn();
        showWindow();
        w.panelActions()[panel]->trigger();
        return w;
    }

    // The bitmap file of image j of group g of the fixture folder's episode, read by readers of
    // the test's own.
    Bytes expectedBitmapFile(int episode, int group, int image) const {
        const GameFolder folder = fixtureFolder(gameDir);
        return bitmapFile(readEpisodeImage(folder, fixtureEpisode(gameDir, episode), group, image),
                          loadPalette(folder));
    }

    // Map m of the fixture folder's episode drawn with the symbols of the program's folder.
    RgbImage expectedMap(int episode, int map) const {
        SymbolSet symbols;
        symbols.load(symbolFilePath(programDir.path(), episode));
        return renderMap(fixtureMaps(episode)[static_cast<size_t>(map)], symbols);
    }

    std::string notFound(const std::string& name) const {
        return "Error: 53\r\nDescription: " + gameDir.file(name) + " not found.";
    }

    // The disabled, empty window of a failed or absent folder.
    void expectDisabledAndEmpty() const {
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(window->panels()[i]->isEnabled()) << "panel " << i;
        EXPECT_FALSE(window->exportAction()->isEnabled());
        EXPECT_FALSE(window->exportAllAction()->isEnabled());
        EXPECT_FALSE(window->viewMenu()->menuAction()->isEnabled());
        EXPECT_TRUE(window->openAction()->isEnabled());
        EXPECT_TRUE(window->exitAction()->isEnabled());
        for (const ItemList* list : allLists(*window)) EXPECT_EQ(list->count(), 0);
        EXPECT_FALSE(window->mapsPanel()->mapPicture()->hasImage());
        EXPECT_FALSE(window->imagesPanel()->picture()->hasImage());
    }
};

}  // namespace gf::test
