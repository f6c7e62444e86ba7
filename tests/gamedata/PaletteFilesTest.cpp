// Tests of the palette and interface index readers.
#include "gamedata/PaletteFiles.h"

#include "gamedata/Game.h"

#include <gtest/gtest.h>

#include "fixtures/GameFixture.h"

namespace gf {
namespace {

using demo::ByteWriter;
using test::fixtureFolder;
using test::TempDir;

// Writes GAME.PAL and UIF.DAT into a temporary folder and checks how loadPalette and
// loadInterfaceIndex decode them. Colours start at kPaletteOffset as red, green, blue and come out
// as blue, green, red, 0 with unchanged values. The interface index has 32 records of six bytes:
// an unsigned 16-bit value, then a signed 32-bit one, low byte first. Both readers take bytes
// missing from a short file as 0, so a cut file gives a partly filled result and no error.
class PaletteFilesTest : public ::testing::Test {
protected:
    TempDir dir;
    GameFolder folder = fixtureFolder(dir);
    Palette palette{};
    InterfaceIndex interfaceIndex{};
};

TEST_F(PaletteFilesTest, StoresRedGreenBlueAsBlueGreenRedUnscaled) {
    test::writeGameFolder(dir);
    palette = loadPalette(folder);
    for (int i = 0; i < 256; ++i) {
        const demo::Rgb rgb = test::fixtureColour(i);
        const std::array<uint8_t, 4> expected{rgb[2], rgb[1], rgb[0], 0};
        ASSERT_EQ(palette[static_cast<size_t>(i)], expected) << "colour " << i;
    }
}

TEST_F(PaletteFilesTest, ReadsFromOffset1156Only) {
    ByteWriter w;
    // Non-zero bytes on both sides of the 768 colour bytes would turn up as colours if the reader
    // started too early or ran on too far.
    for (size_t i = 0; i < kPaletteOffset; ++i) w.u8(i, 0xAA);  // ignored filler
    // Colour 0 uses 255, which does not fit in 6 bits, to show that values are not masked either.
    w.put(kPaletteOffset, Bytes{255, 0, 0, 63, 63, 63});
    w.resize(kPaletteOffset + 768 + 50);
    for (size_t i = kPaletteOffset + 768; i < w.size(); ++i) w.u8(i, 0xBB);  // behind the colours
    dir.write("GAME.PAL", w.data());
    palette = loadPalette(folder);
    EXPECT_EQ(palette[0], (std::array<uint8_t, 4>{0, 0, 255, 0}));
    EXPECT_EQ(palette[1], (std::array<uint8_t, 4>{63, 63, 63, 0}));  // 6-bit values stay as stored
    // The last colour ends right before the 0xBB bytes, so a table read even one byte too late
    // would fail here.
    EXPECT_EQ(palette[255], (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST_F(PaletteFilesTest, ColoursAShortFileLacksAreBlack) {
    // Sizes: shorter than the filler, ending inside colour 1, ending exactly after colour 255.
    struct Case {
        size_t size;
        int lastColour;  // the last colour the file holds whole, -1 for none
    };
    // An extra 5 bytes hold colour 0 and two bytes of colour 1; an extra 768 = 256 * 3 bytes hold
    // every colour.
    const Case cases[] = {{100, -1}, {kPaletteOffset, -1}, {kPaletteOffset + 5, 0}, {kPaletteOffset + 768, 255}};
    for (const Case& c : cases) {
        Bytes file = demo::buildPaletteFile(test::fixturePalette());
        file.resize(c.size);
        dir.write("GAME.PAL", file);
        palette = loadPalette(folder);
        for (int i = 0; i < 256; ++i) {
            const demo::Rgb rgb = test::fixtureColour(i);
            std::array<uint8_t, 4> expected{0, 0, 0, 0};
            if (i <= c.lastColour) expected = {rgb[2], rgb[1], rgb[0], 0};
            // Blue is the last of the three bytes in the file, so it is the one cut off, and it
            // stands first in the stored entry.
            if (c.lastColour == 0 && i == 1) expected = {0, rgb[1], rgb[0], 0};  // red, green of colour 1
            ASSERT_EQ(palette[static_cast<size_t>(i)], expected) << "size " << c.size << " colour " << i;
        }
    }
}

TEST_F(PaletteFilesTest, SecondFolderReplacesEveryColour) {
    test::writeGameFolder(dir);
    palette = loadPalette(folder);
    TempDir other;
    std::array<demo::Rgb, 256> grey{};
    // One colour for all entries makes anything left from the first folder visible, and three
    // different values also show their order.
    for (auto& c : grey) c = {50, 60, 70};
    other.write("GAME.PAL", demo::buildPaletteFile(grey));
    folder = GameFolder(other.path());
    palette = loadPalette(folder);
    for (const auto& e : palette) ASSERT_EQ(e, (std::array<uint8_t, 4>{70, 60, 50, 0}));
}

TEST_F(PaletteFilesTest, InterfaceIndexValuesAreUnsigned16AndSigned32) {
    ByteWriter w;
    // Record 0 holds 255 + 255 * 256 = 65535, which a signed read would turn into -1, followed by
    // 16.
    w.put(0, Bytes{255, 255, 16, 0, 0, 0});
    // Four bytes of 255 are -1 as a signed 32-bit number.
    w.put(6, Bytes{1, 0, 255, 255, 255, 255});
    // Record i starts at 6 * i, so 186 is the last record and the table ends at byte 192.
    w.put(186, Bytes{0x34, 0x12, 0x78, 0x56, 0x34, 0x12});  // record 31
    w.put(192, Bytes{7, 7, 7, 7, 7, 7});                     // behind the table
    dir.write("UIF.DAT", w.data());
    interfaceIndex = loadInterfaceIndex(folder);
    EXPECT_EQ(interfaceIndex[0].firstValue, 65535u);
    EXPECT_EQ(interfaceIndex[0].secondValue, 16);
    EXPECT_EQ(interfaceIndex[1].firstValue, 1u);
    EXPECT_EQ(interfaceIndex[1].secondValue, -1);
    EXPECT_EQ(interfaceIndex[31].firstValue, 0x1234u);
    EXPECT_EQ(interfaceIndex[31].secondValue, 0x12345678);
}

TEST_F(PaletteFilesTest, InterfaceIndexOfTheFixtureAndOfAShortFile) {
    test::writeGameFolder(dir);
    interfaceIndex = loadInterfaceIndex(folder);
    for (int i = 0; i < 32; ++i) {
        const auto [v16, v32] = test::fixtureInterfaceRecord(i);
        EXPECT_EQ(interfaceIndex[static_cast<size_t>(i)].firstValue, v16) << i;
        EXPECT_EQ(interfaceIndex[static_cast<size_t>(i)].secondValue, v32) << i;
    }
    // 15 bytes: records 0 and 1 whole, record 2 with its 16-bit value and one byte of the other.
    ByteWriter w;
    // Byte i holds i + 1, so an expected value tells which bytes it came from: record 1 starts at
    // byte 6 with 7 and 8 and reads as 0x0807.
    for (size_t i = 0; i < 15; ++i) w.u8(i, static_cast<uint8_t>(i + 1));
    dir.write("UIF.DAT", w.data());
    interfaceIndex = loadInterfaceIndex(folder);
    EXPECT_EQ(interfaceIndex[1].firstValue, 0x0807u);
    EXPECT_EQ(interfaceIndex[1].secondValue, 0x0C0B0A09);
    EXPECT_EQ(interfaceIndex[2].firstValue, 0x0E0Du);
    // Byte 14, with the value 15, is the low byte; the three bytes past the end count as 0.
    EXPECT_EQ(interfaceIndex[2].secondValue, 0x0F);
    for (size_t i = 3; i < 32; ++i) {
        EXPECT_EQ(interfaceIndex[i].firstValue, 0u) << i;
        EXPECT_EQ(interfaceIndex[i].secondValue, 0) << i;
    }
}

}  // namespace
}  // namespace gf
