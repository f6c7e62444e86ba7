// Tests of the palette and interface index readers.
#include "gamedata/PaletteFiles.h"

#include <gtest/gtest.h>

#include "fixtures/GameFixture.h"

namespace gf {
namespace {

using demo::ByteWriter;
using test::FixtureState;
using test::TempDir;

class PaletteFilesTest : public ::testing::Test {
protected:
    void SetUp() override { Palette = {}; }
    void TearDown() override { Palette = {}; }
    TempDir dir;
    GameState state = FixtureState(dir, 1);
};

TEST_F(PaletteFilesTest, StoresRedGreenBlueAsBlueGreenRedUnscaled) {
    test::WriteGameFolder(dir);
    EXPECT_TRUE(LoadPalette(state));
    for (int i = 0; i < 256; ++i) {
        const demo::Rgb rgb = test::FixtureColour(i);
        const std::array<uint8_t, 4> expected{rgb[2], rgb[1], rgb[0], 0};
        ASSERT_EQ(Palette[static_cast<size_t>(i)], expected) << "colour " << i;
    }
}

TEST_F(PaletteFilesTest, ReadsFromOffset1156Only) {
    ByteWriter w;
    for (size_t i = 0; i < kPaletteOffset; ++i) w.U8(i, 0xAA);  // ignored filler
    w.Put(kPaletteOffset, Bytes{255, 0, 0, 63, 63, 63});
    w.Resize(kPaletteOffset + 768 + 50);
    for (size_t i = kPaletteOffset + 768; i < w.Size(); ++i) w.U8(i, 0xBB);  // behind the colours
    dir.Write("GAME.PAL", w.Data());
    LoadPalette(state);
    EXPECT_EQ(Palette[0], (std::array<uint8_t, 4>{0, 0, 255, 0}));
    EXPECT_EQ(Palette[1], (std::array<uint8_t, 4>{63, 63, 63, 0}));  // 6-bit values stay as stored
    EXPECT_EQ(Palette[255], (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST_F(PaletteFilesTest, ColoursAShortFileLacksAreBlack) {
    // Sizes: shorter than the filler, ending inside colour 1, ending exactly after colour 255.
    struct Case {
        size_t size;
        int lastColour;  // the last colour the file holds whole, -1 for none
    };
    const Case cases[] = {{100, -1}, {kPaletteOffset, -1}, {kPaletteOffset + 5, 0}, {kPaletteOffset + 768, 255}};
    for (const Case& c : cases) {
        Bytes file = demo::BuildPaletteFile(test::FixturePalette());
        file.resize(c.size);
        dir.Write("GAME.PAL", file);
        for (auto& e : Palette) e = {9, 9, 9, 0};  // an earlier folder's colours
        LoadPalette(state);
        for (int i = 0; i < 256; ++i) {
            const demo::Rgb rgb = test::FixtureColour(i);
            std::array<uint8_t, 4> expected{0, 0, 0, 0};
            if (i <= c.lastColour) expected = {rgb[2], rgb[1], rgb[0], 0};
            if (c.lastColour == 0 && i == 1) expected = {0, rgb[1], rgb[0], 0};  // red, green of colour 1
            ASSERT_EQ(Palette[static_cast<size_t>(i)], expected) << "size " << c.size << " colour " << i;
        }
    }
}

TEST_F(PaletteFilesTest, SecondFolderReplacesEveryColour) {
    test::WriteGameFolder(dir);
    LoadPalette(state);
    TempDir other;
    std::array<demo::Rgb, 256> grey{};
    for (auto& c : grey) c = {50, 60, 70};
    other.Write("GAME.PAL", demo::BuildPaletteFile(grey));
    LoadPalette(FixtureState(other, 1));
    for (const auto& e : Palette) ASSERT_EQ(e, (std::array<uint8_t, 4>{70, 60, 50, 0}));
}

TEST_F(PaletteFilesTest, InterfaceIndexValuesAreUnsigned16AndSigned32) {
    ByteWriter w;
    w.Put(0, Bytes{255, 255, 16, 0, 0, 0});
    w.Put(6, Bytes{1, 0, 255, 255, 255, 255});
    w.Put(186, Bytes{0x34, 0x12, 0x78, 0x56, 0x34, 0x12});  // record 31
    w.Put(192, Bytes{7, 7, 7, 7, 7, 7});                     // behind the table
    dir.Write("UIF.DAT", w.Data());
    EXPECT_TRUE(LoadInterfaceIndex(state));
    EXPECT_EQ(state.InterfaceIndex[0].Value16, 65535u);
    EXPECT_EQ(state.InterfaceIndex[0].Value32, 16);
    EXPECT_EQ(state.InterfaceIndex[1].Value16, 1u);
    EXPECT_EQ(state.InterfaceIndex[1].Value32, -1);
    EXPECT_EQ(state.InterfaceIndex[31].Value16, 0x1234u);
    EXPECT_EQ(state.InterfaceIndex[31].Value32, 0x12345678);
}

TEST_F(PaletteFilesTest, InterfaceIndexOfTheFixtureAndOfAShortFile) {
    test::WriteGameFolder(dir);
    LoadInterfaceIndex(state);
    for (int i = 0; i < 32; ++i) {
        const auto [v16, v32] = test::FixtureInterfaceRecord(i);
        EXPECT_EQ(state.InterfaceIndex[static_cast<size_t>(i)].Value16, v16) << i;
        EXPECT_EQ(state.InterfaceIndex[static_cast<size_t>(i)].Value32, v32) << i;
    }
    // 15 bytes: records 0 and 1 whole, record 2 with its 16-bit value and one byte of the other.
    ByteWriter w;
    for (size_t i = 0; i < 15; ++i) w.U8(i, static_cast<uint8_t>(i + 1));
    dir.Write("UIF.DAT", w.Data());
    LoadInterfaceIndex(state);
    EXPECT_EQ(state.InterfaceIndex[1].Value16, 0x0807u);
    EXPECT_EQ(state.InterfaceIndex[1].Value32, 0x0C0B0A09);
    EXPECT_EQ(state.InterfaceIndex[2].Value16, 0x0E0Du);
    EXPECT_EQ(state.InterfaceIndex[2].Value32, 0x0F);
    for (size_t i = 3; i < 32; ++i) {
        EXPECT_EQ(state.InterfaceIndex[i].Value16, 0u) << i;
        EXPECT_EQ(state.InterfaceIndex[i].Value32, 0) << i;
    }
}

}  // namespace
}  // namespace gf
