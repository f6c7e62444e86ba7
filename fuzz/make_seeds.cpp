// Writes the seed corpora of the fuzz targets, all made by the synthetic archive writers.
// Usage: make_seeds <corpus folder>   (one subfolder per target, e.g. fuzz/corpus)
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "audio/InstrumentBank.h"
#include "demo/ArchiveBuilder.h"
#include "demo/DemoAudio.h"
#include "demo/SoundBuilder.h"
#include "base/FileSystem.h"
#include "base/RuntimeError.h"
#include "picture/BitmapFile.h"
#include "audio/WavFile.h"
#include "demo/DemoGame.h"
#include "edit/EditJournal.h"
#include "gamedata/ImageArchive.h"
#include "modding/ModManifest.h"
#include "modding/TmxWriter.h"
#include "picture/PngFile.h"

using namespace gf;
using namespace gf::demo;

namespace {

// Writes the seeds of every target under one corpus folder.
class SeedWriter {
public:
    // The folder is kept without a closing slash of its own: seed puts one before each part of the
    // path.
    explicit SeedWriter(std::string root) : root_(std::move(root)) {}

    // The target's name is the subfolder, so it must be spelled exactly as the fuzz target's
    // corpus folder. The line is printed after the write, so a write that throws prints nothing
    // for its seed.
    void seed(const std::string& target, const std::string& name, const Bytes& bytes) const {
        writeBytes(root_ + "/" + target + "/" + name, bytes);
        std::printf("%s/%s (%zu bytes)\n", target.c_str(), name.c_str(), bytes.size());
    }

    // The characters go over one for one and without a closing zero, so the line ends and odd
    // bytes spelled in a literal are the ones the reader under test meets.
    void seedText(const std::string& target, const std::string& name, const std::string& text) const {
        seed(target, name, Bytes(text.begin(), text.end()));
    }

private:
    std::string root_;
};

// Works on its own copy, so a caller can seed both the whole file and the cut one. A size above
// the present one would add zero bytes instead of cutting, so callers must pass a smaller one.
Bytes truncated(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

ImageSpec image(uint8_t width, uint8_t height) {
    ImageSpec img;
    img.width = width;
    img.height = height;
    // The values wrap at 256: pixel 36 is 252 and pixel 37 is 259 - 256 = 3. Neighbours always
    // differ, so a shifted row shows.
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) img.pixels.push_back(static_cast<uint8_t>(i * 7));
    img.extra1 = -1;
    img.extra2 = 0x12345678;
    return img;
}

void paletteSeeds(const SeedWriter& out) {
    std::array<Rgb, 256> colours{};
    // One channel rises, one falls and one climbs a quarter as fast, up to 63: entry 200 is {200,
    // 55, 50}. Swapped channels or entries therefore show.
    for (size_t i = 0; i < 256; ++i)
        colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 4)};
    const Bytes palette = buildPaletteFile(colours);
    out.seed("fuzz_palette", "palette", palette);
    out.seed("fuzz_palette", "palette_short", truncated(palette, 1156 + 100));

    std::array<std::pair<uint16_t, int32_t>, 32> records{};
    // The first number falls from 65535 to 65504, values that turn negative if read as signed
    // 16-bit; the second runs from -16 through 0 to 15, so both signs are covered.
    for (size_t i = 0; i < 32; ++i) records[i] = {static_cast<uint16_t>(0xFFFF - i), static_cast<int32_t>(i) - 16};
    out.seed("fuzz_palette", "interface_index", buildInterfaceFile(records));
}

