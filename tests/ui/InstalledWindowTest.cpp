// Tests of the window as an installed program: settings in the user's configuration folder, symbol
// files from the data folders, the Help menu's About box and the program's icon.
#include <filesystem>
#include <fstream>
#include <set>

#include <QMenuBar>

#include "WindowFixture.h"
#include "fixtures/FolderListing.h"
#include "mapview/SymbolFiles.h"
#include "settings/AppPaths.h"
#include "ui/ProgramIdentity.h"

namespace gf::test {
namespace {

namespace fs = std::filesystem;

// Plane-0 codes 1 to 7 in solid colours 1 to 7, named after the folder that holds the file.
std::string symbolText(const std::string& owner) {
    std::string text = "[Plane 0]\r\n";
    for (int code = 1; code <= 7; ++code)
        text += std::to_string(code) + "=T," + std::string(kPatternLength, static_cast<char>('0' + code)) + "," +
                owner + " " + std::to_string(code) + "\r\n";
    return text;
}

// The program installed into prefix/bin of a scratch machine, in a folder the user may not
// write. The tests run as root, who may write anywhere, so the window is told that the folder is
// read-only rather than finding out; its permissions say the same to any other user.
class InstalledWindowTest : public WindowTest {
protected:
    TempDir root;
    const std::string bin = root.file("prefix/bin");
    const std::string installedData = root.file("prefix/share/gloamfell");
    const std::string configFile = joinPath(homeDir.path(), ".config/gloamfell/gloamfell.ini");
    const std::string userData = joinPath(homeDir.path(), ".local/share/gloamfell");

