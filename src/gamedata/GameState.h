// The run-time state of one game folder: the folder, the episode and the tables its readers fill.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/FileSystem.h"

namespace gf {

// Palette: 256 entries of blue, green, red, 0 - the byte order of a bitmap colour table.
using PaletteTable = std::array<std::array<uint8_t, 4>, 256>;

// The shared palette of the whole program; all black until a folder is opened.
extern PaletteTable Palette;

// A packed colour value: red + 256 * green + 65536 * blue.
using ColorRef = uint32_t;
inline ColorRef PaletteColour(uint8_t index) {
    const auto& e = Palette[index];
    return static_cast<ColorRef>(e[2]) | (static_cast<ColorRef>(e[1]) << 8) |
           (static_cast<ColorRef>(e[0]) << 16);
}

struct InterfaceIndexEntry {
    uint32_t Value16 = 0;  // an unsigned 16-bit value
    int32_t Value32 = 0;
};

struct ImageEntry {
    int32_t DataOffset = 0;  // the image's first pixel byte
    uint8_t Width = 0;
    uint8_t Height = 0;
    int32_t Extra1 = 0;
    int32_t Extra2 = 0;
};

inline constexpr int kGroupCount = 512;
inline constexpr int kCodeBytes = 90;

struct ImageGroup {
    int32_t Offset = 0;
    std::array<uint8_t, kCodeBytes> Codes{};
    std::vector<ImageEntry> Images;
    bool Duplicate = false;
};

struct MapEntry {
    int32_t Offset = 0;
    int32_t Size = 0;
};

inline constexpr int kMapSide = 64;
inline constexpr int kMapCellCount = kMapSide * kMapSide;
inline constexpr int kMapRecordSize = 2 * kMapCellCount;  // 8192
using MapCellTable = std::array<uint16_t, kMapCellCount>;  // low byte plane 0, high byte plane 1

inline constexpr int kSoundEntryCount = 160;

enum SoundKind : int32_t { KindNone = 0, KindInstrumentBank = 1, KindMidi = 2, KindVoc = 3 };

struct SoundEntry {
    int32_t Length = 0;  // holds the directory's unsigned 16-bit length
    int32_t Offset = 0;
    int32_t Kind = KindNone;
};

// Everything the main window owns about the open folder and episode.
struct GameState {
    std::string GameFolder;  // as chosen, stored unchanged
    int32_t Episode = 0;     // 1 to 3; 0 before the first episode switch

    std::array<InterfaceIndexEntry, 32> InterfaceIndex{};
    std::array<ImageGroup, kGroupCount> Groups{};
    std::array<SoundEntry, kSoundEntryCount> Sounds{};
    std::vector<MapEntry> MapEntries;
    MapCellTable MapCells{};
};

}  // namespace gf