// The group numbers 1, 2, 7 and 511 leave gaps, and group 2 is an alias that repeats the images of
// group 1, so readers meet unused numbers and shared data in one archive.
void imageSeeds(const SeedWriter& out) {
    GroupSpec walls;
    walls.number = 1;
    walls.images = {image(3, 2), image(5, 5)};
    walls.codes[0] = 0xAB;
    GroupSpec alias;
    alias.number = 2;
    alias.aliasOf = 1;
    alias.images = walls.images;
    GroupSpec sprites;
    sprites.number = 7;
    sprites.images = {image(1, 1), image(16, 9)};
    GroupSpec last;
    last.number = 511;
    last.images = {image(2, 3)};
    const Bytes archive = buildImageArchive({walls, alias, sprites, last});
    // A group that has a number but no images, unlike the archive built from an empty list, which
    // has no group at all.
    GroupSpec empty;
    empty.number = 3;
    // The export's reader of whole groups and the layout pack and unpack read get the same
    // archives as the one-image reader.
    for (const char* target : {"fuzz_image_archive", "fuzz_group_pixels", "fuzz_image_layout"}) {
        out.seed(target, "groups", archive);
        // The last image's pixels run past the end of the file.
        out.seed(target, "truncated", truncated(archive, archive.size() - 3));
        out.seed(target, "empty_group", buildImageArchive({walls, empty}));
        out.seed(target, "no_groups", buildImageArchive({}));
    }
}

void mapSeeds(const SeedWriter& out) {
    MapCellTable first{};
    MapCellTable second{};
    for (size_t i = 0; i < first.size(); ++i) {
        // Repeats of 5 and 11 do not line up with rows of 64: cell 0 is (0, 2), cell 7 is (2, 0)
        // and cell 11 is (1, 2).
        first[i] = cell(static_cast<uint8_t>(i % 5), static_cast<uint8_t>(i % 11 == 0 ? 2 : 0));
        // Each cell holds its own row and column for rows of 64: cell 200 is (3, 8), as 200 = 3 *
        // 64 + 8. A misplaced cell gives itself away.
        second[i] = cell(static_cast<uint8_t>(i / 64), static_cast<uint8_t>(i % 64));
    }
    out.seed("fuzz_map_archive", "one_map", buildMapArchive({first}));
    const Bytes two = buildMapArchive({first, second});
    out.seed("fuzz_map_archive", "two_maps_short", truncated(two, two.size() - 5000));
    ByteWriter negative;
    // 0xFFFF is -1 when taken as a signed 16-bit count and 65535 when unsigned; neither fits a
    // file of 514 bytes.
    negative.u16(0, 0xFFFF).resize(514);
    out.seed("fuzz_map_archive", "negative_count", negative.data());
}

void soundSeeds(const SeedWriter& out) {
    const Bytes archive = buildSoundArchive({{0, makeVoiceBeep(440, 20, 8000)},
                                             {3, makeMidiMelody({60, 62}, 96)},
                                             {4, makeInstrumentBank(4)},
                                             {9, Bytes{'m', 't', 'h', 'd', 0, 0}}});
    // The viewer's reader and the layout unpack and pack read take the same archives.
    for (const char* target : {"fuzz_sound_archive", "fuzz_sound_layout"})
        out.seed(target, "three_kinds", archive);
    // Entry 3's directory length reaches past the end of the file.
    ByteWriter past;
    past.put(0, archive);
    past.u16(6 * 3, 0xFFFF);
    for (const char* target : {"fuzz_sound_archive", "fuzz_sound_layout"})
        out.seed(target, "length_past_end", past.data());
    // A signature that starts in the last bytes of the file.
    ByteWriter edge;
    edge.resize(960);
    edge.u16(0, 10).i32(2, 960).put(960, std::string("MTh"));
    for (const char* target : {"fuzz_sound_archive", "fuzz_sound_layout"})
        out.seed(target, "signature_at_end", edge.data());
}

