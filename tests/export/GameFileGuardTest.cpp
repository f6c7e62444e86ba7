// Tests that no export writes over a file of the game folder, however the path names it.
#include "export/GameFileGuard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "export/Export.h"
#include "export/ExportAll.h"
#include "export/SoundWavExport.h"
#include "fixtures/FolderListing.h"
#include "fixtures/GameFileTargets.h"
#include "fixtures/GameFixture.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using test::GameFileTarget;
using test::GameFileTargets;

// The ways of exporting one file, each given the open game and the path to write.
struct OneFileExport {
    const char* what;
    std::function<void(const Game& game, const std::string& path)> run;
};

std::vector<OneFileExport> oneFileExports() {
    return {
        {"saveBytes", [](const Game& game, const std::string& path) { saveBytes(path, Bytes{1, 2, 3}, true, game.folder.path()); }},
        {"a wave file written whole",
         [](const Game& game, const std::string& path) { writeSoundWavFile(game, test::kFixtureSoundVoc, path); }},
        {"a wave file through the export engine",
         [](const Game& game, const std::string& path) { saveSoundWav(game, test::kFixtureSoundVoc, path, {}); }},
    };
}

TEST(GameFileGuard, RefusesEveryNameOfAFileOfTheGameFolderAndNoOther) {
    const GameFileTargets setup;
    const test::WorkingFolder here(setup.base());
    const GameFileGuard guard(setup.gameFolder());
    for (const GameFileTarget& target : setup.targets()) {
        SCOPED_TRACE(target.what);
        const std::string expected = target.gameFile.empty() ? "" : "error 75: " + GameFileTargets::refusal(target);
        EXPECT_EQ(test::errorOf([&] { guard.refuse(target.path); }), expected);
        EXPECT_EQ(test::errorOf([&] { refuseGameFile(target.path, setup.gameFolder()); }), expected);
    }
}

TEST(GameFileGuard, TheGameFolderMayBeNamedAnyWayToo) {
    const GameFileTargets setup;
    const test::WorkingFolder here(setup.base());
    const std::string game = toFsPath(setup.gameFolder()).filename().u8string();
    for (const std::string& folder : {game, "./" + game + "/", setup.out().file("game-link")}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(test::errorNumberOf([&] { refuseGameFile(setup.game().file("MAP.1"), folder); }), 75);
        EXPECT_EQ(test::errorNumberOf([&] { refuseGameFile(setup.out().file("SND.DAT"), folder); }), 0);
    }
    // No game open: nothing to guard.
    EXPECT_EQ(test::errorNumberOf([&] { refuseGameFile(setup.game().file("MAP.1"), ""); }), 0);
    EXPECT_EQ(test::errorNumberOf([&] { refuseGameFile(setup.game().file("MAP.1"), setup.game().file("gone")); }), 0);
}

TEST(GameFileGuard, EveryExportOfOneFileLeavesTheGameFolderAsItWas) {
    const GameFileTargets setup;
    const test::WorkingFolder here(setup.base());
    const Game game = test::fixtureGame(setup.game());
    for (const OneFileExport& way : oneFileExports()) {
        for (const GameFileTarget& target : setup.targets()) {
            SCOPED_TRACE(std::string(way.what) + ": " + target.what);
            const auto before = setup.gameFiles();
            const std::string error = test::errorOf([&] { way.run(game, target.path); });
            if (target.gameFile.empty()) {
                EXPECT_EQ(error, "");
                EXPECT_TRUE(fs::is_regular_file(toFsPath(target.path)));
                // A new file of the game folder is one of its files from now on: the next way
                // starts from the folder as it was.
                if (fs::equivalent(toFsPath(target.path).parent_path(), toFsPath(setup.gameFolder())))
                    fs::remove(toFsPath(target.path));
                continue;
            }
            EXPECT_EQ(error, "error 75: " + GameFileTargets::refusal(target));
            EXPECT_EQ(setup.gameFiles(), before) << "the game folder changed";
        }
    }
}

TEST(GameFileGuard, ExportAllIntoTheGameFolderWritesNewNamesOnly) {
    const GameFileTargets setup;
    const Game game = test::fixtureGame(setup.game());
    const Episode episode = test::fixtureEpisode(setup.game(), 1);
    const auto before = setup.gameFiles();
    EXPECT_EQ(exportAllImages(game, episode, setup.gameFolder(), {}).written, 6u);
    auto after = setup.gameFiles();
    for (const auto& [name, bytes] : before) EXPECT_EQ(after[name], bytes) << name;
    EXPECT_EQ(after.size(), before.size() + 6);
    EXPECT_EQ(after.count("Picture 1-007-03.bmp"), 1u);
}

TEST(GameFileGuard, ExportAllStopsBeforeWritingAnythingAtAFileOfTheGameFolder) {
    const GameFileTargets setup;
    const Game game = test::fixtureGame(setup.game());
    // A file of the user's own in the game folder, under a name the run writes.
    setup.game().writeText("Song 003.mid", "my own song");
    const auto before = setup.gameFiles();
    EXPECT_EQ(test::errorOf([&] { exportAllSounds(game, setup.gameFolder(), {}); }),
              "error 75: " + setup.game().file("Song 003.mid") +
                  ": this is Song 003.mid of the game folder, which an export never writes over; choose another name or "
                  "folder.");
    EXPECT_EQ(setup.gameFiles(), before);

    // Elsewhere, a name that leads into the game folder: a link to its sound archive.
    test::TempDir out;
    fs::create_symlink(toFsPath(setup.game().file("SND.DAT")), toFsPath(out.file("Sound 006.voc")));
    for (const SoundFileForm form : {SoundFileForm::Stored, SoundFileForm::Wave}) {
        ExportAllOptions options;
        options.sounds = form;
        if (form == SoundFileForm::Wave) fs::rename(toFsPath(out.file("Sound 006.voc")), toFsPath(out.file("Sound 006.wav")));
        const std::string name = form == SoundFileForm::Stored ? "Sound 006.voc" : "Sound 006.wav";
        EXPECT_EQ(test::errorOf([&] { exportAllSounds(game, out.path(), options); }),
                  "error 75: " + out.file(name) +
                      ": this is SND.DAT of the game folder, which an export never writes over; choose another name or "
                      "folder.");
        EXPECT_EQ(test::namesIn(out.path()), std::set<std::string>{name}) << "a file was written";
    }
    // A hard link of a game file, an ordinary file of its own in the listing, is found too.
    test::TempDir linked;
    linked.write("Song 003.mid", {1});  // an earlier export: replaced as ever
    fs::create_hard_link(toFsPath(setup.game().file("UIF.DAT")), toFsPath(linked.file("Sound 005.voc")));
    EXPECT_EQ(test::errorOf([&] { exportAllSounds(game, linked.path(), {}); }),
              "error 75: " + linked.file("Sound 005.voc") +
                  ": this is UIF.DAT of the game folder, which an export never writes over; choose another name or "
                  "folder.");
    EXPECT_EQ(linked.read("Song 003.mid"), Bytes{1});
    EXPECT_EQ(setup.gameFiles(), before);
}

}  // namespace
}  // namespace gf
