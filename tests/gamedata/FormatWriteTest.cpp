// Writing the map archive, the sound archive, the palette and the interface index, read back by
// their own readers.
#include <gtest/gtest.h>

#include "base/ByteSource.h"
#include "fixtures/GameFixture.h"
#include "gamedata/MapArchive.h"
#include "gamedata/PaletteFiles.h"
#include "gamedata/SoundArchive.h"

namespace gf {
namespace {

// Each test edits or builds a file's bytes in memory and hands them to the reader of the same
// format, so writer and reader must agree on offsets, byte order and sizes. A few raw bytes are
// checked as well, since a round trip alone would miss a mistake both sides share. The sound tests
// also carry state between calls: the spans from readSoundLayout describe the untouched archive,
// and freeAt is advanced by placeSoundEntry when an entry moves.
TEST(MapArchiveWrite, AMapGoesOverItsRecordAndAShortFileGrowsWithZeros) {
    Bytes archive = emptyMapArchive(3);
    EXPECT_EQ(archive.size(), 514u + 3 * 8192);
    MapCellTable cells{};
    cells[0] = 0x8005;     // cell (0, 0): plane 0 code 5, plane 1 code 128
    cells[4095] = 0x0102;  // cell (63, 63)
    placeMap(archive, 1, cells);
    // Cells are stored low byte first, so 0x8005 becomes 05 80 at the start of map 1's record.
    EXPECT_EQ(archive[514 + 8192], 0x05);
    EXPECT_EQ(archive[514 + 8192 + 1], 0x80);
    // Map 1 ends at 514 + 2 * 8192 = 16898, so the low byte of its last cell, 0x02, lies at 16896.
    EXPECT_EQ(archive[514 + 2 * 8192 - 2], 0x02);
    EXPECT_EQ(readMap(readMapDirectory(MemorySource(archive, "MAP.1")), MemorySource(archive, "MAP.1"), 1), cells);

    Bytes shortFile = emptyMapArchive(1);
    // 600 bytes leave only 86 of map 0's 8192, so placeMap has to lengthen the file before the
    // record fits.
    shortFile.resize(600);
    placeMap(shortFile, 0, cells);
    EXPECT_EQ(shortFile.size(), 514u + 8192);
    EXPECT_EQ(mapCellsAt(shortFile, 0), cells);
}

TEST(SoundArchiveWrite, AnEditThatFitsStaysAndOneThatGrowsMovesBehindEverything) {
    const Bytes original = demo::buildSoundArchive(test::fixtureSoundEntries());
    const std::vector<SoundEntrySpan> entries = readSoundLayout(original);
    // Looks an entry up by its number, not its position in the list. A miss fails the test but
    // returns an empty span, so the lambda still has a value to give.
    const auto entry = [&](int32_t n) {
        for (const SoundEntrySpan& e : entries)
            if (e.entry == n) return e;
        ADD_FAILURE() << "no entry " << n;
        return SoundEntrySpan{};
    };
    // The last entry is entry 9's 16 bytes, whose signature test reads 19: new bytes go 3 bytes
    // past the end.
    const int64_t end = static_cast<int64_t>(original.size()) + 3;
    EXPECT_EQ(soundArchiveFreeSpace(original), end);

    // Entry 9, "NOT A SOUND FILE", the last in the file, edited to 16 other bytes: in place.
    Bytes archive = original;
    int64_t freeAt = end;
    const std::string same = "STILL NOT SOUND!";
    placeSoundEntry(archive, entry(9), entries, Bytes(same.begin(), same.end()), freeAt, "Entry 009.bin");
    // An unchanged freeAt shows that nothing was appended: 16 bytes replaced 16.
    EXPECT_EQ(freeAt, end);
    EXPECT_EQ(readSoundEntry(readSoundDirectory(MemorySource(archive, "SND.DAT")), MemorySource(archive, "SND.DAT"), 9),
              Bytes(same.begin(), same.end()));

    // Entry 5, a voice, given one byte more: behind everything, its directory record pointed there.
    Bytes longer = test::fixtureSoundEntry(test::kFixtureSoundVoc);
    longer.push_back(0);
    // The spans read from the original still hold here, because the edit of entry 9 moved nothing.
    placeSoundEntry(archive, entry(5), entries, longer, freeAt, "Sound 005.voc");
    EXPECT_EQ(freeAt, end + static_cast<int64_t>(longer.size()));
    const SoundDirectory sounds = readSoundDirectory(MemorySource(archive, "SND.DAT"));
    EXPECT_EQ(sounds[5].offset, end);
    EXPECT_EQ(sounds[5].length, static_cast<int32_t>(longer.size()));
    EXPECT_EQ(sounds[5].kind, SoundKind::Voice);
    // Entry 6 still reads as its own fixture bytes, so the longer voice did not run over it.
    EXPECT_EQ(readSoundEntry(sounds, MemorySource(archive, "SND.DAT"), 6), test::fixtureSoundEntry(test::kFixtureSoundVoc2));
}

TEST(SoundArchiveWrite, AnEntryHoldsOneTo65535Bytes) {
    const Bytes original = demo::buildSoundArchive(test::fixtureSoundEntries());
    const std::vector<SoundEntrySpan> entries = readSoundLayout(original);
    // The two sizes just outside the range, one below 1 and one above 65535.
    for (size_t size : {size_t{0}, size_t{65536}}) {
        Bytes archive = original;
        int64_t freeAt = soundArchiveFreeSpace(archive);
        try {
            placeSoundEntry(archive, entries[0], entries, Bytes(size, 1), freeAt, "Bank 000.ibk");
            ADD_FAILURE() << size;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(errorNumber(e), 9);
            EXPECT_EQ(e.description(), "Bank 000.ibk: " + std::to_string(size) +
                                           " bytes; an entry of the sound archive holds 1 to 65535.");
        }
        // A refused entry must leave the archive untouched, so the size has to be checked before
        // any byte is written.
        EXPECT_EQ(archive, original);
    }
}

TEST(PaletteFilesWrite, ThePaletteAndTheIndexReadBackAsWritten) {
    const Bytes palette = writePaletteFile(test::fixturePalette());
    EXPECT_EQ(palette.size(), 1156u + 768);
    EXPECT_EQ(palette[1156 + 3 * 200], 200);  // red of colour 200
    const Palette read = readPalette(MemorySource(palette, "GAME.PAL"));
    // The file stores red first, but in memory red is the third byte. The first is 7 * 200 = 1400,
    // which keeps 1400 - 5 * 256 = 120 in eight bits.
    EXPECT_EQ(read[200], (std::array<uint8_t, 4>{static_cast<uint8_t>((7 * 200) & 0xFF), 55, 200, 0}));
    EXPECT_TRUE(paletteVerdict(MemorySource(palette, "GAME.PAL")).note.empty());

    InterfaceIndex index{};
    // These values catch a mix-up of signs: 65535 read as a signed 16-bit number would be -1, and
    // -2 read as an unsigned one would be 65534.
    index[31] = {65535, -2};
    const Bytes file = writeInterfaceFile(index);
    EXPECT_EQ(file.size(), 192u);
    EXPECT_EQ(readInterfaceIndex(MemorySource(file, "UIF.DAT"))[31].firstValue, 65535u);
    EXPECT_EQ(readInterfaceIndex(MemorySource(file, "UIF.DAT"))[31].secondValue, -2);
}

}  // namespace
}  // namespace gf
