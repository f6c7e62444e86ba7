// Tests that an export removes the temporary files an interrupted export left in its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "export/Export.h"
#include "fixtures/FolderListing.h"
#include "fixtures/GameFixture.h"
#include "fixtures/TempDir.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/PaletteFiles.h"
#include "gamedata/SoundArchive.h"

namespace gf {
namespace {

using test::namesIn;
using test::TempDir;

// Puts files named like the exporter's temporary ones into a folder, runs one kind of export into
// it and checks which of them survive. The game is loaded once, and each case supplies a function
// that exports into the folder it is given, so images, sounds and a single saved file pass through
// the same checks in a fresh folder.
TEST(ExportLeftoverTest, EveryKindOfExportRemovesLeftoverTemporaryFilesOfItsFolder) {
    TempDir game;
    test::writeGameFolder(game);
    const Game opened = test::fixtureGame(game);
    const Episode episode = test::fixtureEpisode(game, 1);

    struct Case {
        const char* what;
        std::function<void(const std::string& folder)> exportInto;
        const char* written;  // one of the files it writes
    };
    const Case cases[] = {
        {"Export All images", [&](const std::string& folder) { exportAllImages(opened, episode, folder); },
         "Picture 1-007-03.bmp"},
        {"Export All sounds", [&](const std::string& folder) { exportAllSounds(opened, folder); }, "Song 003.mid"},
        {"one file", [&](const std::string& folder) { saveBytes(joinPath(folder, "one.bin"), Bytes{1}, true, ""); },
         "one.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir out;
        // ".gf" followed by eight letters or digits is removed, even when the file is empty like
        // the next one. Seven characters, or a dot among the eight, make it someone else's file.
        out.write(".gfq1w2e3r4", {1});   // left by a killed run
        out.write(".gf00000000", {});
        out.write(".gfq1w2e3r", {1});    // not of our form
        out.write(".gf.keepme0", {1});
        out.write("sub/.gfinside0", {1});  // another folder
        c.exportInto(out.path());
        const std::set<std::string> names = namesIn(out.path());
        EXPECT_EQ(names.count(".gfq1w2e3r4"), 0u);
        EXPECT_EQ(names.count(".gf00000000"), 0u);
        EXPECT_EQ(names.count(".gfq1w2e3r"), 1u);
        EXPECT_EQ(names.count(".gf.keepme0"), 1u);
        EXPECT_EQ(names.count(c.written), 1u);
        // Only the export's own folder is swept, so a matching name one level down stays.
        EXPECT_EQ(out.read("sub/.gfinside0"), Bytes{1});
    }
}

}  // namespace
}  // namespace gf