void voiceSeeds(const SeedWriter& out) {
    for (int i = 0; i < kDemoVoiceCount; ++i) out.seed("fuzz_voice", "demo_" + std::to_string(i), demoVoice(i));
    const Bytes pcm{128, 160, 192, 160, 128, 96, 64, 96};
    out.seed("fuzz_voice", "every_block", VoiceBuilder()
                                              .text("all")
                                              .marker(3)
                                              .repeat(3)
                                              .sound(156, 0, pcm)
                                              .continuation(pcm)
                                              .silence(20, 156)
                                              .endRepeat()
                                              .newSound(10000, 16, 1, 4, littleEndianSamples({1, -1, 300, -300}))
                                              .end()
                                              .bytes());
    out.seed("fuzz_voice", "adpcm", VoiceBuilder()
                                        .sound(156, 1, Bytes{128, 0x12, 0x7F, 0x08})
                                        .continuation(Bytes{0x77, 0xF5})
                                        .sound(156, 2, Bytes{100, 0x7D, 0x13})
                                        .newSound(10000, 2, 1, 3, Bytes{128, 0x5C})
                                        .end()
                                        .bytes());
    out.seed("fuzz_voice", "stereo",
             VoiceBuilder().extended(extendedTimeConstantFor(11025, 2), 0, true).sound(0, 0, pcm).end().bytes());
    out.seed("fuzz_voice", "block_past_end", truncated(VoiceBuilder().sound(156, 0, pcm).bytes(), 30));
    // A 16-bit block whose length leaves out 8 of its bytes, as some writers leave it.
    Bytes short16 = VoiceBuilder().newSound(11025, 16, 1, 4, littleEndianSamples({1, -1, 300, -300})).end().bytes();
    short16[27] = static_cast<uint8_t>(short16[27] - 8);
    out.seed("fuzz_voice", "short_block_length", short16);
}

void songSeeds(const SeedWriter& out) {
    for (int i = 0; i < kDemoSongCount; ++i) out.seed("fuzz_song", "demo_" + std::to_string(i), demoSong(i));
    TrackBuilder all;
    // The first argument is the time since the event before. The raw pair has no status byte and
    // borrows the note-on's, so it must follow that call directly. The pedal (control 64) goes
    // down at tick 0 and up at 70, so the note 60 released at 40 is still held. Note 62 gets no
    // note-off; control 123 ends it.
    all.tempo(0, 400000)
        .program(0, 0, 5)
        .control(0, 0, 7, 90)
        .control(0, 0, 11, 100)
        .control(0, 0, 10, 20)
        .control(0, 0, 64, 127)
        .noteOn(0, 0, 60, 100)
        .raw(10, {62, 90})  // running status
        .pitchBend(10, 0, 12000)
        .noteOff(20, 0, 60)
        .sysex(0, {0x7E, 0x7F, 0xF7})
        .meta(0, 0x01, {'h', 'i'})
        .control(30, 0, 64, 0)
        .noteOn(0, 9, 36, 120)
        .noteOn(0, 9, 42, 80)
        .control(40, 0, 121, 0)
        .control(0, 0, 123, 0)
        .end(100);
    out.seed("fuzz_song", "every_event", buildMidiFile(0, 96, {all.bytes()}));
    // In format 2 the tracks are separate patterns, not parts that sound together as in format 1.
    out.seed("fuzz_song", "format_2",
             buildMidiFile(2, 480, {noteTrack(0, 1, {{0, 100, 60}}), noteTrack(1, 2, {{50, 100, 64}})}));
    // The top bit marks a time-code division: 0xE7 is -25, for 25 frames a second, and 0x28 is 40
    // ticks a frame, so a second has 1000 ticks whatever the tempo.
    out.seed("fuzz_song", "time_code", buildMidiFile(0, 0xE728, {noteTrack(0, 0, {{0, 500, 69}})}));
    // The file header takes 14 bytes and the track's head 8, so 18 bytes of the first track's
    // events remain, fewer than its length says.
    out.seed("fuzz_song", "track_past_end", truncated(demoSong(0), 40));
}

void bankSeeds(const SeedWriter& out) {
    const Bytes demo = buildInstrumentBank(demoInstrumentBank());
    out.seed("fuzz_bank", "demo", demo);
    // The default bank fills 128 programs, 16 families of 8, with names of its own, so the reader
    // also starts from a bank unlike the demo's.
    out.seed("fuzz_bank", "default", buildInstrumentBank(defaultInstrumentBank()));
    out.seed("fuzz_bank", "short", truncated(demo, demo.size() - 9));
}

