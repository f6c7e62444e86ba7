// One edit of each kind flows back into the packed game, and nothing else changes.
#include <gtest/gtest.h>

#include <functional>

#include "ModTestSupport.h"
#include "audio/VoiceDecoder.h"
#include "audio/WavFile.h"
#include "demo/ArchiveBuilder.h"
#include "fixtures/GameFixture.h"
#include "fixtures/TempDir.h"
#include "modding/Pack.h"
#include "modding/TmxWriter.h"
#include "modding/Unpack.h"
#include "picture/PngFile.h"

namespace gf {
namespace {

using test::TempDir;

// Makes one valid edit at a time in an unpacked mod folder, packs it, and compares the whole
// packed game with what the edit should give. A table pairs each edit with a function that makes
// the same change to a view read from the untouched game, so a change anywhere else in the view
// shows up as a difference. Two further tests cover a wave file whose rate a voice cannot hold
// exactly and an image saved again with the same pixels. The helpers before the table build the
// pixels and sounds that the edits write.
struct EditCase {
    const char* what;
    std::function<void(const TempDir& work, const std::string& game)> edit;
    std::function<void(test::GameView& expected)> expect;
    std::vector<std::string> warnings = {};
};

// Pixel i gets seed + 3 * i modulo 256, so neighbours differ and a shifted or transposed image is
// noticed. With seed 9, pixel 82 is 255 and pixel 83 wraps to 2.
IndexedImage patterned(int width, int height, uint8_t seed) {
    IndexedImage im{width, height, Bytes(static_cast<size_t>(width) * height)};
    for (size_t i = 0; i < im.pixels.size(); ++i) im.pixels[i] = static_cast<uint8_t>(seed + 3 * i);
    return im;
}

Bytes bytes(const std::string& t) { return Bytes(t.begin(), t.end()); }

// A wave file of 8-bit mono samples at rate.
Bytes wav8(int rate, const Bytes& samples) {
    // At 8 bits and one channel a sample is one byte, so the vector's size serves as the length of
    // the data.
    Bytes out = wavHeader(rate, 1, 8, samples.size());
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

// Built once and shared. A case that lists no warnings demands that pack gives none.
const std::vector<EditCase>& editCases() {
    static const std::vector<EditCase> cases = {
        {"an image repainted in its own size",
         [](const TempDir& w, const std::string& game) {
             w.write("mod/images/Picture 1-005-01.png", test::indexedPngFile(patterned(5, 3, 40), game));
         },
         [](test::GameView& v) { v.episodes[1].images[{5, 0}] = patterned(5, 3, 40); }},
        {"an image of another size; its alias follows it",
         [](const TempDir& w, const std::string& game) {
             // 255 is the greatest width an image may have. The expected view changes this one
             // image, so the group's codes have to come out as they were.
             w.write("mod/images/Picture 1-001-01.png", test::indexedPngFile(patterned(255, 7, 9), game));
         },
         [](test::GameView& v) { v.episodes[1].images[{1, 0}] = patterned(255, 7, 9); }},
        {"an RGB image in the palette's colours",
         [](const TempDir& w, const std::string&) {
             // Colours of the fixture palette: index i is red i, green 255 - i, blue 7i mod 256.
             std::vector<uint32_t> rgb;
             // Each index is turned into its palette colour: 40 gives red 40, green 215 and blue
             // 280 - 256 = 24. Pack has to find the way back from colour to index.
             for (int i : {10, 20, 30, 40, 50, 60, 70, 80}) rgb.push_back(uint32_t(i) << 16 | uint32_t(255 - i) << 8 | (7 * i) % 256);
             w.write("mod/images/Picture 1-007-02.png", encodeRgbPng(8, 1, rgb.data()));
         },
         [](test::GameView& v) { v.episodes[1].images[{7, 1}] = {8, 1, {10, 20, 30, 40, 50, 60, 70, 80}}; }},
        {"an RGB image with a colour the palette lacks",
         [](const TempDir& w, const std::string&) {
             // Blue is 7 * 100 = 700, and 700 mod 256 = 188, so the first pixel matches exactly
             // and the warning counts the second alone.
             const uint32_t rgb[2] = {uint32_t(100) << 16 | uint32_t(155) << 8 | (700 % 256), 0x010101u};
             w.write("mod/images/Picture 1-007-01.png", encodeRgbPng(2, 1, rgb));
         },
         // (100, 155, 188) is entry 100; (1, 1, 1) lies nearest to entry 111, (111, 144, 9), at a sum of
         // squares of 110² + 143² + 8² = 32613 (worked out over all 256 entries by hand, in a script).
         [](test::GameView& v) { v.episodes[1].images[{7, 0}] = {2, 1, {100, 111}}; },
         {"images/Picture 1-007-01.png: 1 pixels have colours the game's palette lacks; they were given the nearest."}},
        {"a map redrawn",
         [](const TempDir& w, const std::string&) {
             MapCellTable cells = test::fixtureMaps(1)[1];
             // Cells run row by row, 64 to a row, so index 64 * 3 + 5 = 197 is column 5 of row 3.
             cells[64 * 3 + 5] = demo::cell(200, 17);
             cells[0] = demo::cell(0, 0);
             // The edit writes neither of the two tileset files named here, so the map has to pack
             // without them.
             w.write("mod/maps/Map 1-01.tmx", bytes(buildTmxMap(cells, "a.tsx", "b.tsx")));
         },
         [](test::GameView& v) {
             v.episodes[1].maps[1][64 * 3 + 5] = demo::cell(200, 17);
             v.episodes[1].maps[1][0] = demo::cell(0, 0);
         }},
        {"a voice replaced",
         [](const TempDir& w, const std::string&) { w.write("mod/sounds/Sound 005.voc", demo::makeVoiceBeep(330, 300)); },
         [](test::GameView& v) { v.soundBytes[5] = demo::makeVoiceBeep(330, 300); }},
        {"a voice given as a wave file",
         [](const TempDir& w, const std::string&) { w.write("mod/sounds/Sound 006.wav", wav8(11111, {1, 2, 3, 250})); },
         [](test::GameView& v) {
             // Header, one sound block of 4 samples at time constant 166 (11111 Hz), terminator.
             Bytes voc = bytes(std::string("Creative Voice File\x1A", 20));
             // After the 20-byte signature come the header size 26, version 1.10 and its check
             // value 0x1129. The sound block's length 6 counts the time constant, the codec byte
             // and 4 samples; the constant is 256 - 1000000 / 11111 = 166.
             for (int b : {26, 0, 0x0A, 0x01, 0x29, 0x11, 1, 6, 0, 0, 166, 0, 1, 2, 3, 250, 0}) voc.push_back(uint8_t(b));
             v.soundBytes[6] = voc;
         }},
        {"a song replaced",
         [](const TempDir& w, const std::string&) { w.write("mod/sounds/Song 003.mid", demo::makeMidiMelody({50, 52})); },
         [](test::GameView& v) { v.soundBytes[3] = demo::makeMidiMelody({50, 52}); }},
        {"the bank replaced",
         [](const TempDir& w, const std::string&) { w.write("mod/sounds/Bank 000.ibk", demo::makeInstrumentBank(128)); },
         [](test::GameView& v) { v.soundBytes[0] = demo::makeInstrumentBank(128); }},
    };
    return cases;
}

TEST(Edits, EachEditReadsBackAndNothingElseChanges) {
    for (const EditCase& c : editCases()) {
        SCOPED_TRACE(c.what);
        TempDir game, work;
        test::writeGameFolder(game);
        // Read from the game itself, not from the mod folder, so the expectation does not depend
        // on unpack.
        test::GameView expected = test::viewGame(game.path());
        unpackGame(game.path(), work.file("mod"), {});
        c.edit(work, game.path());
        const ModRunResult result = packGame(work.file("mod"), work.file("out"), {});
        std::vector<std::string> warnings;
        // Warnings start with the mod folder's path, which differs from run to run; the table
        // holds what follows it.
        for (const std::string& w : result.warnings) warnings.push_back(w.substr(work.file("mod/").size()));
        EXPECT_EQ(warnings, c.warnings);
        // The edit's effect is applied to the expected view, and the comparison below then covers
        // all the rest of the game as well.
        c.expect(expected);
        test::expectSameView(test::viewGame(work.file("out")), expected);
    }
}

// A voice stores its rate as a one-byte time constant. For 22050 Hz, 1000000 / 22050 is about
// 45.4, kept as 45, and 1000000 / 45 gives 22222 Hz.
TEST(Edits, AWaveFileAtAnotherRateSaysSo) {
    TempDir game, work;
    test::writeGameFolder(game);
    unpackGame(game.path(), work.file("mod"), {});
    work.write("mod/sounds/Sound 005.wav", wav8(22050, Bytes(100, 128)));
    const ModRunResult result = packGame(work.file("mod"), work.file("out"), {});
    // Must stop the test when it fails, because the next check reads the first warning.
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0],
              work.file("mod/sounds/Sound 005.wav") + ": 22050 Hz is stored as 22222 Hz, the nearest rate a voice holds.");
    const Pcm pcm = decodeVoice(test::viewGame(work.file("out")).soundBytes.at(5), "VOC 5");
    EXPECT_EQ(pcm.sampleRate, 22222);
    // As many frames as went in: the samples are kept and the rate alone is altered.
    EXPECT_EQ(pcm.frames(), 100u);
}

// Pack must judge an image by its pixels and not by the bytes of its PNG file.
TEST(Edits, AFileSavedAgainUnchangedIsNoEdit) {
    TempDir game, work;
    test::writeGameFolder(game);
    unpackGame(game.path(), work.file("mod"), {});
    // The same pixels in an RGB file: other bytes, the same image; the archive stays as it was.
    const IndexedImage im = test::viewGame(game.path()).episodes[1].images.at({5, 0});
    std::vector<uint32_t> rgb;
    // The fixture's 256 colours all differ, so each colour leads back to exactly one index.
    for (uint8_t i : im.pixels) rgb.push_back(uint32_t(i) << 16 | uint32_t(255 - i) << 8 | (7 * i) % 256);
    work.write("mod/images/Picture 1-005-01.png", encodeRgbPng(im.width, im.height, rgb.data()));
    packGame(work.file("mod"), work.file("out"), {});
    // Compares the raw archive, which is stricter than comparing views: a rewritten archive with
    // equal pixels could still differ in its bytes.
    EXPECT_EQ(work.read("out/IMG.1"), game.read("IMG.1"));
}

}  // namespace
}  // namespace gf
