// Pictures and sound files taken in for items of the fixture game, by pack's rules: colours to
// the palette (colour i is red i, green 255 - i, blue 7i mod 256), sounds of their entry's kind.
#include <gtest/gtest.h>

#include "audio/VoiceDecoder.h"
#include "audio/WavFile.h"
#include "edit/ArchiveEdits.h"
#include "export/Export.h"
#include "fixtures/GameFixture.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"
#include "gamedata/Game.h"
#include "modding/ItemImport.h"
#include "picture/BitmapFile.h"
#include "picture/PngFile.h"

namespace gf {
namespace {

using test::TempDir;

// Feeds picture and sound files built in memory to the import functions and checks the pixels,
// voices, warnings and errors they give. Pictures are first mapped alone to palette indices, then
// one is put in as an edit of an image group. A replacement comes back as an EditOutcome and
// leaves the game passed in as it was, so later calls still see the fixture's own entries; the
// last step turns one outcome's edits into contents and opens them as a game. This helper puts a
// mono header before raw sample bytes, so 4 bytes at 16 bits count as 2 samples.
Bytes wavFile(int rate, int bits, const Bytes& data) {
    Bytes out = wavHeader(rate, 1, bits, data.size() / static_cast<size_t>(bits / 8));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

class ItemImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeGameFolder(dir_);
        // The palette is taken from the game, so the folder must be set before gamePaletteOf runs.
        game_.folder = test::fixtureFolder(dir_);
        palette_ = gamePaletteOf(game_);
    }
    // Declared before game_, so it is destroyed after it: the directory object outlives the game
    // whose folder is made from it.
    TempDir dir_;
    EditedGame game_;
    PaletteRgb palette_{};
};

TEST_F(ItemImportTest, PicturesInTheGamesPaletteKeepTheirIndices) {
    // Every palette colour has its own red value, so each index can be recovered in one way only.
    // Four different values in two rows also show a flip: swapped rows would give 255, 17, 0, 200.
    const Bytes indices = {0, 200, 255, 17};
    const MappedImage png = importImage(encodeIndexedPng(2, 2, indices.data(), palette_), "a.png", palette_);
    EXPECT_EQ(png.image.pixels, indices);
    EXPECT_EQ(png.inexactPixels, 0u);
    // A bitmap as Export writes it: its colour table is the game's palette.
    const IndexedImage image{2, 2, indices};
    const MappedImage bmp = importImage(bitmapFile(image, loadPalette(game_.folder)), "a.bmp", palette_);
    EXPECT_EQ(bmp.image.pixels, indices);
}

TEST_F(ItemImportTest, OtherColoursTakeTheirEqualElseTheNearestAndAreCounted) {
    // Colour 10 is (10, 245, 70); (10, 245, 71) is 1 from it; (0, 255, 0) is colour 0.
    const Colour rgb[3] = {0x0AF546, 0x0AF547, 0x00FF00};
    const Bytes file = encodeRgbPng(3, 1, rgb);
    const ImportedImage mapped = importPicture(file, "a.png", palette_);
    EXPECT_EQ(mapped.image.pixels, (Bytes{10, 10, 0}));
    EXPECT_EQ(mapped.inexactPixels, 1u);
    // ASSERT ends the test here when the count is wrong, so warnings[0] is not read from an empty
    // list.
    ASSERT_EQ(mapped.warnings.size(), 1u);
    EXPECT_EQ(mapped.warnings[0], "a.png: 1 pixels have colours the game's palette lacks; they were given the nearest.");
    // With the last argument true, the same single inexact pixel is an error instead of a warning.
    EXPECT_EQ(test::errorOf([&] { importPicture(file, "a.png", palette_, true); }),
              "error 9: a.png: 1 pixels have colours the game's palette lacks (--exact allows none).");
    const EditOutcome replaced = replaceImageFromFile(game_, 1, 5, 0, file, "a.png");
    EXPECT_EQ(replaced.count, 1);
    ASSERT_EQ(replaced.warnings.size(), 1u);
    EXPECT_EQ(replaced.edits.groups.at({1, 5})->images[0].image.pixels, (Bytes{10, 10, 0}));
}

TEST_F(ItemImportTest, PicturesTooLargeForTheArchiveAreRefused) {
    // One pixel more than the largest side of 255, while the height of 1 is within range.
    const std::vector<uint8_t> wide(256, 1);
    EXPECT_EQ(test::errorOf([&] { importImage(encodeIndexedPng(256, 1, wide.data(), palette_), "w.png", palette_); }),
              "error 9: w.png: an image of 256 x 1 pixels; each side of an image of the game is 1 to 255.");
    EXPECT_EQ(test::errorNumberOf([&] { importImage(Bytes{1, 2, 3}, "x.png", palette_); }), 13);
}

TEST_F(ItemImportTest, SoundsMustBeOfTheirEntrysKindAndWaveFilesBecomeVoices) {
    const EditOutcome voice = replaceSound(game_, test::kFixtureSoundVoc, wavFile(8000, 8, {0, 128, 255}), "w.wav");
    EXPECT_EQ(voice.text, "Replace Sound 5");
    EXPECT_TRUE(voice.warnings.empty());
    const Pcm pcm = decodeVoice(*voice.edits.sounds.at(test::kFixtureSoundVoc), "VOC");
    EXPECT_EQ(pcm.sampleRate, 8000);
    EXPECT_EQ(pcm.samples.size(), 3u);
    // A voice's rate is 1000000 divided by a whole number: 1000000 / 23 gives 43478 and 1000000 /
    // 22 gives 45454, so 43478 is nearer to 44100. The four bytes are two little-endian samples,
    // -32768 and 0.
    const EditOutcome rounded = replaceSound(game_, test::kFixtureSoundVoc, wavFile(44100, 16, {0, 0x80, 0, 0}), "w.wav");
    ASSERT_EQ(rounded.warnings.size(), 1u);
    EXPECT_EQ(rounded.warnings[0], "w.wav: 44100 Hz is resampled to 43478 Hz, the nearest rate a voice holds.");
    // Two channels are mixed down to one, as pack mixes them.
    Bytes stereo = wavHeader(8000, 2, 8, 2);
    // Two frames of one byte per channel, (0, 128) and (255, 255), to match the frame count of 2
    // in the header.
    stereo.insert(stereo.end(), {0, 128, 255, 255});
    const EditOutcome mixed = replaceSound(game_, test::kFixtureSoundVoc, stereo, "s.wav");
    ASSERT_EQ(mixed.warnings.size(), 1u);
    EXPECT_EQ(mixed.warnings[0], "s.wav: 2 channels mixed down to one; a voice of the game is mono.");
    EXPECT_EQ(decodeVoice(*mixed.edits.sounds.at(test::kFixtureSoundVoc), "VOC").channels, 1);

    const Bytes midi = test::fixtureSoundEntry(test::kFixtureSoundMidi);
    const Bytes beep = test::fixtureSoundEntry(test::kFixtureSoundVoc);
    const Bytes junk = {'J', 'U', 'N', 'K'};
    EXPECT_EQ(replaceSound(game_, test::kFixtureSoundMidi, midi, "s.mid").count, 1);
    EXPECT_EQ(replaceSound(game_, test::kFixtureSoundJunk, junk, "j.bin").count, 1);
    // An entry of no recognised kind may become one, as pack lets it.
    EXPECT_EQ(replaceSound(game_, test::kFixtureSoundJunk, beep, "b.voc").count, 1);
    const EditOutcome added = replaceSound(game_, 20, beep, "b.voc");
    EXPECT_EQ(added.text, "Add Sound 20");
    // A file of the wrong kind gives error 13, even a wave file, which is taken for a voice entry
    // but not for a song. Junk is refused for the empty entry 20 though the junk entry takes it.
    // Entry 160 gets a good voice, so its error 9 comes from the entry number.
    const std::vector<std::tuple<int, Bytes, int>> refused = {
        {test::kFixtureSoundVoc, midi, 13},
        {test::kFixtureSoundMidi, beep, 13},
        {test::kFixtureSoundInstrumentBank, beep, 13},
        {test::kFixtureSoundMidi, wavFile(8000, 8, {1}), 13},
        {20, junk, 13},
        {160, beep, 9},
    };
    for (const auto& [entry, file, error] : refused)
        EXPECT_EQ(test::errorNumberOf([&] { replaceSound(game_, entry, file, "f"); }), error) << entry;
    EXPECT_EQ(test::errorOf([&] { replaceSound(game_, 20, junk, "j.bin"); }),
              "error 13: j.bin: sound entry 20 of SND.DAT is empty; it takes a voice, a song or a bank, and the file is none of them.");

    // Saved, the added entry is a voice of the sound list.
    const GameFolder edited = game_.folder.withContents(editedContents(game_.folder, added.edits));
    const Game game = openGame(edited);
    EXPECT_EQ(game.sounds[20].kind, SoundKind::Voice);
    EXPECT_EQ(readSoundEntry(game, 20), beep);
}

}  // namespace
}  // namespace gf
