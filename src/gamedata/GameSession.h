// One open game folder: the folder, the episode and the tables its readers fill.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/FileSystem.h"
#include "base/FolderNameCache.h"
#include "image/Image.h"

namespace gf {

struct InterfaceIndexEntry {
    uint32_t firstValue = 0;  // an unsigned 16-bit value
    int32_t secondValue = 0;
};

struct ImageEntry {
    int32_t dataOffset = 0;  // the image's first pixel byte
    uint8_t width = 0;
    uint8_t height = 0;
    int32_t extra1 = 0;
    int32_t extra2 = 0;
};

inline constexpr int kGroupCount = 512;
inline constexpr int kCodeBytes = 90;

struct ImageGroup {
    int32_t offset = 0;
    std::array<uint8_t, kCodeBytes> codes{};
    std::vector<ImageEntry> images;
    bool duplicate = false;
};

struct MapEntry {
    int32_t offset = 0;
    int32_t size = 0;
};

inline constexpr int kMapSide = 64;
inline constexpr int kMapCellCount = kMapSide * kMapSide;
inline constexpr int kMapRecordSize = 2 * kMapCellCount;  // 8192
using MapCellTable = std::array<uint16_t, kMapCellCount>;  // low byte plane 0, high byte plane 1

inline constexpr int kSoundEntryCount = 160;

enum class SoundKind : int32_t { None = 0, InstrumentBank = 1, Midi = 2, Voice = 3 };

struct SoundEntry {
    int32_t length = 0;  // holds the directory's unsigned 16-bit length
    int32_t offset = 0;
    SoundKind kind = SoundKind::None;
};

// Everything known about the open folder and episode. Its owner (the window, a command of the
// command-line tool) passes it to the readers, which fill its tables.
struct GameSession {
    std::string folder;   // as chosen, stored unchanged
    int32_t episode = 0;  // 1 to 3; 0 before the first episode switch
    std::string errorSource;  // the source of the missing-file errors: the program's name
    // The real names of the game files in folder, read once per folder rather than per file.
    FolderNameCache fileNames;

    Palette palette{};  // all black until the palette is read
    std::array<InterfaceIndexEntry, 32> interfaceIndex{};
    std::array<ImageGroup, kGroupCount> groups{};
    std::array<SoundEntry, kSoundEntryCount> sounds{};
    std::vector<MapEntry> mapEntries;
    MapCellTable mapCells{};
};

}  // namespace gf