    InstalledWindowTest() {
        fs::create_directories(toFsPath(bin));
        fs::create_directories(toFsPath(installedData));
        fs::permissions(toFsPath(bin), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        app.folder = bin;
        environment.dataFromBin = "../share";
        const std::string readOnly = bin;
        environment.folderWritable = [readOnly](const std::string& folder) {
            return folder != readOnly && isFolderWritable(folder);
        };
        writeGameFolder(gameDir, GameFolderOptions::allEpisodes());
    }
    ~InstalledWindowTest() override {
        window.reset();
        fs::permissions(toFsPath(bin), fs::perms::owner_all, fs::perm_options::add);
    }

    static std::string readText(const std::string& path) {
        std::ifstream in(toFsPath(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void writeSymbols(const std::string& folder, int episode, const std::string& text) {
        fs::create_directories(toFsPath(folder));
        std::ofstream(toFsPath(symbolFilePath(folder, episode)), std::ios::binary) << text;
    }

    // Map m of the fixture's episode drawn with the symbol file at path.
    static RgbImage mapDrawnWith(const std::string& path, int episode, int map) {
        SymbolSet symbols;
        symbols.load(path);
        return renderMap(fixtureMaps(episode)[static_cast<size_t>(map)], symbols);
    }
};

TEST_F(InstalledWindowTest, ReadOnlyProgramFolderKeepsItsFilesInTheUsersFolders) {
    writeSymbols(installedData, 1, symbolText("installed"));
    fake.browseAnswers = {gameDir.path()};
    MainWindow& w = start();

    // The first start asks for the game folder, opens it and remembers it, all without a failure.
    EXPECT_EQ(fake.browses.size(), 1u);
    EXPECT_TRUE(fake.messages.empty()) << fake.messageTexts().front();
    EXPECT_TRUE(w.viewMenu()->menuAction()->isEnabled());
    EXPECT_EQ(w.settingsFilePath(), configFile);
    ASSERT_NE(w.settings(), nullptr);
    EXPECT_EQ(w.settings()->fileName(), configFile);
    std::ifstream file(toFsPath(configFile), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, settingsText(gameDir.path()));
    EXPECT_TRUE(namesIn(bin).empty());

    // Episode 1's symbols come from the installed data folder.
    EXPECT_EQ(w.symbols().symbol(0, 3).name, "installed 3");
    const RgbImage expected = mapDrawnWith(joinPath(installedData, "Episode1.gfm"), 1, 0);
    EXPECT_EQ(w.mapsPanel()->mapSurface(), expected);
    EXPECT_FALSE(w.mapsPanel()->mapSurface() == mapDrawnWith(joinPath(bin, "Episode1.gfm"), 1, 0))
        << "the installed symbols draw the map differently from the defaults";

    // The next start opens the remembered folder without asking.
    window.reset();
    fake.browses.clear();
    start();
    EXPECT_TRUE(fake.browses.empty());
    EXPECT_TRUE(fake.messages.empty()) << fake.messageTexts().front();
    EXPECT_EQ(window->gameFolder(), gameDir.path());
}

TEST_F(InstalledWindowTest, TheUsersSymbolFileComesFirstAndItsErrorNamesIt) {
    writeSymbols(installedData, 1, symbolText("installed"));
    writeSymbols(installedData, 2, symbolText("installed"));
    writeSymbols(userData, 2, symbolText("mine"));
    writeSymbols(userData, 3, "[Plane 1]\r\n5=T,0\r\n");
    fake.browseAnswers = {gameDir.path()};
    MainWindow& w = start();
    ASSERT_TRUE(fake.messages.empty()) << fake.messageTexts().front();
    EXPECT_EQ(w.symbols().symbol(0, 1).name, "installed 1");

    w.episodeActions()[1]->trigger();
    EXPECT_TRUE(fake.messages.empty()) << fake.messageTexts().front();
    EXPECT_EQ(w.symbols().symbol(0, 1).name, "mine 1");
    EXPECT_EQ(w.mapsPanel()->mapSurface(), mapDrawnWith(joinPath(userData, "Episode2.gfm"), 2, 0));

    w.episodeActions()[2]->trigger();
    ASSERT_EQ(fake.messages.size(), 1u);
    const std::string start =
        "Error: 9\r\nDescription: " + joinPath(userData, "Episode3.gfm") + ", [Plane 1] code 5: ";
    EXPECT_EQ(fake.messages[0].request.text.rfind(start, 0), 0u) << fake.messages[0].request.text;
}

TEST_F(InstalledWindowTest, ACodesImageSetOverAnInstalledFileGoesIntoACopyInTheUsersDataFolder) {
    const std::string installed = symbolFilePath(installedData, 1);
    writeSymbols(installedData, 1, symbolText("installed") + "[Plane 0 Images]\r\n2=1,0\r\n");
    // Installed files are the package's: not to be written, whoever runs the program.
    fs::permissions(toFsPath(installed), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = readText(installed);
    fake.browseAnswers = {gameDir.path()};
    MainWindow& w = start();
    ASSERT_EQ(w.session().symbolFile(), installed);

    w.setCodeImage(0, 3, CodeImage{7, 0, std::nullopt});
    EXPECT_TRUE(fake.messages.empty()) << fake.messageTexts().front();
    EXPECT_EQ(readText(installed), before);
    const std::string mine = symbolFilePath(userData, 1);
    EXPECT_EQ(w.session().symbolFile(), mine);
    // The copy has the installed symbols and images, and the new key.
    EXPECT_EQ(symbolName(w.symbols(), 0, 1), "installed 1");
    EXPECT_EQ(w.session().codeImages().of(0, 2), (CodeImage{1, 0, std::nullopt}));
    EXPECT_EQ(w.session().codeImages().of(0, 3), (CodeImage{7, 0, std::nullopt}));
    EXPECT_NE(readText(mine).find("[Plane 0 Images]\r\n2=1,0\r\n3=7,0\r\n"), std::string::npos);
    // Undone in the copy, which the look-up finds first from now on.
    w.undoEdit();
    EXPECT_FALSE(w.session().codeImages().of(0, 3));
    EXPECT_EQ(readText(installed), before);
    fs::permissions(toFsPath(installed), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(InstalledWindowTest, PortableProgramStaysInItsOwnFolder) {
    // The same folder, writable and with no installation beside it: everything stays there.
    app.folder = programDir.path();
    environment.dataFromBin = "share";
    environment.folderWritable = [](const std::string&) { return true; };
    writeSymbols(userData, 1, symbolText("mine"));
    fake.browseAnswers = {gameDir.path()};
    MainWindow& w = start();
    EXPECT_TRUE(fake.messages.empty()) << fake.messageTexts().front();
    EXPECT_EQ(settingsFileText(), settingsText(gameDir.path()));
    EXPECT_FALSE(fs::exists(toFsPath(joinPath(homeDir.path(), ".config"))));
    EXPECT_EQ(w.symbols().symbol(0, 1).name, "Unknown");  // the user's folder is not read
}

TEST_F(WindowTest, HelpMenuShowsTheAboutBoxWithTheLicences) {
    MainWindow& w = start();  // no folder chosen: the window's controls are disabled
    fake.messages.clear();
    const QList<QAction*> menus = w.menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);  // File, Edit, View, Help
    EXPECT_EQ(menus.back(), w.helpMenu()->menuAction());
    EXPECT_EQ(w.helpMenu()->title(), "&Help");
    EXPECT_TRUE(w.helpMenu()->menuAction()->isEnabled());
    ASSERT_EQ(w.helpMenu()->actions().size(), 1);
    EXPECT_EQ(w.helpMenu()->actions()[0], w.aboutAction());
    EXPECT_EQ(w.aboutAction()->text(), "&About Gloamfell Extractor");
    EXPECT_TRUE(w.aboutAction()->isEnabled());

    w.aboutAction()->trigger();
    ASSERT_EQ(fake.messages.size(), 1u);
    const MessageRequest& about = fake.messages[0].request;
    EXPECT_EQ(about.title, "About Gloamfell Extractor");
    EXPECT_EQ(about.text.rfind("Gloamfell Extractor 1.0.0\r\n", 0), 0u) << about.text;
    EXPECT_NE(about.text.find("MIT licence"), std::string::npos) << about.text;
    EXPECT_EQ(about.icon, MessageIcon::Program);
    // The licence file and the list of libraries, built into the program.
    for (const char* part : {"MIT License", "Permission is hereby granted", "Libraries used by Gloamfell Extractor",
                             "Qt 6", "LGPL-3.0-only", "libpng", "AdPlug", "libsndfile"})
        EXPECT_NE(about.details.find(part), std::string::npos) << part;
    // Paragraphs in one line each, for the box to wrap; blank lines between them and the rows of
    // the table of libraries kept.
    EXPECT_EQ(about.details.find("obtaining a copy\n"), std::string::npos);
    EXPECT_NE(about.details.find("any person obtaining a copy of this software"), std::string::npos);
    EXPECT_EQ(about.details.rfind("MIT License\n\nCopyright (c) 2026", 0), 0u) << about.details.substr(0, 40);
    EXPECT_NE(about.details.find("\n| libpng 1.6 | PNG files |"), std::string::npos);
    EXPECT_EQ(about.details.find("\n\n\n"), std::string::npos);
}

TEST_F(WindowTest, WindowShowsTheProgramsIcon) {
    MainWindow& w = create();
    const QIcon icon = w.windowIcon();
    ASSERT_FALSE(icon.isNull());
    // Without an icon theme (as here), the built-in drawings of every size.
    if (QIcon::themeName().isEmpty() || !QIcon::hasThemeIcon(QString::fromUtf8(kDesktopId))) {
        const QList<QSize> sizes = icon.availableSizes();
        for (int size : {16, 32, 48, 64, 128, 256}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        EXPECT_EQ(icon.pixmap(QSize(64, 64)).size(), QSize(64, 64));
    }
}

}  // namespace
}  // namespace gf::test