void iniSeeds(const SeedWriter& out) {
    out.seedText("fuzz_ini", "settings", "[Settings]\r\nOpenPath=C:\\Games\\Gloamfell\r\n");
    out.seedText("fuzz_ini", "mixed",
             "stray=before\r\n[A]\r\nx=1\r\n\r\n;note\r\n[B]\r\ny=2\r\n10=ten\r\n2=two\r\n1=one\r\nb=3\r\n"
             "a=\r\nk=1\r\nk=2\r\n[A]\r\nx=again\r\n");
    out.seedText("fuzz_ini", "odd_lines",
             "[]\r\n=v\r\n[\r\n[S] \r\nkey = value\r\n   \r\nno equals\r\n 1=blank first\r\n1.5=half\r\n"
             "-7=minus\r\n99999999999=big\r\n[last\nlf=only\rcr=only");

    // Repeated names and keys out of order, within the target's longest input (see
    // scripts/fuzz.sh): one key name over and over, one head over and over, and keys in no order
    // with words among them. Files of tens of kB and more of each are bench_ini's.
    std::string repeatedKeys = "[S]\r\n";
    for (int i = 0; i < 200; ++i) repeatedKeys += i % 50 == 0 ? "1=" + std::to_string(i) + "\r\n" : "1=\r\n";
    out.seedText("fuzz_ini", "repeated_keys", repeatedKeys);
    std::string repeatedHeads;
    for (int i = 0; i < 160; ++i) repeatedHeads += i % 40 == 0 ? "[x]\r\nk=" + std::to_string(i) + "\r\n" : "[x]\r\n";
    out.seedText("fuzz_ini", "repeated_heads", repeatedHeads);
    std::string scrambled = "[Codes]\r\n";
    for (int i = 0; i < 80; ++i) {
        const int v = i * 37 % 80;
        scrambled += (v % 9 == 0 ? "w" : "") + std::to_string(v) + (v % 13 == 0 ? "a" : "") + "=v" + std::to_string(i) + "\r\n";
    }
    out.seedText("fuzz_ini", "scrambled_keys", scrambled);
}

void symbolSeeds(const SeedWriter& out) {
    out.seedText("fuzz_symbols", "definitions",
             "[Plane 0]\r\n1=W,FFFFFFFF00000FF00000FF00000FF00000FF00000FFFFFFFF,Stone wall\r\n"
             "2=D,0123456012345601234560123456012345601234560123456,Door, locked, west\r\n"
             "7=\r\n[Plane 1]\r\n0=X,aaaaaaabbbbbbbcccccccdddddddeeeeeeefffffff0000000,Nothing here\r\n"
             "255=M,9999999999999999999999999999999999999999999999999FFFF,Monster\r\n");
    out.seedText("fuzz_symbols", "too_few_fields", "[Plane 0]\r\n3=T,FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\r\n");
    out.seedText("fuzz_symbols", "bad_pattern", "[Plane 1]\r\n4=T,FFFFG,Short and wrong\r\n");

    // Codes spread over both planes, out of order, and values longer than a pattern: a pattern
    // with a bad digit among its first 49 and a long tail, and a value without commas. Files of
    // every code and of values of tens of kB are bench_ini's.
    const char* digits = "0123456789ABCDEFabcdef";
    std::string spread;
    for (int plane = 0; plane < 2; ++plane) {
        spread += "[Plane " + std::to_string(plane) + "]\r\n";
        for (int code : {255, 0, 17, 128, 3, 64, 200, 9}) {
            std::string pattern;
            for (int k = 0; k < 49; ++k) pattern += digits[(code * 7 + k * 3 + plane) % 22];
            spread += std::to_string(code) + "=T" + std::to_string(code % 10) + "," + pattern + ",Symbol " +
                      std::to_string(code) + ", plane " + std::to_string(plane) + "\r\n";
        }
    }
    out.seedText("fuzz_symbols", "spread_codes", spread);
    out.seedText("fuzz_symbols", "long_pattern",
                 "[Plane 0]\r\n1=W," + std::string(30, 'F') + "G" + std::string(400, '0') + ",Wall\r\n");
    out.seedText("fuzz_symbols", "long_value", "[Plane 1]\r\n9=" + std::string(600, 'x') + "\r\n");
    // The image sections: good values, blanks around numbers, too many and too few numbers, numbers
    // out of range, keys that are no codes.
    out.seedText("fuzz_symbols", "code_images",
                 "[Plane 0]\r\n2=W,FFFFFFFF00000FF00000FF00000FF00000FF00000FFFFFFFF,Wall\r\n"
                 "[Plane 0 Images]\r\n2=1,0\r\n3= 12 , 4 \r\n4=1,0,0\r\n5=0,0\r\n6=511,254\r\n07=1,1\r\n"
                 "[Plane 1 Images]\r\n1=8,0,0\r\n2=8,1\r\n3=8,1,256\r\n300=1,0\r\n4=\r\n5=9\r\n");
}

