// Tests of the remembered export folders: one per kind of file, saved when they change.
#include "settings/ExportFolders.h"

#include <gtest/gtest.h>

#include "fixtures/TempDir.h"

namespace gf {
namespace {

using test::TempDir;

TEST(ExportFoldersTest, EachKindKeepsItsOwnFolderAcrossLoads) {
    TempDir dir;
    dir.writeText("gloamfell.ini", "[Settings]\r\nOpenPath=/games/gf\r\n");
    IniDocument settings;
    settings.load(dir.file("gloamfell.ini"));
    // The section does not exist yet, and a kind without an entry gives an empty string.
    EXPECT_EQ(lastExportFolder(settings, ExportKind::Images), "");

    rememberExportFolder(settings, ExportKind::Images, "/out/pictures");
    rememberExportFolder(settings, ExportKind::Sounds, "/out/sounds");
    rememberExportFolder(settings, ExportKind::MapImages, "/out/maps");
    // A second folder for the same kind replaces the first, so "/out/pictures" must not appear in
    // the file.
    rememberExportFolder(settings, ExportKind::Images, "/out/walls");
    // The test calls no save itself, so the text shows that each change was written at once. The
    // older section stays in front, and the new keys stand in alphabetical order, not in the order
    // of the calls.
    EXPECT_EQ(dir.readText("gloamfell.ini"),
              "[Settings]\r\nOpenPath=/games/gf\r\n\r\n"
              "[Export Folders]\r\nImages=/out/walls\r\nMap Images=/out/maps\r\nSounds=/out/sounds\r\n");

    // A second document has only the file to go by, not the values still held in settings.
    IniDocument again;
    again.load(dir.file("gloamfell.ini"));
    EXPECT_EQ(lastExportFolder(again, ExportKind::Images), "/out/walls");
    EXPECT_EQ(lastExportFolder(again, ExportKind::Sounds), "/out/sounds");
    EXPECT_EQ(lastExportFolder(again, ExportKind::MapImages), "/out/maps");
}

TEST(ExportFoldersTest, TheSameFolderAgainIsNoSave) {
    TempDir dir;
    IniDocument settings;
    settings.load(dir.file("gloamfell.ini"));
    rememberExportFolder(settings, ExportKind::Sounds, "/out");
    // This text is a marker: a save by either of the two calls below would overwrite it.
    dir.writeText("gloamfell.ini", "changed outside");
    rememberExportFolder(settings, ExportKind::Sounds, "/out");
    // An empty folder is ignored; it neither clears the remembered one nor causes a save.
    rememberExportFolder(settings, ExportKind::Sounds, "");
    EXPECT_EQ(dir.readText("gloamfell.ini"), "changed outside");
}

}  // namespace
}  // namespace gf
