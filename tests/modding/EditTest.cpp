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

#include <png.h>

#include <filesystem>

namespace gf {
namespace {

using test::TempDir;

// One row of the table below. The driver test runs edit on a freshly unpacked mod folder, packs
// that folder, applies expect to a view of the original game and compares it with a view of the
// packed one, so edit and expect must describe the same change. An empty changed list, as for the
// bank replaced by itself, asks for every game file to come back identical.
struct EditCase {
    const char* what;
    std::vector<std::string> changed;  // the game files that change; the others come back byte for byte
    // game is the folder of the original game, not of the mod; the cases that write indexed PNG
    // files hand it on to test::indexedPngFile.
    std::function<void(const TempDir& work, const std::string& game)> edit;
    std::function<void(test::GameView& expected)> expect;
    // Compared in full and in order, with the mod folder's path cut off the front. A case that
    // leaves this out requires packing to warn about nothing.
    std::vector<std::string> warnings = {};
};

// Pixel i is seed + 3i modulo 256: patterned(5, 3, 40) runs 40, 43, 46 up to 82. As 3 shares no
// factor with 256, a value returns only after 256 pixels, so shifted or swapped pixels show up in
// a comparison.
IndexedImage patterned(int width, int height, uint8_t seed) {
    IndexedImage im{width, height, Bytes(static_cast<size_t>(width) * height)};
    for (size_t i = 0; i < im.pixels.size(); ++i) im.pixels[i] = static_cast<uint8_t>(seed + 3 * i);
    return im;
}

Bytes bytes(const std::string& t) { return Bytes(t.begin(), t.end()); }

// A wave file of 8-bit mono samples at rate.
Bytes wav8(int rate, const Bytes& samples) {
    // The last argument counts frames, not bytes. They are equal for 8-bit mono; the stereo case
    // below passes 2 for its 4 bytes.
    Bytes out = wavHeader(rate, 1, 8, samples.size());
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

// A voice file's header as this program writes it: signature, header size 26, version 1.10 and
// its check word.
Bytes voiceHeader() {
    // The 19 letters and spaces plus the closing 0x1A byte make the length of 20.
    Bytes voc = bytes(std::string("Creative Voice File\x1A", 20));
    // Three 16-bit words, low byte first: 26, 0x010A and 0x1129. The check word is the complement
    // of the version plus 0x1234: 0xFEF5 + 0x1234 = 0x11129, of which the low 16 bits are 0x1129.
    for (int b : {26, 0, 0x0A, 0x01, 0x29, 0x11}) voc.push_back(uint8_t(b));
    return voc;
}

// Takes its bytes by value, so the caller's header is not altered. The ints let the cases list
// plain numbers without casts; each is cut to its low 8 bits.
Bytes withBytes(Bytes b, std::initializer_list<int> more) {
    for (int v : more) b.push_back(uint8_t(v));
    return b;
}

// A PNG of RGBA pixels (red, green, blue, alpha each), as painting programs save them.
Bytes rgbaPng(int width, int height, const std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and only reports in size how much memory the file
    // needs. The second call fills a buffer of that size and sets size to the bytes really
    // written, to which the result is then cut. A row stride of 0 means rows packed without gaps.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    Bytes out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// The fixture palette's colour of index i: red i, green 255 - i, blue 7i mod 256.
std::vector<uint8_t> fixtureRgba(int i, int alpha) { return {uint8_t(i), uint8_t(255 - i), uint8_t((7 * i) % 256), uint8_t(alpha)}; }

// The sound list with text added in entry order.
void listSound(test::GameView& v, const std::string& text) {
    // The entry number follows the first space, whatever the kind before it: "VOC 9" gives 9 and
    // "MIDI 7" gives 7. The text goes before the first larger number, or at the end if there is
    // none, which relies on the list being in entry order already.
    const auto entry = [](const std::string& t) { return std::stoi(t.substr(t.find(' ') + 1)); };
    auto at = std::find_if(v.sounds.begin(), v.sounds.end(), [&](const std::string& t) { return entry(t) > entry(text); });
    v.sounds.insert(at, text);
}

// A group added to episode 1's view: its list text in number order, its images with zero extras.
void addGroupToView(test::GameView& v, int group, const std::vector<IndexedImage>& images) {
    // The number starts after the six characters of "Group ". Comparing numbers rather than texts
    // puts group 20 behind group 7, where sorting the texts would put it in front. The group's
    // codes are not set here; a caller has to fill them in itself.
    std::vector<std::string>& groups = v.episodes[1].groups;
    const auto at = std::find_if(groups.begin(), groups.end(), [&](const std::string& t) { return std::stoi(t.substr(6)) > group; });
    groups.insert(at, "Group " + std::to_string(group));
    for (size_t j = 0; j < images.size(); ++j) {
        v.episodes[1].images[{group, int(j)}] = images[j];
        v.episodes[1].extras[{group, int(j)}] = {0, 0};
    }
}

// The cases write files into the unpacked folder and name the same items in the view. Picture
// files count from 1 and the view from 0, so "Picture 1-005-01.png" is image {5, 0} of episode 1;
// map files and sound entries carry the same number in both. The table is built once, at the first
// call.
const std::vector<EditCase>& editCases() {
    static const std::vector<EditCase> cases = {
        {"an image repainted in its own size", {"IMG.1"},
         [](const TempDir& w, const std::string& game) {
             w.write("mod/images/Picture 1-005-01.png", test::indexedPngFile(patterned(5, 3, 40), game));
         },
         [](test::GameView& v) { v.episodes[1].images[{5, 0}] = patterned(5, 3, 40); }},
        {"an image of another size; its alias follows it", {"IMG.1"},
         [](const TempDir& w, const std::string& game) {
             w.write("mod/images/Picture 1-001-01.png", test::indexedPngFile(patterned(255, 7, 9), game));
         },
         [](test::GameView& v) { v.episodes[1].images[{1, 0}] = patterned(255, 7, 9); }},
        {"an RGB image in the palette's colours", {"IMG.1"},
         [](const TempDir& w, const std::string&) {
             // Colours of the fixture palette: index i is red i, green 255 - i, blue 7i mod 256.
             std::vector<uint32_t> rgb;
             // Each colour is packed as 0xRRGGBB. For i = 40 that is red 40, green 215 and blue
             // 280 - 256 = 24, or 0x28D718. Since every entry has its own red value, each of these
             // colours can match only one index.
             for (int i : {10, 20, 30, 40, 50, 60, 70, 80}) rgb.push_back(uint32_t(i) << 16 | uint32_t(255 - i) << 8 | (7 * i) % 256);
             w.write("mod/images/Picture 1-007-02.png", encodeRgbPng(8, 1, rgb.data()));
         },
         [](test::GameView& v) { v.episodes[1].images[{7, 1}] = {8, 1, {10, 20, 30, 40, 50, 60, 70, 80}}; }},
        {"an RGB image with a colour the palette lacks", {"IMG.1"},
         [](const TempDir& w, const std::string&) {
             // Red 1 occurs only in entry 1, which is (1, 254, 7), so 0x010101 has no exact match.
             // The first pixel has one, which is why the warning counts a single pixel.
             const uint32_t rgb[2] = {uint32_t(100) << 16 | uint32_t(155) << 8 | (700 % 256), 0x010101u};
             w.write("mod/images/Picture 1-007-01.png", encodeRgbPng(2, 1, rgb));
         },
         // (100, 155, 188) is entry 100; (1, 1, 1) lies nearest to entry 111, (111, 144, 9), at a sum of
         // squares of 110² + 143² + 8² = 32613 (worked out over all 256 entries by hand, in a script).
         [](test::GameView& v) { v.episodes[1].images[{7, 0}] = {2, 1, {100, 111}}; },
         {"images/Picture 1-007-01.png: 1 pixels have colours the game's palette lacks; they were given the nearest."}},
        {"a map redrawn", {"MAP.1"},
         [](const TempDir& w, const std::string&) {
             MapCellTable cells = test::fixtureMaps(1)[1];
             // Cells are stored row by row, 64 to a row, so this is column 5 of row 3.
             cells[64 * 3 + 5] = demo::cell(200, 17);
             cells[0] = demo::cell(0, 0);
             // The tileset names are made up and differ from those in the case that adds a map;
             // the cells expected back do not depend on them.
             w.write("mod/maps/Map 1-01.tmx", bytes(buildTmxMap(cells, "a.tsx", "b.tsx")));
         },
         [](test::GameView& v) {
             v.episodes[1].maps[1][64 * 3 + 5] = demo::cell(200, 17);
             v.episodes[1].maps[1][0] = demo::cell(0, 0);
         }},
        {"a voice replaced", {"SND.DAT"},
         [](const TempDir& w, const std::string&) { w.write("mod/sounds/Sound 005.voc", demo::makeVoiceBeep(330, 300)); },
         [](test::GameView& v) { v.soundBytes[5] = demo::makeVoiceBeep(330, 300); }},
        {"a voice given as a wave file", {"SND.DAT"},
         [](const TempDir& w, const std::string&) { w.write("mod/sounds/Sound 006.wav", wav8(11111, {1, 2, 3, 250})); },
         [](test::GameView& v) {
             // Header, one sound block of 4 samples at time constant 166 (11111 Hz), terminator.
             Bytes voc = bytes(std::string("Creative Voice File\x1A", 20));
             // After the header comes block type 1 with a three-byte length, low byte first: 6 is
             // the time constant, the codec and 4 samples. The time constant is 256 - 1000000 /
             // rate, here 256 - 90 = 166. The last 0 ends the file.
             for (int b : {26, 0, 0x0A, 0x01, 0x29, 0x11, 1, 6, 0, 0, 166, 0, 1, 2, 3, 250, 0}) voc.push_back(uint8_t(b));
             v.soundBytes[6] = voc;
         }},
        {"a song replaced", {"SND.DAT"},
         [](const TempDir& w, const std::string&) { w.write("mod/sounds/Song 003.mid", demo::makeMidiMelody({50, 52})); },
         [](test::GameView& v) { v.soundBytes[3] = demo::makeMidiMelody({50, 52}); }},
        // The fixture's bank is this one: the archive stays as it was.
        {"the bank replaced by the same bank", {},
         [](const TempDir& w, const std::string&) { w.write("mod/sounds/Bank 000.ibk", demo::makeInstrumentBank(128)); },
         [](test::GameView& v) { v.soundBytes[0] = demo::makeInstrumentBank(128); }},
        {"a voice given only as a wave file, its .voc removed", {"SND.DAT"},
         [](const TempDir& w, const std::string&) {
             // With the .voc gone, the wave file alone has to supply the entry. In the earlier
             // case the wave file is added without removing anything, and its samples are still
             // the ones expected.
             std::filesystem::remove(w.file("mod/sounds/Sound 006.voc"));
             w.write("mod/sounds/Sound 006.wav", wav8(11111, {1, 2, 3, 250}));
         },
         [](test::GameView& v) { v.soundBytes[6] = withBytes(voiceHeader(), {1, 6, 0, 0, 166, 0, 1, 2, 3, 250, 0}); }},
        {"a stereo wave file, mixed down", {"SND.DAT"},
         [](const TempDir& w, const std::string&) {
             // Two frames of two channels, so four sample bytes follow, left and right in turn:
             // (100, 200) and (0, 255).
             Bytes wav = wavHeader(8000, 2, 8, 2);
             for (int b : {100, 200, 0, 255}) wav.push_back(uint8_t(b));
             w.write("mod/sounds/Sound 005.wav", wav);
         },
         // The means: (100 + 200) / 2 = 150; 0 and 255 lie 128 and 127 from silence (128), their
         // mean half a step below it, rounded away from silence to 127. Time constant 131: 8000 Hz.
         [](test::GameView& v) { v.soundBytes[5] = withBytes(voiceHeader(), {1, 4, 0, 0, 131, 0, 150, 127, 0}); },
         {"sounds/Sound 005.wav: 2 channels mixed down to one; a voice of the game is mono."}},
        {"a stereo voice, mixed down", {"SND.DAT"},
         [](const TempDir& w, const std::string&) {
             // One new-format block: 11025 Hz, 8 bits, 2 channels, codec 0; frames (100, 200), (0, 255).
             w.write("mod/sounds/Sound 005.voc",
                     withBytes(voiceHeader(), {9, 16, 0, 0, 0x11, 0x2B, 0, 0, 8, 2, 0, 0, 0, 0, 0, 0, 100, 200, 0, 255, 0}));
         },
         // The same means as the wave file's, as one channel in a block of the same kind.
         [](test::GameView& v) {
             // The block shrinks with its samples: 12 bytes of fields and now 2 of samples give a
             // length of 14 instead of 16, and the channel count drops to 1. The rate stays
             // 0x2B11, which is 11025.
             v.soundBytes[5] = withBytes(voiceHeader(), {9, 14, 0, 0, 0x11, 0x2B, 0, 0, 8, 1, 0, 0, 0, 0, 0, 0, 150, 127, 0});
         },
         {"sounds/Sound 005.voc: 2 channels mixed down to one; a voice of the game is mono."}},
        {"a 16-bit voice whose block length is 8 bytes short", {"SND.DAT"},
         [](const TempDir& w, const std::string&) {
             // 12 bytes of fields and 4 of samples, but a length of 8.
             w.write("mod/sounds/Sound 005.voc", withBytes(voiceHeader(), {9, 8, 0, 0, 0x11, 0x2B, 0, 0, 16, 1, 4, 0, 0, 0, 0, 0,
                                                                        0x34, 0x12, 0xCC, 0xED, 0}));
         },
         [](test::GameView& v) {
             // Only the length differs from the file given: 12 + 4 = 16. Taken at its word, a
             // length of 8 would end the block inside its own fields, where the next byte is 0 and
             // would pass for the terminator, losing both samples (0x1234 and 0xEDCC, that is 4660
             // and -4660).
             v.soundBytes[5] = withBytes(voiceHeader(), {9, 16, 0, 0, 0x11, 0x2B, 0, 0, 16, 1, 4, 0, 0, 0, 0, 0,
                                                         0x34, 0x12, 0xCC, 0xED, 0});
         },
         {"sounds/Sound 005.voc: the length of block 1 (type 9) is 8 bytes short of its data, as some programs write it; "
          "it is read, and stored, with its length mended."}},
        {"an RGBA image with a transparent pixel", {"IMG.1"},
         [](const TempDir& w, const std::string&) {
             std::vector<uint8_t> rgba = fixtureRgba(10, 255);
             // The transparent pixel still stores the exact colour of entry 20, so it maps to
             // index 20 and draws only the warning about transparency, none about a missing
             // colour.
             for (uint8_t b : fixtureRgba(20, 0)) rgba.push_back(b);
             w.write("mod/images/Picture 1-007-01.png", rgbaPng(2, 1, rgba));
         },
         [](test::GameView& v) { v.episodes[1].images[{7, 0}] = {2, 1, {10, 20}}; },
         {"images/Picture 1-007-01.png: 1 pixels are transparent; the game's images have no transparency, so they keep "
          "the colour stored under them."}},
        {"an entry of no kind becomes a voice", {"SND.DAT"},
         [](const TempDir& w, const std::string&) { w.write("mod/sounds/Entry 009.bin", demo::makeVoiceBeep()); },
         [](test::GameView& v) {
             // The file keeps its .bin name, yet the entry is expected in the list as a voice, so
             // its kind has to come from the content.
             v.soundBytes[9] = demo::makeVoiceBeep();
             listSound(v, "VOC 9");
         }},
        {"a map added after the last", {"MAP.1"},
         [](const TempDir& w, const std::string&) {
             MapCellTable cells = test::fixtureMaps(1)[0];
             cells[7] = demo::cell(9, 4);
             w.write("mod/maps/Map 1-02.tmx", bytes(buildTmxMap(cells, "Episode 1 plane 0.tsx", "Episode 1 plane 1.tsx")));
         },
         [](test::GameView& v) {
             MapCellTable cells = test::fixtureMaps(1)[0];
             cells[7] = demo::cell(9, 4);
             // The new map lands at index 2, the number in its file name, because the fixture's
             // last map is number 1.
             v.episodes[1].maps.push_back(cells);
         }},
        {"the last map removed", {"MAP.1"},
         [](const TempDir& w, const std::string&) { std::filesystem::remove(w.file("mod/maps/Map 1-01.tmx")); },
         [](test::GameView& v) { v.episodes[1].maps.pop_back(); },
         {"maps/Map 1-01.tmx is gone: map 1 of MAP.1 is removed (items are numbered by their place, so only the last "
          "ones can go)."}},
        {"an image added after a group's last", {"IMG.1"},
         [](const TempDir& w, const std::string& game) {
             w.write("mod/images/Picture 1-005-02.png", test::indexedPngFile(patterned(4, 6, 70), game));
         },
         [](test::GameView& v) {
             v.episodes[1].images[{5, 1}] = patterned(4, 6, 70);
             v.episodes[1].extras[{5, 1}] = {0, 0};
             // Byte 2 of a group's codes follows its number of images: here it becomes 2 when a
             // second image is added. The cases below that remove an image or add a group change
             // it in the same way.
             v.episodes[1].codes[5][2] = 2;
         }},
        {"a group's last image removed", {"IMG.1"},
         [](const TempDir& w, const std::string&) { std::filesystem::remove(w.file("mod/images/Picture 1-007-03.png")); },
         [](test::GameView& v) {
             // The image and its extras go together; leaving either in the expected view would
             // make it differ from the packed game.
             v.episodes[1].images.erase({7, 2});
             v.episodes[1].extras.erase({7, 2});
             v.episodes[1].codes[7][2] = 2;
         },
         {"images/Picture 1-007-03.png is gone: image 2 of group 7 of IMG.1 is removed (items are numbered by their "
          "place, so only the last ones can go)."}},
        {"a group added in an empty slot, its codes from a file", {"IMG.1"},
         [](const TempDir& w, const std::string& game) {
             w.write("mod/images/Picture 1-020-01.png", test::indexedPngFile(patterned(3, 3, 1), game));
             w.write("mod/images/Picture 1-020-02.png", test::indexedPngFile(patterned(2, 5, 2), game));
             std::string codes;
             // Ninety numbers, with a line break after every fifteenth and spaces elsewhere. Each
             // tenth puts 0x before decimal digits, so k = 9 writes 0x10, read as 16, and k = 89
             // writes 0x18, read as 24. This covers both notations and both separators.
             for (int k = 0; k < 90; ++k) codes += (k % 10 == 9 ? "0x" : "") + std::to_string(k % 10 == 9 ? 10 + k / 10 : k) + (k % 15 == 14 ? "\n" : " ");
             w.writeText("mod/images/Group 1-020 codes.txt", codes);
         },
         [](test::GameView& v) {
             addGroupToView(v, 20, {patterned(3, 3, 1), patterned(2, 5, 2)});
             // Byte k is k, but each tenth given in hexadecimal: 0x10 + k / 10, that is 16 + k / 10.
             for (int k = 0; k < 90; ++k) v.episodes[1].codes[20][static_cast<size_t>(k)] = uint8_t(k % 10 == 9 ? 16 + k / 10 : k);
             // The loop already gave this byte the value 2, as k is 2 there. Setting it again
             // states the rule that it holds the image count, which would win if the case had
             // another number of images.
             v.episodes[1].codes[20][2] = 2;
         }},
        {"a group added in an empty slot without codes", {"IMG.1"},
         [](const TempDir& w, const std::string& game) {
             w.write("mod/images/Picture 1-003-01.png", test::indexedPngFile(patterned(6, 1, 3), game));
         },
         [](test::GameView& v) {
             addGroupToView(v, 3, {patterned(6, 1, 3)});
             // Without a codes file all bytes are expected to be zero, except the image count in
             // byte 2.
             v.episodes[1].codes[3] = {};
             v.episodes[1].codes[3][2] = 1;
         }},
        {"a song for an empty entry", {"SND.DAT"},
         [](const TempDir& w, const std::string&) { w.write("mod/sounds/Song 007.mid", demo::makeMidiMelody({60, 62})); },
         [](test::GameView& v) {
             v.soundBytes[7] = demo::makeMidiMelody({60, 62});
             listSound(v, "MIDI 7");
         }},
        {"a wave file for an empty entry", {"SND.DAT"},
         [](const TempDir& w, const std::string&) { w.write("mod/sounds/Sound 008.wav", wav8(8000, {9, 8})); },
         [](test::GameView& v) {
             // Length 4 is the time constant, the codec and 2 samples; 256 - 1000000 / 8000 gives
             // the time constant 131.
             v.soundBytes[8] = withBytes(voiceHeader(), {1, 4, 0, 0, 131, 0, 9, 8, 0});
             listSound(v, "VOC 8");
         }},
    };
    return cases;
}

TEST(Edits, EachEditReadsBackAndNothingElseChanges) {
    for (const EditCase& c : editCases()) {
        SCOPED_TRACE(c.what);
        TempDir game, work;
        test::writeGameFolder(game);
        // The view is taken from the untouched game, and each case has folders of its own, so no
        // edit can leak into the expectation or into the next case.
        test::GameView expected = test::viewGame(game.path());
        unpackGame(game.path(), work.file("mod"), {});
        c.edit(work, game.path());
        const ModRunResult result = packGame(work.file("mod"), work.file("out"), {});
        std::vector<std::string> warnings;
        // Each warning starts with the path of the mod folder, which is different on each run;
        // cutting it off leaves the text the table holds.
        for (const std::string& w : result.warnings) warnings.push_back(w.substr(work.file("mod/").size()));
        EXPECT_EQ(warnings, c.warnings);
        c.expect(expected);
        test::expectSameView(test::viewGame(work.file("out")), expected);
        // The views compare decoded content; this compares raw bytes, both ways. An archive the
        // edit does not concern must be identical, and one listed as changed must really differ,
        // so a case whose edit was ignored cannot pass.
        for (const auto& [name, content] : test::filesIn(game.path()))
            if (std::find(c.changed.begin(), c.changed.end(), name) == c.changed.end())
                EXPECT_EQ(work.read("out/" + name), content) << name << " changed";
            else
                EXPECT_NE(work.read("out/" + name), content) << name << " did not change";
    }
}

TEST(Edits, AWaveFileAtAnotherRateIsResampledOrOnAskingKeptAndSaysSo) {
    TempDir game, work;
    test::writeGameFolder(game);
    unpackGame(game.path(), work.file("mod"), {});
    // 128 is silence in unsigned 8-bit samples and decodes to 0. Resampling silence gives silence,
    // so the test can check the exact rate and sample count without depending on how values are
    // interpolated.
    work.write("mod/sounds/Sound 005.wav", wav8(22050, Bytes(100, 128)));
    // Time constant 211: 1000000 / 45 = 22222.2 Hz, 0.8 % above 22050: 100 samples become
    // 100 * 22222.2 / 22050 = 100.8, that is 101, all of them silence still.
    const ModRunResult result = packGame(work.file("mod"), work.file("out"), {});
    // An assertion rather than an expectation, because the next check reads the first element.
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0],
              work.file("mod/sounds/Sound 005.wav") + ": 22050 Hz is resampled to 22222 Hz, the nearest rate a voice holds.");
    const Pcm pcm = decodeVoice(test::viewGame(work.file("out")).soundBytes.at(5), "VOC 5");
    EXPECT_EQ(pcm.sampleRate, 22222);
    EXPECT_EQ(pcm.samples, std::vector<int16_t>(101, 0));

    // The same mod folder is packed a second time into another folder, so only the option differs
    // between the two results.
    PackOptions keep;
    keep.resample = false;
    const ModRunResult kept = packGame(work.file("mod"), work.file("kept"), keep);
    ASSERT_EQ(kept.warnings.size(), 1u);
    EXPECT_EQ(kept.warnings[0],
              work.file("mod/sounds/Sound 005.wav") + ": 22050 Hz is stored as 22222 Hz, the nearest rate a voice holds.");
    // All 100 samples are stored as they came, not 101; at 22222 Hz they play about 0.8 % faster
    // than at 22050 Hz.
    EXPECT_EQ(decodeVoice(test::viewGame(work.file("kept")).soundBytes.at(5), "VOC 5").frames(), 100u);
}

TEST(Edits, AFileSavedAgainUnchangedIsNoEdit) {
    TempDir game, work;
    test::writeGameFolder(game);
    unpackGame(game.path(), work.file("mod"), {});
    // The same pixels in an RGB file: other bytes, the same image; the archive stays as it was.
    const IndexedImage im = test::viewGame(game.path()).episodes[1].images.at({5, 0});
    std::vector<uint32_t> rgb;
    // Built with the fixture palette's formula, so each pixel finds its old index again and no
    // colour has to be approximated.
    for (uint8_t i : im.pixels) rgb.push_back(uint32_t(i) << 16 | uint32_t(255 - i) << 8 | (7 * i) % 256);
    work.write("mod/images/Picture 1-005-01.png", encodeRgbPng(im.width, im.height, rgb.data()));
    packGame(work.file("mod"), work.file("out"), {});
    // Compares the whole archive and not just the picture: a file with new bytes but the same
    // pixels must not cause the archive to be written differently.
    EXPECT_EQ(work.read("out/IMG.1"), game.read("IMG.1"));
}

}  // namespace
}  // namespace gf