void pictureSeeds(const SeedWriter& out) {
    // The decoder draws with the palette it is given, never with the file's colour table, so a
    // black table will do.
    const Palette black{};
    Bytes small{1, 2, 3, 4, 5, 6};
    // The pixel bytes are replaced in place by the whole bitmap file, so the call must come before
    // the buffer is seeded or copied.
    wrapInBitmapFile(3, 2, small, black);
    out.seed("fuzz_bitmap_decoder", "three_by_two", small);
    // Bitmap rows are stored in multiples of four bytes, so a row of 5 pixels takes 8 and one of 3
    // takes 4.
    Bytes padded(5 * 3, 9);
    wrapInBitmapFile(5, 3, padded, black);
    out.seed("fuzz_bitmap_decoder", "padded_rows", padded);
    Bytes fourBit = small;
    // Bytes 28 and 29 of a bitmap file hold the bits per pixel; the header now says 4 while the
    // pixels remain 8-bit.
    fourBit[28] = 4;
    out.seed("fuzz_bitmap_decoder", "four_bit", fourBit);
    // Three pixel bytes are left, less than the first stored row of 5.
    out.seed("fuzz_bitmap_decoder", "rows_missing", truncated(padded, kBmpHeaderSize + 3));
}

void moddingSeeds(const SeedWriter& out) {
    std::vector<MapCellTable> maps = demo::demoGameMaps(1);
    out.seedText("fuzz_tmx_map", "demo_map", buildTmxMap(maps[0], "Episode 1 plane 0.tsx", "Episode 1 plane 1.tsx"));
    std::string base64 = "<map width=\"64\" height=\"64\"><tileset firstgid=\"1\"/><tileset firstgid=\"257\"/>"
                         "<layer name=\"Plane 0\" width=\"64\" height=\"64\"><data encoding=\"base64\" "
                         "compression=\"zlib\">eJztwTEBAAAAwqD1T20ND6AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAIA3A0AAAQ==</data></layer>"
                         "<layer name=\"Plane 1\" width=\"64\" height=\"64\"><data><tile gid=\"0\"/></data></layer></map>";
    out.seedText("fuzz_tmx_map", "base64_zlib", base64);
    std::string grouped = buildTmxMap(maps[0], "Episode 1 plane 0.tsx", "Episode 1 plane 1.tsx");
    grouped.replace(grouped.find(" <layer id=\"1\""), 0, " <group id=\"3\" name=\"G\" visible=\"0\">\n");
    grouped.replace(grouped.find(" <layer id=\"2\""), 0, " </group>\n <imagelayer id=\"4\" name=\"I\"/>\n");
    out.seedText("fuzz_tmx_map", "group_and_image_layer", grouped);
    std::array<uint8_t, kCodeBytes> codes{};
    for (size_t k = 0; k < codes.size(); ++k) codes[k] = static_cast<uint8_t>(k * 3);
    out.seedText("fuzz_group_codes", "codes", codesText(codes));
    out.seedText("fuzz_group_codes", "decimal", "1, 2, 3\n4 5 6\n");
    ModManifest m;
    m.originals = {{"GAME.PAL", {1924, 1}}, {"UIF.DAT", {192, 2}}, {"SND.DAT", {5000, 3}}, {"IMG.1", {90000, 4}},
                   {"MAP.1", {8706, 5}}};
    m.images = {{1, 1, 0, {300, 6}}, {1, 1, 1, {310, 7}}};
    m.maps = {{1, 0, {40000, 8}}};
    m.sounds = {{5, {1200, 9}}};
    out.seedText("fuzz_mod_manifest", "small", writeManifest(m));
    // An older unpack's manifest names the game folder on its second line.
    const std::string text = writeManifest(m);
    out.seedText("fuzz_mod_manifest", "older_with_game", text.substr(0, text.find('\n') + 1) + "game\t/games/odd\\tname\n" +
                                                              text.substr(text.find('\n') + 1));
    PaletteRgb palette{};
    for (size_t i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 37)};
    const Bytes indices = {1, 2, 3, 4, 5, 6};
    out.seed("fuzz_png_reader", "indexed", encodeIndexedPng(3, 2, indices.data(), palette));
    const uint32_t rgb[4] = {0x010203, 0xFFFFFF, 0x000000, 0x808080};
    out.seed("fuzz_png_reader", "rgb", encodeRgbPng(2, 2, rgb));
    Bytes wav = wavHeader(11025, 1, 8, 4);
    for (uint8_t s : {0, 128, 200, 255}) wav.push_back(s);
    out.seed("fuzz_wav_voice", "eight_bit", wav);
    Bytes wav16 = wavHeader(22050, 1, 16, 2);
    for (uint8_t s : {0x00, 0x80, 0xFF, 0x7F}) wav16.push_back(s);
    out.seed("fuzz_wav_voice", "sixteen_bit", wav16);
}

