// Start-up, the folder-open sequence and the episode switch, driven on fixture folders.
#include <QAction>
#include <QGroupBox>

#include <filesystem>

#include "WindowFixture.h"
#include "demo/ArchiveBuilder.h"
#include "mapview/MapRenderer.h"

namespace gf::test {
namespace {

using LoadTest = WindowTest;

// The baseline for the tests that follow: one start on a remembered folder must leave the title,
// menus, lists, map and settings agreeing with each other. With the default fixture options,
// episodes 2 and 3 have to come out disabled.
TEST_F(LoadTest, RememberedFolderOpensWithMapsPanelAndEpisodeOne) {
    frmMain& w = StartOn();

    // No message and no folder browse together show that the remembered path was used without
    // asking and that nothing failed on the way.
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(fake.browses.empty());
    EXPECT_EQ(w.windowTitle().toStdString(), "Gloamfell Extractor - 1.0.0");
    EXPECT_EQ(w.State.GameFolder, gameDir.Path());
    EXPECT_EQ(w.State.Episode, 1);

    // Maps shown and checked, Episode 1 checked, exports off on the Maps panel.
    EXPECT_EQ(w.CurrentFrame, 0);
    // isVisibleTo asks whether the frame would be visible if the window were, so the check holds
    // whether or not the window itself is on screen. A plain isVisible would be false for a frame
    // in a hidden window.
    EXPECT_TRUE(w.fra[0]->isVisibleTo(&w));
    EXPECT_FALSE(w.fra[1]->isVisibleTo(&w));
    EXPECT_FALSE(w.fra[2]->isVisibleTo(&w));
    EXPECT_TRUE(w.mnuViewFrame[0]->isChecked());
    EXPECT_FALSE(w.mnuViewFrame[1]->isChecked());
    EXPECT_TRUE(w.mnuViewEpisode[0]->isChecked());
    EXPECT_TRUE(w.mnuViewEpisode[0]->isEnabled());
    EXPECT_FALSE(w.mnuViewEpisode[1]->isEnabled());
    EXPECT_FALSE(w.mnuViewEpisode[2]->isEnabled());
    EXPECT_TRUE(w.mnuView->menuAction()->isEnabled());
    EXPECT_FALSE(w.mnuFileExport->isEnabled());
    EXPECT_FALSE(w.mnuFileExportAll->isEnabled());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.fra[i]->isEnabled());

