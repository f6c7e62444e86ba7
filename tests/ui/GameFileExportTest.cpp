// The window's exports never write over a file of the open game folder: each says which file it
// is, in the error message, and the folder stays as it was.
#include <QAction>

#include <filesystem>
#include <functional>
#include <map>

#include "WindowFixture.h"
#include "fixtures/FolderListing.h"

namespace gf::test {
namespace {

namespace fs = std::filesystem;

// Drives the window's export commands with scripted dialog answers that lead into the open game
// folder, then checks the error text and the folder's contents. Each test takes a snapshot of the
// folder before it triggers a command and compares it with a fresh one afterwards. Answers are
// queued before the trigger, because the fake services take an empty queue as a cancelled dialog.
class GameFileExportTest : public WindowTest {
protected:
    TempDir outDir;

    // Keyed by name with the whole contents as value, so one comparison catches a file added,
    // removed or altered.
    std::map<std::string, Bytes> gameFiles() const {
        std::map<std::string, Bytes> files;
        for (const std::string& name : namesIn(gameDir.path())) files[name] = gameDir.read(name);
        return files;
    }

    // The path is the one the user chose and the file is the game file it reaches. They differ for
    // a link: song.wav in the path, SND.DAT as the file.
    std::string refusal(const std::string& path, const std::string& file) const {
        return "Error: 75\r\nDescription: " + path + ": this is " + file +
               " of the game folder, which an export never writes over; choose another name or folder.";
    }
};

TEST_F(GameFileExportTest, EveryExportOfOneFileRefusesAGameFileNamingIt) {
    MainWindow& w = openOn(1);
    // The link lies outside the game folder, so its path alone does not tell that writing to it
    // would reach SND.DAT.
    fs::create_symlink(toFsPath(gameDir.file("SND.DAT")), toFsPath(outDir.file("song.wav")));
    struct Case {
        const char* what;
        int panel;
        int soundRow;  // -1: the selection as it is
        std::string answer;
        std::function<QAction*(MainWindow&)> command;
        std::string file;  // the game folder's file it names
    };
    const Case cases[] = {
        {"an image over the image archive", 1, -1, gameDir.file("IMG.1"), [](MainWindow& m) { return m.exportAction(); },
         "IMG.1"},
        {"the instrument bank over the sound archive", 2, 0, gameDir.file("SND.DAT"),
         [](MainWindow& m) { return m.exportAction(); }, "SND.DAT"},
        {"a song's wave file through a link to the sound archive", 2, 1, outDir.file("song.wav"),
         [](MainWindow& m) { return m.exportAction(); }, "SND.DAT"},
        {"the map image over the map archive", 0, -1, gameDir.file("MAP.1"),
         [](MainWindow& m) { return m.saveMapImageAction(); }, "MAP.1"},
    };
    const auto before = gameFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that the count of one below covers this case alone.
        fake.messages.clear();
        w.panelActions()[c.panel]->trigger();
        if (c.soundRow >= 0) clickRow(w.soundsPanel()->soundList().widget(), c.soundRow);
        fake.saveAnswers.push_back(c.answer);
        c.command(w)->trigger();
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].request.title, "Error");
        EXPECT_EQ(fake.messages[0].request.text, refusal(c.answer, c.file));
        EXPECT_EQ(fake.busyDepth, 0);
        EXPECT_EQ(gameFiles(), before);
    }
    // The snapshots cover only the game folder, so the link is checked here: it must not have been
    // replaced by a file of its own.
    EXPECT_EQ(fs::read_symlink(toFsPath(outDir.file("song.wav"))), toFsPath(gameDir.file("SND.DAT")));
}

TEST_F(GameFileExportTest, ExportAllIntoTheGameFolderStopsAtTheUsersOwnFileWithNothingWrittenAndNoDone) {
    MainWindow& w = openOn(2);
    gameDir.writeText("Song 003.mid", "the user's own song");
    const auto before = gameFiles();
    fake.browseAnswers.push_back(gameDir.path());
    w.exportAllAction()->trigger();
    // Comparing the whole list also rules out a "Done" after the refusal.
    EXPECT_EQ(fake.messageTexts(), std::vector<std::string>{refusal(gameDir.file("Song 003.mid"), "Song 003.mid")});
    EXPECT_EQ(fake.openProgressWindows, 0);
    EXPECT_EQ(fake.busyDepth, 0);
    EXPECT_EQ(gameFiles(), before);

    // Images have names of their own, so they may go in beside the game's files.
    fake.messages.clear();
    w.panelActions()[1]->trigger();
    fake.browseAnswers.push_back(gameDir.path());
    w.exportAllAction()->trigger();
    EXPECT_EQ(fake.messageTexts(), std::vector<std::string>{"Done"});
    auto after = gameFiles();
    // Only the earlier names are compared, as new pictures are expected. A name gone missing would
    // read as empty bytes.
    for (const auto& [name, bytes] : before) EXPECT_EQ(after[name], bytes) << name;
    // The loop above would pass even if nothing had been exported; this shows that pictures were
    // written.
    EXPECT_EQ(after.count("Picture 1-007-03.bmp"), 1u);
}

}  // namespace
}  // namespace gf::test