void editSeeds(const SeedWriter& out) {
    // A journal of a few steps of each kind of item, written as the window writes it.
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("gloamfell-seeds-" + std::to_string(::getpid()));
    fs::create_directories(root / "game");
    const GameFolder folder((root / "game").string());
    const std::string state = (root / "state").string();
    {
        EditJournal journal = EditJournal::open(state, folder);
        GameEdits edits;
        MapCellTable cells = demo::demoGameMaps(1)[0];
        edits.maps[{1, 0}] = std::make_shared<const MapCellTable>(cells);
        journal.append(edits);
        cells[7] = 0x0102;
        edits.maps[{1, 0}] = std::make_shared<const MapCellTable>(cells);
        edits.mapCounts[1] = 3;
        auto group = std::make_shared<GroupContent>();
        group->images.push_back({{2, 2, {1, 2, 3, 4}}, 0, 0});
        edits.groups[{1, 9}] = group;
        edits.sounds[4] = std::make_shared<const Bytes>(Bytes{'C', 'r', 'e', 'a'});
        journal.append(edits);
        edits.sounds.clear();
        edits.mapCounts.clear();
        journal.append(edits);
    }
    const Bytes journal = readWholeFile(journalPath(state, folder));
    out.seed("fuzz_edit_journal", "steps", journal);
    out.seed("fuzz_edit_journal", "torn", truncated(journal, journal.size() - 5));
    std::error_code ec;
    fs::remove_all(root, ec);

    // Bitmap files as paint programs write them: 8-bit with a colour table, 24-bit bottom-up.
    const Palette grey = [] {
        Palette p{};
        for (size_t i = 0; i < p.size(); ++i) p[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
        return p;
    }();
    out.seed("fuzz_bmp_picture", "eight_bit", bitmapFile(IndexedImage{3, 2, {1, 2, 3, 4, 5, 6}}, grey));
    RgbImage rgb(3, 2);
    rgb.pixels() = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112};
    out.seed("fuzz_bmp_picture", "twenty_four_bit", bitmapFile(rgb));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <corpus folder>\n");
        return 2;
    }
    const SeedWriter out(argv[1]);
    try {
        paletteSeeds(out);
        imageSeeds(out);
        mapSeeds(out);
        soundSeeds(out);
        voiceSeeds(out);
        songSeeds(out);
        bankSeeds(out);
        iniSeeds(out);
        moddingSeeds(out);
        symbolSeeds(out);
        pictureSeeds(out);
        editSeeds(out);
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "make_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
