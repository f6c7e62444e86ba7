// Tests of the export core: proposed names, dialog settings, saveBytes, sound entries, Export All.
#include "export/Export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>

#include "demo/ArchiveBuilder.h"
#include "fixtures/RaisedError.h"
#include "fixtures/FolderListing.h"
#include "fixtures/GameFixture.h"
#include "fixtures/TempDir.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/PaletteFiles.h"
#include "base/RuntimeError.h"
#include "gamedata/SoundArchive.h"
#include "picture/BitmapFile.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using test::namesIn;
using test::TempDir;

// Checks the helpers behind an export (names, dialog settings, the hex text of codes), then
// saveBytes, then whole runs over sounds and images. Most helpers are tested with tables of inputs
// and expected results. For the runs, LoadedSounds and LoadedImages write the fixture's game
// folder and load it; a test then exports it as it is, alters the loaded entries in memory, or
// changes the files on disk. Failures are judged by error number, often by description too, and by
// what the output folder holds afterwards.
TEST(ZeroPad, PadsWithZerosAndNeverCuts) {
    struct Case {
        int32_t value, width;
        const char* expected;
    };
    // The width is a minimum: 5678 with width 3 keeps its four digits, and a width of zero or less
    // pads nothing. INT32_MIN is included because it has no positive counterpart in 32 bits, so
    // negating it to get the digits would not work.
    const Case cases[] = {
        {7, 3, "007"},     {0, 2, "00"},        {123, 3, "123"},  {5678, 3, "5678"},
        {5, 0, "5"},       {5, -4, "5"},        {42, 1, "42"},    {1, 6, "000001"},
        // The sign is part of the right-aligned text; only the blanks before it become zeros.
        {-5, 3, "0-5"},    {-123, 2, "-123"},   {INT32_MIN, 3, "-2147483648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zeroPad(c.value, c.width), c.expected) << c.value << " width " << c.width;
}

TEST(ExportNames, PictureFileNameCountsImagesFromOne) {
    struct Case {
        int32_t episode, group, image;
        const char* expected;
    };
    // The image is counted from zero and written from one, with at least two digits and no upper
    // limit: image 99 becomes "100".
    const Case cases[] = {
        {1, 7, 0, "Picture 1-007-01.bmp"},   {1, 7, 2, "Picture 1-007-03.bmp"},
        {2, 15, 0, "Picture 2-015-01.bmp"},  {2, 15, 99, "Picture 2-015-100.bmp"},
        {3, 511, 254, "Picture 3-511-255.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureFileName(c.episode, c.group, c.image), c.expected);
}

TEST(ExportNames, SoundFileNameByKindUsesTheDirectoryNumber) {
    struct Case {
        int32_t entry;
        SoundKind kind;
        const char* expected;
    };
    // The bank's name ignores the entry number, so two banks in one archive share a file. A kind
    // outside the known ones gives an empty name, even when the value is not in the enumeration.
    const Case cases[] = {
        {5, SoundKind::Voice, "Sound 005.voc"},          {159, SoundKind::Voice, "Sound 159.voc"},
        {42, SoundKind::Midi, "Song 042.mid"},           {1, SoundKind::Midi, "Song 001.mid"},
        {0, SoundKind::InstrumentBank, "Gloamfell.ibk"}, {77, SoundKind::InstrumentBank, "Gloamfell.ibk"},
        {5, SoundKind::None, ""},                        {5, static_cast<SoundKind>(4), ""},
        {5, static_cast<SoundKind>(-1), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(soundFileName(c.entry, c.kind), c.expected)
            << c.entry << " kind " << static_cast<int>(c.kind);
}

TEST(ExportDialogs, SettingsPerItem) {
    struct Case {
        // A pointer, because soundSaveDialog gives null for a kind it does not know, while
        // imageSaveDialog returns a reference.
        const SaveDialogSpec* dialog;
        const char *title, *filter, *ext;
    };
    // In each row the default extension belongs to the first filter of the list.
    const Case cases[] = {
        {&imageSaveDialog(), "Save Image As...",
         "Bitmap Files (*.bmp);;PNG Files (*.png);;All Files (*)", "bmp"},
        {soundSaveDialog(SoundKind::Voice), "Save VOC As...",
         "VOC Files (*.voc);;Wave Files (*.wav);;All Files (*)", "voc"},
        {soundSaveDialog(SoundKind::Midi), "Save MIDI As...",
         "MIDI Files (*.mid);;Wave Files (*.wav);;All Files (*)", "mid"},
        {soundSaveDialog(SoundKind::InstrumentBank), "Save Instrument Bank As...",
         "Instrument Bank Files (*.ibk);;All Files (*)", "ibk"},
    };
    for (const Case& c : cases) {
        // Ends the test on a null dialog, since the next lines read through the pointer.
        ASSERT_NE(c.dialog, nullptr) << c.title;
        EXPECT_STREQ(c.dialog->title, c.title);
        EXPECT_STREQ(c.dialog->filter, c.filter);
        EXPECT_STREQ(c.dialog->defaultExt, c.ext);
    }
    // No dialog for an entry of no recognised kind.
    EXPECT_EQ(soundSaveDialog(SoundKind::None), nullptr);
    EXPECT_EQ(soundSaveDialog(static_cast<SoundKind>(4)), nullptr);
}

TEST(CodesText, FiveCharactersPerByteUpperCaseHex) {
    std::array<uint8_t, kCodeBytes> codes{};
    std::string zeros;
    // Each byte takes five characters, "0x", two digits and a space, and the space after the last
    // byte stays.
    for (int i = 0; i < kCodeBytes; ++i) zeros += "0x00 ";
    EXPECT_EQ(codesText(codes), zeros);

    codes[0] = 0;
    // 31 gives "0x1F" and 10 gives "0x0A", which covers upper-case letters and the leading zero.
    codes[1] = 31;
    codes[2] = 255;
    codes[3] = 10;
    codes[4] = 171;
    codes[89] = 0x5C;
    const std::string text = codesText(codes);
    // 90 bytes of five characters. Byte 89 is the last one, so its text starts at 89 * 5 = 445.
    ASSERT_EQ(text.size(), 450u);
    EXPECT_EQ(text.substr(0, 25), "0x00 0x1F 0xFF 0x0A 0xAB ");
    EXPECT_EQ(text.substr(445), "0x5C ");
}

TEST(SaveBytes, WritesExactlyTheData) {
    TempDir dir;
    const std::string file = dir.file("out.bin");
    // The 0 and the 255 must come through like any other byte; the data is not handled as text.
    const Bytes data = {1, 2, 3, 0, 255};
    // Overwriting is off, but the name is still free, so the file is written and the result is
    // true.
    EXPECT_TRUE(saveBytes(file, data, false, ""));
    EXPECT_EQ(dir.read("out.bin"), data);

    // Empty data still has to create the file, with a length of zero.
    EXPECT_TRUE(saveBytes(dir.file("empty.bin"), {}, true, ""));
    EXPECT_TRUE(fs::exists(toFsPath(dir.file("empty.bin"))));
    EXPECT_EQ(fs::file_size(toFsPath(dir.file("empty.bin"))), 0u);
}

TEST(SaveBytes, OverwriteReplacesAShorterContentWholly) {
    TempDir dir;
    // The old file is longer than the new data, 500 bytes against 10, so writing over its start
    // would leave a tail of 0xAA.
    dir.write("old.bmp", Bytes(500, 0xAA));
    const Bytes data(10, 0x11);
    EXPECT_TRUE(saveBytes(dir.file("old.bmp"), data, true, ""));
    EXPECT_EQ(dir.read("old.bmp"), data);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"old.bmp"});  // no temporary left
}

TEST(SaveBytes, NoOverwriteLeavesAnExistingFileUntouched) {
    TempDir dir;
    // A hidden file is no file for fileExists, but it is still not to be replaced.
    for (const char* name : {"keep.voc", ".hidden.voc"}) {
        dir.write(name, Bytes{9, 8, 7});
        // A name already taken is answered with false and is not raised as an error, unlike the
        // failures in the next test.
        EXPECT_FALSE(saveBytes(dir.file(name), Bytes{1}, false, "")) << name;
        EXPECT_EQ(dir.read(name), (Bytes{9, 8, 7})) << name;
    }
}

TEST(SaveBytes, FailedWriteRaisesNamingTheFileAndLeavesNothing) {
    TempDir dir;
    // The folder itself is missing, so the write cannot even begin. The error is 76 and its
    // description has to contain the full path.
    const std::string missing = joinPath(dir.file("no such folder"), "a.bmp");
    const auto raisedE = test::raisedBy([&] { saveBytes(missing, Bytes{1, 2}, true, ""); });
    ASSERT_TRUE(raisedE);
    const RuntimeError& e = *raisedE;
    EXPECT_EQ(errorNumber(e), 76);
    EXPECT_NE(e.description().find(missing), std::string::npos) << e.description();

    // A folder in the way of the file is not replaced.
    fs::create_directory(toFsPath(dir.file("taken.bmp")));
    const auto raisedF = test::raisedBy([&] { saveBytes(dir.file("taken.bmp"), Bytes{1}, true, ""); });
    ASSERT_TRUE(raisedF);
    const RuntimeError& f = *raisedF;
    // A folder under the target name gives a different number from a missing parent folder, 75 and
    // not 76, even though overwriting is allowed.
    EXPECT_EQ(errorNumber(f), 75);
    EXPECT_TRUE(fs::is_directory(toFsPath(dir.file("taken.bmp"))));
    // The folder is still the only entry, so the failed attempt has left no temporary file next to
    // it.
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"taken.bmp"});
}

// A game folder from the fixture, opened.
struct LoadedSounds {
    // Has to last as long as the game is used: readSoundEntry goes back to the archive in this
    // folder, as the test that removes the file shows.
    TempDir dir;
    Game game;
    LoadedSounds() {
        test::writeGameFolder(dir);
        game = test::fixtureGame(dir);
    }
};

TEST(ReadSoundEntry, GivesTheEntryBytesUnchanged) {
    LoadedSounds fixture;
    struct Case {
        int entry;
        const char* signature;
    };
    // Covers the bank, the song and both voices by the text each format starts with.
    const Case cases[] = {{test::kFixtureSoundInstrumentBank, "IBK"},
                          {test::kFixtureSoundMidi, "MThd"},
                          {test::kFixtureSoundVoc, "Creative Voice File"},
                          {test::kFixtureSoundVoc2, "Creative Voice File"}};
    for (const Case& c : cases) {
        const Bytes data = readSoundEntry(fixture.game, c.entry);
        EXPECT_EQ(data, test::fixtureSoundEntry(c.entry)) << c.entry;
        const std::string sig = c.signature;
        // Guards the range below, which would otherwise run past the end of an entry shorter than
        // its signature.
        ASSERT_GE(data.size(), sig.size());
        EXPECT_EQ(std::string(data.begin(), data.begin() + static_cast<long>(sig.size())), sig);
    }
}

TEST(ReadSoundEntry, EntryOutsideTheDirectoryIsASubscriptError) {
    LoadedSounds fixture;
    // One below the first entry, the first number past the last, and the largest possible value.
    for (int entry : {-1, kSoundEntryCount, INT32_MAX})
        EXPECT_EQ(test::errorNumberOf([&] { readSoundEntry(fixture.game, entry); }),
                  9)
            << entry;
}

TEST(ReadSoundEntry, VanishedArchiveIsFileNotFoundWithThePath) {
    LoadedSounds fixture;
    const std::string path = gamePath(fixture.game.folder, kSoundFile);
    // The game is already open, and the loss of the file is noticed only when the entry is read.
    fs::remove(toFsPath(path));
    const auto raised = test::raisedBy([&] { readSoundEntry(fixture.game, test::kFixtureSoundVoc); });
    ASSERT_TRUE(raised);
    const RuntimeError& e = *raised;
    EXPECT_EQ(errorNumber(e), 53);
    EXPECT_EQ(e.description(), path + " not found.");
}

TEST(ReadSoundEntry, EntryRunningPastTheEndNamesFileAndEntry) {
    TempDir dir;
    test::writeGameFolder(dir);
    const Bytes voc = demo::makeVoiceBeep();
    demo::ByteWriter snd;
    // Reserves 960 bytes for the directory, so the voice data begins right behind it.
    snd.resize(960);
    // A directory entry takes six bytes, two for the length and four for the offset. Entry 4
    // therefore has its length at 24 and its offset at 26.
    snd.u16(6 * 4, 60000).i32(6 * 4 + 2, 960).put(960, voc);  // claims far more than the file has
    // Entry 2 points at the same data but gives its true length, so it can be read in full.
    snd.u16(6 * 2, static_cast<uint16_t>(voc.size())).i32(6 * 2 + 2, 960);  // fits
    dir.write(kSoundFile, snd.data());
    const Game game = test::fixtureGame(dir);
    // Needed for the second half of the test: Export All skips entries of no recognised kind, and
    // the failure at entry 4 would never be reached.
    ASSERT_EQ(game.sounds[4].kind, SoundKind::Voice);

    const auto raised = test::raisedBy([&] { readSoundEntry(game, 4); });
    ASSERT_TRUE(raised);
    const RuntimeError& e = *raised;
    EXPECT_EQ(errorNumber(e), 62);
    EXPECT_NE(e.description().find("sound entry 4"), std::string::npos) << e.description();
    EXPECT_NE(e.description().find(kSoundFile), std::string::npos) << e.description();

    // Export All writes what comes before the bad entry and stops there.
    TempDir out;
    EXPECT_EQ(test::errorNumberOf([&] { exportAllSounds(game, out.path()); }),
              62);
    // Entry 2 comes before entry 4 in the list, so its file is complete when the run ends with the
    // error.
    EXPECT_EQ(namesIn(out.path()), std::set<std::string>{"Sound 002.voc"});
    EXPECT_EQ(out.read("Sound 002.voc"), voc);
}

TEST(ExportAllSounds, WritesEveryRecognisedEntryUnderItsName) {
    LoadedSounds fixture;
    TempDir out;
    // A name that the export does not use; the file must survive both runs unchanged.
    out.write("other.txt", Bytes{1});
    out.write("Sound 005.voc", Bytes(70000, 0));  // replaced without a question
    exportAllSounds(fixture.game, out.path());
    const std::set<std::string> expected = {"Gloamfell.ibk", "Song 003.mid", "Sound 005.voc",
                                            "Sound 006.voc", "other.txt"};
    EXPECT_EQ(namesIn(out.path()), expected);
    EXPECT_EQ(out.read("Gloamfell.ibk"), test::fixtureSoundEntry(test::kFixtureSoundInstrumentBank));
    EXPECT_EQ(out.read("Song 003.mid"), test::fixtureSoundEntry(test::kFixtureSoundMidi));
    EXPECT_EQ(out.read("Sound 005.voc"), test::fixtureSoundEntry(test::kFixtureSoundVoc));
    EXPECT_EQ(out.read("Sound 006.voc"), test::fixtureSoundEntry(test::kFixtureSoundVoc2));
    EXPECT_EQ(out.read("other.txt"), Bytes{1});

    // A second run gives the same files.
    exportAllSounds(fixture.game, out.path());
    EXPECT_EQ(namesIn(out.path()), expected);
    EXPECT_EQ(out.read("Sound 006.voc"), test::fixtureSoundEntry(test::kFixtureSoundVoc2));
}

TEST(ExportAllSounds, BankThenSongsThenVoicesAndTheHigherBankWins) {
    TempDir dir;
    test::writeGameFolder(dir);
    // The two banks are built with different arguments, so the bytes of the exported file tell
    // which one was kept.
    const Bytes bankLow = demo::makeInstrumentBank(4);
    const Bytes bankHigh = demo::makeInstrumentBank(6);
    std::vector<std::pair<int, Bytes>> entries = {{0, bankLow},
                                                  {1, demo::makeMidiMelody({60})},
                                                  {2, demo::makeMidiMelody({62, 64})}};
    // Gives each voice its own first argument, from 350 for entry 3 to 650 for entry 9, so files
    // under swapped names would be found.
    for (int i = 3; i <= 9; ++i) entries.push_back({i, demo::makeVoiceBeep(200 + 50 * i, 10)});
    // Entries 0 and 12 both export as "Gloamfell.ibk", and the file must end up with the bytes of
    // the higher entry.
    entries.push_back({12, bankHigh});
    // Replaces the fixture's archive before the game is opened, so the kinds are recognised from
    // these entries.
    dir.write(kSoundFile, demo::buildSoundArchive(entries));
    const Game game = test::fixtureGame(dir);

    TempDir out;
    exportAllSounds(game, out.path());
    std::set<std::string> expected = {"Gloamfell.ibk", "Song 001.mid", "Song 002.mid"};
    // Two fixed zeros are enough because the voices are numbered 3 to 9, a single digit each.
    for (int i = 3; i <= 9; ++i) expected.insert("Sound 00" + std::to_string(i) + ".voc");
    EXPECT_EQ(namesIn(out.path()), expected);
    EXPECT_EQ(out.read("Gloamfell.ibk"), bankHigh);
    for (const auto& [number, data] : entries) {
        const std::string name = soundFileName(number, game.sounds[static_cast<size_t>(number)].kind);
        // Entry 0 is left out because the file under its name holds the bytes of entry 12.
        if (number != 0) {
            EXPECT_EQ(out.read(name), data) << name;
        }
    }
}

TEST(ExportAllSounds, SkipsAbsentAndUnrecognisedEntries) {
    LoadedSounds fixture;
    // A kind left over with no data (length 0 or offset 0) is not written.
    fixture.game.sounds[20] = {0, 960, SoundKind::Voice};
    // A recognised kind is not enough for an entry to be written. Here the length is usable, but
    // an offset of zero counts as no data, and so does the negative one on the next line.
    fixture.game.sounds[21] = {100, 0, SoundKind::Midi};
    fixture.game.sounds[22] = {100, -5, SoundKind::Midi};
    TempDir out;
    exportAllSounds(fixture.game, out.path());
    // The same four files as from the unaltered fixture, so none of the three added entries has
    // produced one.
    EXPECT_EQ(namesIn(out.path()).size(), 4u);
    EXPECT_EQ(namesIn(out.path()).count("Sound 009.voc"), 0u);  // the junk entry
}

// A game folder from the fixture, opened, with episode e loaded.
struct LoadedImages {
    TempDir dir;
    Game game;
    Episode episode;
    // Writes the files of all episodes, so that a test can ask for one other than the first.
    explicit LoadedImages(int number = 1) {
        test::writeGameFolder(dir, test::GameFolderOptions::allEpisodes());
        game = test::fixtureGame(dir);
        episode = test::fixtureEpisode(dir, number);
    }
};

// The fixture's colours as a bitmap colour table holds them: blue, green, red, 0.
Palette fixtureColourTable() {
    Palette table{};
    for (int i = 0; i < 256; ++i) {
        const demo::Rgb rgb = test::fixtureColour(i);
        // The fixture gives red first and the table wants blue first, so the outer two are
        // exchanged.
        table[static_cast<size_t>(i)] = {rgb[2], rgb[1], rgb[0], 0};
    }
    return table;
}

// The bitmap file image that image j of group g of the fixture must give.
Bytes expectedBitmap(int episode, int group, int image) {
    const demo::ImageSpec picture = test::fixtureImage(episode, group, image);
    // A copy, because wrapInBitmapFile works in place: the pixels go in and the complete file
    // comes out in the same buffer.
    Bytes pixels = picture.pixels;
    wrapInBitmapFile(picture.width, picture.height, pixels, fixtureColourTable());
    return pixels;
}

TEST(ExportAllImages, WritesEveryImageOfEveryListedGroup) {
    // The episode number selects the archive and also appears in each name, so a fixed 1 in either
    // place would fail for episode 3.
    for (int episode : {1, 3}) {
        LoadedImages fixture(episode);
        TempDir out;
        exportAllImages(fixture.game, fixture.episode, out.path());
        const std::string e = std::to_string(episode);
        // Groups 1, 5 and 7 hold 2, 1 and 3 images; group 2 is a duplicate of group 1.
        const std::vector<std::tuple<int, int, std::string>> expected = {
            {1, 0, "Picture " + e + "-001-01.bmp"}, {1, 1, "Picture " + e + "-001-02.bmp"},
            {5, 0, "Picture " + e + "-005-01.bmp"}, {7, 0, "Picture " + e + "-007-01.bmp"},
            {7, 1, "Picture " + e + "-007-02.bmp"}, {7, 2, "Picture " + e + "-007-03.bmp"}};
        std::set<std::string> names;
        for (const auto& [g, k, name] : expected) {
            names.insert(name);
            EXPECT_EQ(out.read(name), expectedBitmap(episode, g, k)) << name;
            // Compares a second time, with the image read on its own through readEpisodeImage, so
            // that Export All and a single image give the same file.
            EXPECT_EQ(out.read(name), bitmapFile(readEpisodeImage(fixture.game.folder, fixture.episode, g, k), fixture.game.palette))
                << name;
        }
        // Compares the complete set, so a file for the duplicate group 2 would be noticed.
        EXPECT_EQ(namesIn(out.path()), names) << "episode " << episode;
    }
}

TEST(ExportAllImages, SkipsGroupsWithNoOffsetEvenWithImagesLeftOver) {
    LoadedImages fixture;
    // What an earlier episode may have left in a group that is absent now.
    fixture.episode.groups[9].offset = 0;
    // These are good images taken from group 5, which leaves the group's offset as the only reason
    // to skip them. Zero and a negative offset both count as absent.
    fixture.episode.groups[9].images = fixture.episode.groups[5].images;
    fixture.episode.groups[10].offset = -1;
    fixture.episode.groups[10].images = fixture.episode.groups[5].images;
    TempDir out;
    exportAllImages(fixture.game, fixture.episode, out.path());
    EXPECT_EQ(namesIn(out.path()).size(), 6u);
}

TEST(ExportAllImages, StopsAtTheFirstFailingImageKeepingWhatWasWritten) {
    LoadedImages fixture;
    // Image 1 of group 7 now claims pixels beyond the end of the archive.
    fixture.episode.groups[7].images[1].dataOffset = 0x7FFFFF00;
    TempDir out;
    EXPECT_EQ(test::errorNumberOf([&] { exportAllImages(fixture.game, fixture.episode, out.path()); }),
              62);
    // The failing image is "Picture 1-007-02.bmp", and these four come before it in list order, so
    // they must be there whatever the threads did.
    const std::set<std::string> written = {"Picture 1-001-01.bmp", "Picture 1-001-02.bmp",
                                           "Picture 1-005-01.bmp", "Picture 1-007-01.bmp"};
    // The image after the failing one may have been written meanwhile by another thread.
    std::set<std::string> found = namesIn(out.path());
    // Erasing a name that is not in the set does nothing, so both possible outcomes lead to the
    // same comparison.
    found.erase("Picture 1-007-03.bmp");
    EXPECT_EQ(found, written);
}

TEST(ExportAllImages, MissingArchiveOrFolderFailsAtTheFirstItem) {
    {
        LoadedImages fixture;
        const std::string path = gamePath(fixture.game.folder, kImageFileTemplate, 1);
        // The episode is already loaded, so the missing archive is noticed only when the first
        // image is to be read.
        fs::remove(toFsPath(path));
        TempDir out;
        const auto raised = test::raisedBy([&] { exportAllImages(fixture.game, fixture.episode, out.path()); });
    ASSERT_TRUE(raised);
    const RuntimeError& e = *raised;
        EXPECT_EQ(errorNumber(e), 53);
        EXPECT_EQ(e.description(), path + " not found.");
        EXPECT_TRUE(namesIn(out.path()).empty());
    }
    {
        LoadedImages fixture;
        TempDir out;
        // The export does not create its target folder; a missing one is an error with the same
        // number as in saveBytes.
        EXPECT_EQ(test::errorNumberOf([&] { exportAllImages(fixture.game, fixture.episode, out.file("gone")); }),
                  76);
    }
}

TEST(ExportAllImages, FolderWithATrailingSeparatorGivesTheSameFiles) {
    LoadedImages fixture;
    TempDir out;
    // The separator at the end must not find its way into the file names or send the files
    // elsewhere.
    exportAllImages(fixture.game, fixture.episode, out.path() + kPathSeparator);
    EXPECT_EQ(namesIn(out.path()).size(), 6u);
    EXPECT_EQ(out.read("Picture 1-005-01.bmp"), expectedBitmap(1, 5, 0));
}

TEST(ExportNames, MapFilesAndTheExtensionOfAFilter) {
    // Maps keep their number as it is, so 0 is written "00", unlike images, which count from one.
    // Without a format the name is that of a PNG, where pictures default to the bitmap.
    EXPECT_EQ(mapFileName(1, 0), "Map 1-00.png");
    EXPECT_EQ(mapFileName(3, 7, ImageFormat::Bmp), "Map 3-07.bmp");
    EXPECT_EQ(mapFileName(2, 123), "Map 2-123.png");
    const struct {
        const char* filter;
        const char* extension;
    } cases[] = {{"PNG Files (*.png)", "png"}, {"Wave Files (*.wav)", "wav"}, {"All Files (*)", ""},
                 {"Pictures (*.bmp *.dib)", "bmp"}, {"Odd (*.*)", ""}, {"", ""}};
    // The extension comes from the first pattern in the brackets, so "*.bmp *.dib" gives "bmp". A
    // pattern that allows any extension, or an empty filter, gives an empty text.
    for (const auto& c : cases) EXPECT_EQ(filterExtension(c.filter), c.extension) << c.filter;
}

TEST(ExportNames, AnImageIsAPngByItsNameOrByThePngFilterForABareName) {
    const struct {
        const char* path;
        const char* filter;
        const char* expected;
        ImageFormat format;
    } cases[] = {
        {"/o/typed", "PNG Files (*.png)", "/o/typed.png", ImageFormat::Png},
        {"/o/typed", "Bitmap Files (*.bmp)", "/o/typed", ImageFormat::Bmp},
        {"/o/a.PNG", "Bitmap Files (*.bmp)", "/o/a.PNG", ImageFormat::Png},
        {"/o/a.bmp", "PNG Files (*.png)", "/o/a.bmp", ImageFormat::Bmp},
        {"/o.d/typed", "PNG Files (*.png)", "/o.d/typed.png", ImageFormat::Png},
        {"", "PNG Files (*.png)", "", ImageFormat::Bmp},
    };
    // An extension in the typed name wins over the filter. Only a bare name follows the PNG filter
    // and gets ".png" added, and a dot in a folder name, as in "/o.d/typed", is no extension. An
    // empty path stays empty, so a file called just ".png" is not made up from it.
    for (const auto& c : cases) {
        const ImageSaveTarget t = imageSaveTarget(c.path, c.filter);
        EXPECT_EQ(t.path, c.expected) << c.path;
        EXPECT_EQ(t.format, c.format) << c.path;
    }
}

}  // namespace
}  // namespace gf