    // Every list filled, the first item of each selected.
    EXPECT_EQ(ItemTexts(*w.lstSound), (std::vector<std::string>{"InstBank 0", "MIDI 3", "VOC 5", "VOC 6"}));
    // The item data is the sound's own number, not its row. Row 1 carries 3 and row 2 carries 5,
    // so code that used ListIndex as a sound number would pick the wrong sound.
    EXPECT_EQ(ItemDataValues(*w.lstSound), (std::vector<int32_t>{0, 3, 5, 6}));
    EXPECT_EQ(ItemTexts(*w.lstGroup), (std::vector<std::string>{"Group 1", "Group 5", "Group 7"}));
    EXPECT_EQ(ItemTexts(*w.lstImage), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(ItemTexts(*w.lstMap), (std::vector<std::string>{"Map 0", "Map 1"}));
    EXPECT_EQ(w.lstMap->ListIndex(), 0);
    EXPECT_EQ(w.lstGroup->ListIndex(), 0);
    EXPECT_EQ(w.lstImage->ListIndex(), 0);

    // Map 0 drawn and shown.
    const MapCellTable map0 = FixtureMaps(1)[0];
    // The three stages are checked in turn: the cells read from the archive, the surface drawn
    // from them, and the image handed to the widget. The first one to fail tells which stage
    // broke. The expected pixels come from rendering the fixture cells, not from the window's own
    // state.
    EXPECT_EQ(w.State.MapCells, map0);
    EXPECT_EQ(w.picMapSurface.Pixels(), RenderMap(map0)->Pixels());
    ASSERT_TRUE(w.picMap->HasImage());
    EXPECT_EQ(w.picMap->Image(), BitmapToQImage(*RenderMap(map0)));

    // The folder is remembered: the settings file is exactly its two lines.
    EXPECT_EQ(Settings(), SettingsText(gameDir.Path()));
    // A final depth of 0 means that each setting of the busy pointer was undone. A maximum of 1
    // means that it was set during the open and never nested.
    EXPECT_EQ(fake.busyDepth, 0);
    EXPECT_EQ(fake.maxBusyDepth, 1);
}

// One missing file. The name serves as the file expected in the message and, adapted, as the name
// of the test case. leaveOut is a plain function pointer, so only lambdas without captures fit.
struct MissingFileCase {
    const char* name;
    void (*leaveOut)(GameFolderOptions&);
};

class MissingFileTest : public WindowTest, public ::testing::WithParamInterface<MissingFileCase> {};

// The folder is remembered before the start, so the failure happens inside start-up and not in a
// later File Open.
TEST_P(MissingFileTest, OpenFailsWithTheFileNamedAndSettingsUnchanged) {
    GameFolderOptions options;
    GetParam().leaveOut(options);
    WriteGameFolder(gameDir, options);
    RememberFolder(gameDir.Path());
    // Taken before the start, so the comparison further down catches any rewrite of the file by
    // the failed open.
    const std::string settingsBefore = Settings();

    frmMain& w = Start();

    // Fatal on purpose: the next line takes messages[0], which does not exist if nothing was
    // reported.
    ASSERT_EQ(fake.messages.size(), 1u);
    const FakeServices::Message& m = fake.messages[0];
    EXPECT_EQ(m.request.Title, "Error");
    EXPECT_EQ(m.request.Text, NotFound(GetParam().name));
    EXPECT_EQ(m.request.Icon, MessageIcon::Stop);
    EXPECT_EQ(m.request.Buttons, MessageButtons::Ok);
    // Shown before the window, with the busy pointer already gone.
    EXPECT_FALSE(m.ownerVisible);
    EXPECT_EQ(m.busyDepth, 0);
    EXPECT_EQ(fake.busyDepth, 0);

    EXPECT_EQ(Settings(), settingsBefore);
    // The folder is stored even though the open failed. A non-empty State.GameFolder is therefore
    // no proof that a folder is loaded.
    EXPECT_EQ(w.State.GameFolder, gameDir.Path());
    EXPECT_TRUE(w.fra[0]->isVisibleTo(&w));
    ExpectDisabledAndEmpty();
}

// Each lambda clears one option and leaves the others at their defaults, so one file is missing
// per case and the message can only be about that one.
INSTANTIATE_TEST_SUITE_P(
    EveryFileOfEpisodeOne, MissingFileTest,
    ::testing::Values(MissingFileCase{"GAME.PAL", [](GameFolderOptions& o) { o.palette = false; }},
                      MissingFileCase{"UIF.DAT", [](GameFolderOptions& o) { o.interfaceIndex = false; }},
                      MissingFileCase{"SND.DAT", [](GameFolderOptions& o) { o.sounds = false; }},
                      MissingFileCase{"IMG.1", [](GameFolderOptions& o) { o.images[0] = false; }},
                      MissingFileCase{"MAP.1", [](GameFolderOptions& o) { o.maps[0] = false; }}),
    [](const ::testing::TestParamInfo<MissingFileCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so GAME.PAL
        // becomes GAME_PAL and IMG.1 becomes IMG_1.
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '.') c = '_';
        return name;
    });

// Pins the order of reading. The palette, interface index and sounds already hold fixture data
// when IMG.1 is found missing, and the failed open does not roll them back. Reading the images
// earlier would break this test.
TEST_F(LoadTest, MissingImageArchiveIsMetAfterPaletteIndexAndSoundsWereRead) {
    GameFolderOptions options;
    options.images[0] = false;
    WriteGameFolder(gameDir, options);
    RememberFolder(gameDir.Path());
    frmMain& w = Start();

    EXPECT_EQ(fake.MessageTexts(), std::vector<std::string>{NotFound("IMG.1")});
    EXPECT_EQ(w.State.InterfaceIndex[1].Value16, FixtureInterfaceRecord(1).first);
    EXPECT_EQ(w.State.Sounds[kFixtureSoundMidi].Kind, KindMidi);
    // The channels are stored in the opposite order to the fixture's: index 2 of a Palette entry
    // holds red, which is component 0 of the fixture colour.
    EXPECT_EQ(Palette[3][2], FixtureColour(3)[0]);
}

// No answer is queued in fake.browseAnswers, so the browse ends as a cancel.
TEST_F(LoadTest, FirstStartAsksForTheFolderBeforeTheWindowAndACancelChangesNothing) {
    frmMain& w = Start();

    ASSERT_EQ(fake.browses.size(), 1u);
    EXPECT_EQ(fake.browses[0].startFolder, "");
    EXPECT_EQ(fake.browses[0].title, "Select the Gloamfell Folder");
    EXPECT_FALSE(fake.browses[0].newStyle);
    EXPECT_FALSE(fake.browses[0].ownerVisible);
    EXPECT_TRUE(fake.messages.empty());
    // Counts every setting of the busy pointer. A depth of 0 alone would also hold if it had been
    // set and released again.
    EXPECT_EQ(fake.busySets, 0);
    EXPECT_FALSE(SettingsExist());
    EXPECT_TRUE(w.State.GameFolder.empty());
    EXPECT_TRUE(w.fra[0]->isVisibleTo(&w));
    ExpectDisabledAndEmpty();
    // The Maps frame is visible, but no command is checked, because no episode or panel has been
    // chosen yet.
    for (QAction* a : w.mnuViewEpisode) EXPECT_FALSE(a->isChecked());
    for (QAction* a : w.mnuViewFrame) EXPECT_FALSE(a->isChecked());
}

// The answer has to be queued before Start, since the browse takes place during it.
TEST_F(LoadTest, FirstStartOpensTheChosenFolderAndRemembersIt) {
    WriteGameFolder(gameDir);
    fake.browseAnswers.push_back(gameDir.Path());
    frmMain& w = Start();

    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(w.State.GameFolder, gameDir.Path());
    EXPECT_EQ(ItemTexts(*w.lstMap), (std::vector<std::string>{"Map 0", "Map 1"}));
    EXPECT_EQ(Settings(), SettingsText(gameDir.Path()));
}

TEST_F(LoadTest, FileOpenStartsAtTheCurrentFolderAndReplacesTheRememberedOne) {
    frmMain& w = StartOn();
    TempDir second;
    WriteGameFolder(second, GameFolderOptions::AllEpisodes());
    // One answer serves two triggers: the first uses it up, and the second finds none and counts
    // as cancelled.
    fake.browseAnswers.push_back(second.Path());

    w.mnuFileOpen->trigger();

    ASSERT_EQ(fake.browses.size(), 1u);
    EXPECT_EQ(fake.browses[0].startFolder, gameDir.Path());
    EXPECT_EQ(w.State.GameFolder, second.Path());
    // The first folder did not offer episode 2. Seeing it enabled now shows that the open works
    // out the episode commands afresh for each folder.
    EXPECT_TRUE(w.mnuViewEpisode[1]->isEnabled());
    EXPECT_EQ(Settings(), SettingsText(second.Path()));

    // A cancelled browser keeps everything as it is.
    w.mnuFileOpen->trigger();
    EXPECT_EQ(w.State.GameFolder, second.Path());
    EXPECT_EQ(ItemTexts(*w.lstMap).size(), 2u);
}

// The second folder is empty, so the open already fails at GAME.PAL, the first file it needs.
TEST_F(LoadTest, LaterFailedOpenLeavesTheWindowDisabledWithEpisodeCommandsUnchanged) {
    frmMain& w = StartOn(GameFolderOptions::AllEpisodes());
    TempDir broken;
    fake.browseAnswers.push_back(broken.Path());

    w.mnuFileOpen->trigger();

    // NotFound takes only a file name, so the path inside the other folder is written out here.
    EXPECT_EQ(fake.MessageTexts(),
              std::vector<std::string>{"Error: 53\r\nDescription: " + broken.File("GAME.PAL") + " not found."});
    ExpectDisabledAndEmpty();
    // The episode commands and the settings still describe the first folder, while
    // State.GameFolder has moved on to the broken one. After a failed open these do not agree.
    EXPECT_TRUE(w.mnuViewEpisode[1]->isEnabled());
    EXPECT_TRUE(w.mnuViewEpisode[2]->isEnabled());
    EXPECT_EQ(Settings(), SettingsText(gameDir.Path()));
    EXPECT_EQ(w.State.GameFolder, broken.Path());
}

// The first four flags say which archives are written for episodes 2 and 3; the last two are the
// enabled states expected from them. Episode 1 has both of its archives in every case.
struct AvailabilityCase {
    bool img2, map2, img3, map3;
    bool episode2, episode3;
};

class AvailabilityTest : public WindowTest, public ::testing::WithParamInterface<AvailabilityCase> {};

TEST_P(AvailabilityTest, EpisodeOfferedOnlyWithBothArchives) {
    const AvailabilityCase& c = GetParam();
    GameFolderOptions options;
    options.images = {true, c.img2, c.img3};
    options.maps = {true, c.map2, c.map3};
    frmMain& w = StartOn(options);

    EXPECT_TRUE(w.mnuViewEpisode[0]->isEnabled());
    EXPECT_EQ(w.mnuViewEpisode[1]->isEnabled(), c.episode2);
    EXPECT_EQ(w.mnuViewEpisode[2]->isEnabled(), c.episode3);
}

// Rows two and three leave out opposite halves of each pair, so neither archive is enough by
// itself. The last row offers episode 3 without episode 2, which shows that the two are judged
// independently.
INSTANTIATE_TEST_SUITE_P(Archives, AvailabilityTest,
                         ::testing::Values(AvailabilityCase{true, true, true, true, true, true},
                                           AvailabilityCase{true, false, false, true, false, false},
                                           AvailabilityCase{false, true, true, false, false, false},
                                           AvailabilityCase{true, true, false, false, true, false},
                                           AvailabilityCase{false, false, true, true, false, true}));

TEST_F(LoadTest, EpisodeSwitchLoadsTheEpisodeAndMovesTheCheckMark) {
    frmMain& w = StartOn(GameFolderOptions::AllEpisodes());

    // The menu array counts from 0 and State.Episode from 1, so index 2 is episode 3.
    w.mnuViewEpisode[2]->trigger();
    EXPECT_EQ(w.State.Episode, 3);
    EXPECT_FALSE(w.mnuViewEpisode[0]->isChecked());
    EXPECT_FALSE(w.mnuViewEpisode[1]->isChecked());
    EXPECT_TRUE(w.mnuViewEpisode[2]->isChecked());
    // The fixture episodes have 2, 3 and 4 maps. Going from four to three below would expose a row
    // left over from the earlier episode.
    EXPECT_EQ(ItemTexts(*w.lstMap), (std::vector<std::string>{"Map 0", "Map 1", "Map 2", "Map 3"}));
    EXPECT_EQ(w.State.MapCells, FixtureMaps(3)[0]);
    EXPECT_EQ(w.picMap->Image(), BitmapToQImage(*RenderMap(FixtureMaps(3)[0])));
    // The switch also loads the first image of group 1, although the Maps panel is the one on
    // show.
    EXPECT_EQ(w.CurrentBitmap, LoadImage(w.State, 1, 0));

    // Back to a smaller episode: exactly its maps remain listed.
    w.mnuViewEpisode[1]->trigger();
    EXPECT_EQ(w.State.Episode, 2);
    EXPECT_TRUE(w.mnuViewEpisode[1]->isChecked());
    EXPECT_FALSE(w.mnuViewEpisode[2]->isChecked());
    EXPECT_EQ(ItemTexts(*w.lstMap), (std::vector<std::string>{"Map 0", "Map 1", "Map 2"}));
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(fake.busyDepth, 0);
}

// IMG.2 is replaced only after the open, so its command is still enabled and the lack of groups
// comes to light during the switch. That is not an error: no message appears, the episode and
// check mark move, and then the command is disabled.
TEST_F(LoadTest, EpisodeWithoutGroupsIsDisabledAndTheWindowEmptied) {
    frmMain& w = StartOn(GameFolderOptions::AllEpisodes());
    // IMG.2 with no group at all.
    demo::WriteBytes(gameDir.File("IMG.2"), demo::BuildImageArchive({}));

    w.mnuViewEpisode[1]->trigger();

    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(w.State.Episode, 2);
    EXPECT_TRUE(w.mnuViewEpisode[1]->isChecked());
    EXPECT_FALSE(w.mnuViewEpisode[1]->isEnabled());
    EXPECT_TRUE(w.mnuViewEpisode[0]->isEnabled());
    EXPECT_TRUE(w.mnuViewEpisode[2]->isEnabled());
    ExpectDisabledAndEmpty();
}

// The same empty archive, met while opening the folder. A switch from the menu leaves the window
// disabled, but here it must end enabled with empty lists, and the folder is still remembered.
TEST_F(LoadTest, EpisodeOneWithoutGroupsStillEndsTheOpenEnabledAndRemembered) {
    WriteGameFolder(gameDir);
    demo::WriteBytes(gameDir.File("IMG.1"), demo::BuildImageArchive({}));
    RememberFolder(gameDir.Path());
    frmMain& w = Start();

    EXPECT_TRUE(fake.messages.empty());
    EXPECT_FALSE(w.mnuViewEpisode[0]->isEnabled());
    EXPECT_TRUE(w.mnuView->menuAction()->isEnabled());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.fra[i]->isEnabled());
    // The switch emptied every list, the sound list read before it too.
    for (const QtListBox* list : {w.lstMap.get(), w.lstGroup.get(), w.lstImage.get(), w.lstSound.get()})
        EXPECT_EQ(list->Count(), 0);
    EXPECT_TRUE(w.mnuViewFrame[0]->isChecked());
    EXPECT_EQ(Settings(), SettingsText(gameDir.Path()));
}

