// Tests of the export core: proposed names, dialog settings, SaveBytes, sound entries, Export All.
#include "export/modExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>

#include "demo/ArchiveBuilder.h"
#include "fixtures/GameFixture.h"
#include "fixtures/TempDir.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/PaletteFiles.h"
#include "gamedata/RuntimeError.h"
#include "gamedata/SoundArchive.h"
#include "picture/modAddBMPHeader.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Names of the ordinary files in a folder, sorted.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(ToFsPath(folder)))
        names.insert(e.path().filename().u8string());
    return names;
}

// Runs f and returns a copy of the error it raised, so the caller can check number and description
// after the exception is gone. Only RuntimeError is caught; an exception of another type passes
// through.
template <typename F>
RuntimeError CatchError(F&& f) {
    try {
        f();
    } catch (const RuntimeError& e) {
        return e;
    }
    // ADD_FAILURE marks the test as failed without leaving it, and the error with number 0 lets
    // the caller's remaining checks run.
    ADD_FAILURE() << "no RuntimeError was raised";
    return RuntimeError(0, "");
}

// The width is a minimum: 5678 at width 3 stays whole, and a zero or negative width adds nothing.
// For -5 at width 3 the aligned text is " -5", and its one blank becomes the zero of "0-5".
// INT32_MIN is included because its positive counterpart does not fit in 32 bits.
TEST(ZeroPad, PadsWithZerosAndNeverCuts) {
    struct Case {
        int32_t value, width;
        const char* expected;
    };
    const Case cases[] = {
        {7, 3, "007"},     {0, 2, "00"},        {123, 3, "123"},  {5678, 3, "5678"},
        {5, 0, "5"},       {5, -4, "5"},        {42, 1, "42"},    {1, 6, "000001"},
        // The sign is part of the right-aligned text; only the blanks before it become zeros.
        {-5, 3, "0-5"},    {-123, 2, "-123"},   {INT32_MIN, 3, "-2147483648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZeroPad(c.value, c.width), c.expected) << c.value << " width " << c.width;
}

// The image argument is an index from 0, while the name shows index + 1. The group is padded to
// three digits and the image number to two, so index 99 gives "100", which is wider than its
// padding and stays uncut.
TEST(ExportNames, PictureFileNameCountsImagesFromOne) {
    struct Case {
        int32_t episode, group, image;
        const char* expected;
    };
    const Case cases[] = {
        {1, 7, 0, "Picture 1-007-01.bmp"},   {1, 7, 2, "Picture 1-007-03.bmp"},
        {2, 15, 0, "Picture 2-015-01.bmp"},  {2, 15, 99, "Picture 2-015-100.bmp"},
        {3, 511, 254, "Picture 3-511-255.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureFileName(c.episode, c.group, c.image), c.expected);
}

// The entry number goes into the name as it is, with no + 1 as for pictures. An instrument bank
// ignores the number, so two banks in one archive share a single file name. A kind outside the
// three known ones gives an empty name.
TEST(ExportNames, SoundFileNameByKindUsesTheDirectoryNumber) {
    struct Case {
        int32_t entry, kind;
        const char* expected;
    };
    const Case cases[] = {
        {5, KindVoc, "Sound 005.voc"},         {159, KindVoc, "Sound 159.voc"},
        {42, KindMidi, "Song 042.mid"},        {1, KindMidi, "Song 001.mid"},
        {0, KindInstrumentBank, "Gloamfell.ibk"}, {77, KindInstrumentBank, "Gloamfell.ibk"},
        {5, KindNone, ""},                     {5, 4, ""},  {5, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoundFileName(c.entry, c.kind), c.expected) << c.entry << " kind " << c.kind;
}

// The image dialog comes back by reference and the sound dialogs by pointer, because a sound entry
// may have no dialog at all. Filter alternates description and pattern, separated by bars.
TEST(ExportDialogs, SettingsPerItem) {
    struct Case {
        const SaveDialogSpec* dialog;
        const char *title, *filter, *ext;
    };
    const Case cases[] = {
        {&ImageSaveDialog(), "Save Image As...", "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*",
         "bmp"},
        {SoundSaveDialog(KindVoc), "Save VOC As...", "VOC Files (*.voc)|*.voc|All Files (*.*)|*.*",
         "voc"},
        {SoundSaveDialog(KindMidi), "Save MIDI As...",
         "MIDI Files (*.mid)|*.mid|All Files (*.*)|*.*", "mid"},
        {SoundSaveDialog(KindInstrumentBank), "Save Instrument Bank As...",
         "Instrument Bank Files (*.ibk)|*.ibk|All Files (*.*)|*.*", "ibk"},
    };
    for (const Case& c : cases) {
        // Must be an ASSERT: the lines below dereference the pointer, and a null one would crash
        // the whole test program instead of failing this test.
        ASSERT_NE(c.dialog, nullptr) << c.title;
        EXPECT_STREQ(c.dialog->Title, c.title);
        EXPECT_STREQ(c.dialog->Filter, c.filter);
        EXPECT_STREQ(c.dialog->DefaultExt, c.ext);
    }
    // No dialog for an entry of no recognised kind.
    EXPECT_EQ(SoundSaveDialog(KindNone), nullptr);
    EXPECT_EQ(SoundSaveDialog(4), nullptr);
}

TEST(CodesText, FiveCharactersPerByteUpperCaseHex) {
    std::array<uint8_t, kCodeBytes> codes{};
    std::string zeros;
    // The blank follows each code, the last one included, so the text ends in a blank.
    for (int i = 0; i < kCodeBytes; ++i) zeros += "0x00 ";
    EXPECT_EQ(CodesText(codes), zeros);

    codes[0] = 0;
    codes[1] = 31;
    codes[2] = 255;
    codes[3] = 10;
    codes[4] = 171;
    // Index 89 is the last of the 90 codes; its text starts at 89 * 5 = 445, which is where the
    // substr below cuts.
    codes[89] = 0x5C;
    const std::string text = CodesText(codes);
    // 90 codes of five characters make 450. A failure has to stop the test here, since substr(445)
    // throws on a text shorter than that.
    ASSERT_EQ(text.size(), 450u);
    // The 25 characters cover the first five codes. 31 and 10 show the upper-case letters and the
    // leading zero: 0x1F and 0x0A.
    EXPECT_EQ(text.substr(0, 25), "0x00 0x1F 0xFF 0x0A 0xAB ");
    EXPECT_EQ(text.substr(445), "0x5C ");
}

TEST(SaveBytes, WritesExactlyTheData) {
    TempDir dir;
    const std::string file = dir.File("out.bin");
    // A zero in the middle and a 255 at the end show that the data is treated neither as text nor
    // as a terminated string.
    const Bytes data = {1, 2, 3, 0, 255};
    EXPECT_TRUE(SaveBytes(file, data, false));
    EXPECT_EQ(dir.Read("out.bin"), data);

    // Empty data still has to create a file, and overwrite = true must not require that one exists
    // already.
    EXPECT_TRUE(SaveBytes(dir.File("empty.bin"), {}, true));
    EXPECT_TRUE(fs::exists(ToFsPath(dir.File("empty.bin"))));
    EXPECT_EQ(fs::file_size(ToFsPath(dir.File("empty.bin"))), 0u);
}

TEST(SaveBytes, OverwriteReplacesAShorterContentWholly) {
    TempDir dir;
    // The old file is 50 times as long as the new data, so writing over its start without cutting
    // it would leave 490 old bytes for the comparison to find.
    dir.Write("old.bmp", Bytes(500, 0xAA));
    const Bytes data(10, 0x11);
    EXPECT_TRUE(SaveBytes(dir.File("old.bmp"), data, true));
    EXPECT_EQ(dir.Read("old.bmp"), data);
    EXPECT_EQ(FilesIn(dir.Path()), std::set<std::string>{"old.bmp"});  // no temporary left
}

TEST(SaveBytes, NoOverwriteLeavesAnExistingFileUntouched) {
    TempDir dir;
    // A hidden file is no file for FileExists, but it is still not to be replaced.
    for (const char* name : {"keep.voc", ".hidden.voc"}) {
        dir.Write(name, Bytes{9, 8, 7});
        // Refusing to overwrite is an ordinary result, reported as false; it is not raised as an
        // error.
        EXPECT_FALSE(SaveBytes(dir.File(name), Bytes{1}, false)) << name;
        EXPECT_EQ(dir.Read(name), (Bytes{9, 8, 7})) << name;
    }
}

TEST(SaveBytes, FailedWriteRaisesNamingTheFileAndLeavesNothing) {
    TempDir dir;
    // The parent folder does not exist and is not created by the save. Overwriting is allowed in
    // both halves of this test, so neither failure can come from the refusal to replace a file.
    const std::string missing = JoinPath(dir.File("no such folder"), "a.bmp");
    const RuntimeError e = CatchError([&] { SaveBytes(missing, Bytes{1, 2}, true); });
    EXPECT_EQ(e.Number(), ErrPathNotFound);
    EXPECT_NE(e.Description().find(missing), std::string::npos) << e.Description();

    // A folder in the way of the file is not replaced.
    fs::create_directory(ToFsPath(dir.File("taken.bmp")));
    const RuntimeError f = CatchError([&] { SaveBytes(dir.File("taken.bmp"), Bytes{1}, true); });
    EXPECT_EQ(f.Number(), ErrPathFileAccess);
    EXPECT_TRUE(fs::is_directory(ToFsPath(dir.File("taken.bmp"))));
    // FilesIn lists folders as well, so the blocking folder is the one expected name; a temporary
    // file left by the failed write would be a second.
    EXPECT_EQ(FilesIn(dir.Path()), std::set<std::string>{"taken.bmp"});
}

// A game folder from the fixture with its sound list loaded.
struct LoadedSounds {
    // Declared before state so that it is destroyed last: the folder on disk outlives the state
    // that refers to it.
    TempDir dir;
    GameState state;
    LoadedSounds() {
        // The files must exist before LoadSoundList reads the archive's directory into
        // state.Sounds. The list box is needed only for that call; the tests look at the state.
        test::WriteGameFolder(dir);
        state = test::FixtureState(dir);
        MemoryListBox list;
        LoadSoundList(state, list);
    }
};

TEST(ReadSoundEntry, GivesTheEntryBytesUnchanged) {
    LoadedSounds game;
    struct Case {
        int entry;
        const char* signature;
    };
    const Case cases[] = {{test::kFixtureSoundInstrumentBank, "IBK"},
                          {test::kFixtureSoundMidi, "MThd"},
                          {test::kFixtureSoundVoc, "Creative Voice File"},
                          {test::kFixtureSoundVoc2, "Creative Voice File"}};
    for (const Case& c : cases) {
        const Bytes data = ReadSoundEntry(game.state, c.entry);
        // Comparing with the fixture shows that the right bytes were cut out; the signature check
        // below shows, independently of that, that the entry is of the expected type.
        EXPECT_EQ(data, test::FixtureSoundEntry(c.entry)) << c.entry;
        const std::string sig = c.signature;
        // Guards the range below, which would run past the end of a vector shorter than the
        // signature.
        ASSERT_GE(data.size(), sig.size());
        EXPECT_EQ(std::string(data.begin(), data.begin() + static_cast<long>(sig.size())), sig);
    }
}

TEST(ReadSoundEntry, EntryOutsideTheDirectoryIsASubscriptError) {
    LoadedSounds game;
    // Valid entries run from 0 to kSoundEntryCount - 1, so the cases are the neighbours on both
    // sides and the largest 32-bit value.
    for (int entry : {-1, kSoundEntryCount, INT32_MAX})
        EXPECT_EQ(CatchError([&] { ReadSoundEntry(game.state, entry); }).Number(),
                  ErrSubscriptOutOfRange)
            << entry;
}

TEST(ReadSoundEntry, VanishedArchiveIsFileNotFoundWithThePath) {
    LoadedSounds game;
    const std::string path = GamePath(game.state, kSoundFile);
    // The sound list is already in memory when the archive goes, so the error has to come from
    // ReadSoundEntry opening the file itself.
    fs::remove(ToFsPath(path));
    const RuntimeError e = CatchError([&] { ReadSoundEntry(game.state, test::kFixtureSoundVoc); });
    EXPECT_EQ(e.Number(), ErrFileNotFound);
    EXPECT_EQ(e.Description(), path + " not found.");
}

TEST(ReadSoundEntry, EntryRunningPastTheEndNamesFileAndEntry) {
    TempDir dir;
    test::WriteGameFolder(dir);
    const Bytes voc = demo::MakeVocBeep();
    demo::ByteWriter snd;
    // Each directory record takes six bytes: a 16-bit length at 6 * n and a 32-bit offset two
    // bytes later. Entry 4 thus has its length at 24 and its offset at 26. The sound data starts
    // at 960, behind room for 160 records.
    snd.Resize(960);
    snd.U16(6 * 4, 60000).I32(6 * 4 + 2, 960).Put(960, voc);  // claims far more than the file has
    // Entry 2 points at the same sound as entry 4 but gives its true length, so there is one
    // readable entry ahead of the bad one.
    snd.U16(6 * 2, static_cast<uint16_t>(voc.size())).I32(6 * 2 + 2, 960);  // fits
    dir.Write(kSoundFile, snd.Data());
    GameState state = test::FixtureState(dir);
    MemoryListBox list;
    LoadSoundList(state, list);
    // The sound list accepts entry 4 as a VOC although its length is wrong, so the error appears
    // only on reading. Were the kind not recognised, Export All would skip the entry and the check
    // further down would prove nothing.
    ASSERT_EQ(state.Sounds[4].Kind, KindVoc);

    const RuntimeError e = CatchError([&] { ReadSoundEntry(state, 4); });
    EXPECT_EQ(e.Number(), ErrInputPastEndOfFile);
    EXPECT_NE(e.Description().find("sound entry 4"), std::string::npos) << e.Description();
    EXPECT_NE(e.Description().find(kSoundFile), std::string::npos) << e.Description();

    // Export All writes what comes before the bad entry and stops there.
    TempDir out;
    EXPECT_EQ(CatchError([&] { ExportAllSounds(state, out.Path()); }).Number(),
              ErrInputPastEndOfFile);
    // Entry 2 was written in full before entry 4 failed, and the failing entry left no file of its
    // own, not even an empty one.
    EXPECT_EQ(FilesIn(out.Path()), std::set<std::string>{"Sound 002.voc"});
    EXPECT_EQ(out.Read("Sound 002.voc"), voc);
}

TEST(ExportAllSounds, WritesEveryRecognisedEntryUnderItsName) {
    LoadedSounds game;
    TempDir out;
    // A file that is none of the export's own must survive with its content.
    out.Write("other.txt", Bytes{1});
    out.Write("Sound 005.voc", Bytes(70000, 0));  // replaced without a question
    ExportAllSounds(game.state, out.Path());
    const std::set<std::string> expected = {"Gloamfell.ibk", "Song 003.mid", "Sound 005.voc",
                                            "Sound 006.voc", "other.txt"};
    EXPECT_EQ(FilesIn(out.Path()), expected);
    EXPECT_EQ(out.Read("Gloamfell.ibk"), test::FixtureSoundEntry(test::kFixtureSoundInstrumentBank));
    EXPECT_EQ(out.Read("Song 003.mid"), test::FixtureSoundEntry(test::kFixtureSoundMidi));
    EXPECT_EQ(out.Read("Sound 005.voc"), test::FixtureSoundEntry(test::kFixtureSoundVoc));
    EXPECT_EQ(out.Read("Sound 006.voc"), test::FixtureSoundEntry(test::kFixtureSoundVoc2));
    EXPECT_EQ(out.Read("other.txt"), Bytes{1});

    // A second run gives the same files.
    ExportAllSounds(game.state, out.Path());
    // This time each target already exists, so the run passes only if Export All overwrites its
    // own earlier files and adds no copies under new names.
    EXPECT_EQ(FilesIn(out.Path()), expected);
    EXPECT_EQ(out.Read("Sound 006.voc"), test::FixtureSoundEntry(test::kFixtureSoundVoc2));
}

TEST(ExportAllSounds, BankThenSongsThenVoicesAndTheHigherBankWins) {
    TempDir dir;
    test::WriteGameFolder(dir);
    const Bytes bankLow = demo::MakeInstrumentBank(4);
    const Bytes bankHigh = demo::MakeInstrumentBank(6);
    std::vector<std::pair<int, Bytes>> entries = {{0, bankLow},
                                                  {1, demo::MakeMidiMelody({60})},
                                                  {2, demo::MakeMidiMelody({62, 64})}};
    // The first argument differs for each entry, from 350 for entry 3 to 650 for entry 9, so that
    // a sound saved under the wrong number can be told apart.
    for (int i = 3; i <= 9; ++i) entries.push_back({i, demo::MakeVocBeep(200 + 50 * i, 10)});
    entries.push_back({12, bankHigh});
    dir.Write(kSoundFile, demo::BuildSoundArchive(entries));
    GameState state = test::FixtureState(dir);
    MemoryListBox list;
    LoadSoundList(state, list);

    TempDir out;
    ExportAllSounds(state, out.Path());
    // Eleven entries give ten files, because banks 0 and 12 both go to Gloamfell.ibk. The later
    // write, that of entry 12, is the one that stays.
    std::set<std::string> expected = {"Gloamfell.ibk", "Song 001.mid", "Song 002.mid"};
    for (int i = 3; i <= 9; ++i) expected.insert("Sound 00" + std::to_string(i) + ".voc");
    EXPECT_EQ(FilesIn(out.Path()), expected);
    EXPECT_EQ(out.Read("Gloamfell.ibk"), bankHigh);
    for (const auto& [number, data] : entries) {
        // The name is built from the kind that LoadSoundList found, so an entry taken for the
        // wrong kind shows up here too.
        const std::string name = SoundFileName(number, state.Sounds[static_cast<size_t>(number)].Kind);
        // Entry 0 is left out because the file of its name now holds the bank of entry 12.
        if (number != 0) {
            EXPECT_EQ(out.Read(name), data) << name;
        }
    }
}

TEST(ExportAllSounds, SkipsAbsentAndUnrecognisedEntries) {
    LoadedSounds game;
    // A kind left over with no data (length 0 or offset 0) is not written.
    game.state.Sounds[20] = {0, 960, KindVoc};
    game.state.Sounds[21] = {100, 0, KindMidi};
    game.state.Sounds[22] = {100, -5, KindMidi};
    TempDir out;
    ExportAllSounds(game.state, out.Path());
    // Four is the number of recognised entries in the fixture, so none of the three planted
    // records was written.
    EXPECT_EQ(FilesIn(out.Path()).size(), 4u);
    EXPECT_EQ(FilesIn(out.Path()).count("Sound 009.voc"), 0u);  // the junk entry
}

// A game folder from the fixture with episode e's groups and the palette loaded.
struct LoadedImages {
    TempDir dir;
    GameState state;
    explicit LoadedImages(int episode = 1) {
        // Files for all episodes are written because a test may ask for an episode other than 1.
        test::WriteGameFolder(dir, test::GameFolderOptions::AllEpisodes());
        state = test::FixtureState(dir, episode);
        // Palette and groups are both loaded here because the export works from the state alone
        // and is given nothing but that and a folder.
        LoadPalette(state);
        MemoryListBox list;
        LoadImageGroups(state, list);
    }
};

// The bitmap file image that image j of group g of the fixture must give.
Bytes ExpectedBitmap(int episode, int group, int image) {
    const demo::ImageSpec picture = test::FixtureImage(episode, group, image);
    // A copy that can be changed: AddBMPHeader turns the pixel data into a complete bitmap file in
    // place.
    Bytes pixels = picture.pixels;
    AddBMPHeader(picture.width, picture.height, pixels);
    return pixels;
}

TEST(ExportAllImages, WritesEveryImageOfEveryListedGroup) {
    for (int episode : {1, 3}) {
        LoadedImages game(episode);
        TempDir out;
        ExportAllImages(game.state, out.Path());
        const std::string e = std::to_string(episode);
        // Groups 1, 5 and 7 hold 2, 1 and 3 images; group 2 is a duplicate of group 1.
        const std::vector<std::tuple<int, int, std::string>> expected = {
            {1, 0, "Picture " + e + "-001-01.bmp"}, {1, 1, "Picture " + e + "-001-02.bmp"},
            {5, 0, "Picture " + e + "-005-01.bmp"}, {7, 0, "Picture " + e + "-007-01.bmp"},
            {7, 1, "Picture " + e + "-007-02.bmp"}, {7, 2, "Picture " + e + "-007-03.bmp"}};
        std::set<std::string> names;
        for (const auto& [g, k, name] : expected) {
            names.insert(name);
            // The file is checked twice: against a bitmap built from the fixture's own picture,
            // and against LoadImage, so that an exported picture equals the one the program loads.
            // Index k is one less than the number in the name.
            EXPECT_EQ(out.Read(name), ExpectedBitmap(episode, g, k)) << name;
            EXPECT_EQ(out.Read(name), LoadImage(game.state, g, k)) << name;
        }
        // The comparison of whole sets also catches files too many, such as any written for the
        // duplicate group 2.
        EXPECT_EQ(FilesIn(out.Path()), names) << "episode " << episode;
    }
}

TEST(ExportAllImages, SkipsGroupsWithNoOffsetEvenWithImagesLeftOver) {
    LoadedImages game;
    // What an earlier episode may have left in a group that is absent now.
    game.state.Groups[9].Offset = 0;
    game.state.Groups[9].Images = game.state.Groups[5].Images;
    game.state.Groups[10].Offset = -1;
    game.state.Groups[10].Images = game.state.Groups[5].Images;
    TempDir out;
    ExportAllImages(game.state, out.Path());
    // Six is 2 + 1 + 3 for groups 1, 5 and 7; groups 9 and 10 would add one file each.
    EXPECT_EQ(FilesIn(out.Path()).size(), 6u);
}

TEST(ExportAllImages, StopsAtTheFirstFailingImageKeepingWhatWasWritten) {
    LoadedImages game;
    // Image 1 of group 7 now claims pixels beyond the end of the archive.
    game.state.Groups[7].Images[1].DataOffset = 0x7FFFFF00;
    TempDir out;
    EXPECT_EQ(CatchError([&] { ExportAllImages(game.state, out.Path()); }).Number(),
              ErrInputPastEndOfFile);
    // Groups and images go in ascending order, so everything before image 1 of group 7 is there.
    // Image 2 of that group is intact but is not reached, because the error ends the export.
    const std::set<std::string> written = {"Picture 1-001-01.bmp", "Picture 1-001-02.bmp",
                                           "Picture 1-005-01.bmp", "Picture 1-007-01.bmp"};
    EXPECT_EQ(FilesIn(out.Path()), written);
}

TEST(ExportAllImages, MissingArchiveOrFolderFailsAtTheFirstItem) {
    {
        LoadedImages game;
        const std::string path = GamePath(game.state, kImageFileTemplate);
        // The groups are still in memory, so the export starts and fails on reading its first
        // image.
        fs::remove(ToFsPath(path));
        TempDir out;
        const RuntimeError e = CatchError([&] { ExportAllImages(game.state, out.Path()); });
        EXPECT_EQ(e.Number(), ErrFileNotFound);
        EXPECT_EQ(e.Description(), path + " not found.");
        // An image is read before its file is created, so a failed read leaves the output folder
        // empty.
        EXPECT_TRUE(FilesIn(out.Path()).empty());
    }
    {
        // A fresh game is needed, as the archive of the first one is gone. Here reading works, and
        // the missing output folder is what fails; the export does not create it.
        LoadedImages game;
        TempDir out;
        EXPECT_EQ(CatchError([&] { ExportAllImages(game.state, out.File("gone")); }).Number(),
                  ErrPathNotFound);
    }
}

TEST(ExportAllImages, FolderWithATrailingSeparatorGivesTheSameFiles) {
    LoadedImages game;
    TempDir out;
    // The separator must not be doubled or become part of a file name; finding the same six files
    // in the folder itself shows that.
    ExportAllImages(game.state, out.Path() + kPathSeparator);
    EXPECT_EQ(FilesIn(out.Path()).size(), 6u);
    EXPECT_EQ(out.Read("Picture 1-005-01.bmp"), ExpectedBitmap(1, 5, 0));
}

}  // namespace
}  // namespace gf