TEST_F(LoadTest, EpisodeSwitchFromTheMenuReportsAMissingArchiveAndTheWindowGoesOn) {
    frmMain& w = StartOn(GameFolderOptions::AllEpisodes());
    // Removed after the open had found it, so the episode 2 command can still be triggered and the
    // failure comes from the load itself.
    std::filesystem::remove(gameDir.File("MAP.2"));

    w.mnuViewEpisode[1]->trigger();

    EXPECT_EQ(fake.MessageTexts(), std::vector<std::string>{NotFound("MAP.2")});
    EXPECT_EQ(fake.busyDepth, 0);
    // The window still answers: episode 3 loads.
    w.mnuViewEpisode[2]->trigger();
    // Still the one message from before: loading episode 3 added none.
    EXPECT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(ItemTexts(*w.lstMap).size(), 4u);
}

TEST_F(LoadTest, FailedSettingsSaveIsReportedAndTheOpenStillSucceeds) {
    WriteGameFolder(gameDir);
    // The program's folder is gone, so the settings file cannot be written.
    Program().Folder = programDir.File("gone");
    fake.browseAnswers.push_back(gameDir.Path());
    frmMain& w = Start();

    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].request.Title, "Could not save INI file.");
    // rfind with position 0 tests for a prefix. The remainder of the text is left open.
    EXPECT_EQ(fake.messages[0].request.Text.rfind("clsINI.SaveFile: ", 0), 0u);
    EXPECT_EQ(fake.messages[0].request.Icon, MessageIcon::Stop);
    // The data stays loaded and the menu enabled, so a failed save does not undo the open.
    EXPECT_TRUE(w.mnuView->menuAction()->isEnabled());
    EXPECT_EQ(ItemTexts(*w.lstMap).size(), 2u);
}

TEST_F(LoadTest, ExitWritesNothingAndReleasesTheSettings) {
    frmMain& w = StartOn();
    // Without showing the window first, the isVisible check below would prove nothing about the
    // exit.
    Show();
    // With the file deleted beforehand, any write during the exit would bring it back and be
    // noticed.
    std::filesystem::remove(programDir.File(SettingsName()));

    w.mnuFileExit->trigger();

    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.SettingsIni, nullptr);
    EXPECT_FALSE(SettingsExist());
}

TEST_F(LoadTest, SettingsPathThatIsAFolderCountsAsNoSettings) {
    // A settings "file" that is a folder cannot be read as one; LoadINI treats it as missing,
    // so start-up asks for the folder instead.
    std::filesystem::create_directory(programDir.File(SettingsName()));
    frmMain& w = Start();
    EXPECT_EQ(fake.browses.size(), 1u);
    EXPECT_TRUE(w.State.GameFolder.empty());
    ExpectDisabledAndEmpty();
}

}  // namespace
}  // namespace gf::test
