// Readers of the palette GAME.PAL and the interface index UIF.DAT.
#include "gamedata/PaletteFiles.h"

#include <array>

#include "base/GameFile.h"
#include "gamedata/GameFolder.h"

namespace gf {

namespace {

constexpr size_t kPaletteBytes = 3 * 256;  // red, green, blue per colour
constexpr size_t kInterfaceRecordSize = 6;  // unsigned 16-bit, then 32-bit

}  // namespace

bool loadPalette(GameSession& session) {
    GameFile file(requireGameFile(session, kPaletteFile));
    // A file too short for all 256 colours leaves the colours it lacks black.
    std::array<uint8_t, kPaletteBytes> rgb{};
    file.readZeroFilled(kPaletteOffset, rgb.data(), rgb.size());
    for (size_t i = 0; i < 256; ++i) {
        // The file stores red, green, blue; the table holds them as a bitmap colour table does,
        // blue first. The values are full 8-bit intensities and are never scaled. Byte 3 is
        // left as it is.
        session.palette[i][2] = rgb[3 * i];
        session.palette[i][1] = rgb[3 * i + 1];
        session.palette[i][0] = rgb[3 * i + 2];
    }
    return true;
}

bool loadInterfaceIndex(GameSession& session) {
    GameFile file(requireGameFile(session, kInterfaceFile));
    // Records past the end of a short file read as zeros.
    for (size_t i = 0; i < session.interfaceIndex.size(); ++i) {
        const auto record = static_cast<int64_t>(kInterfaceRecordSize * i);
        session.interfaceIndex[i].firstValue = file.u16(record);  // unsigned: FF FF is 65535
        session.interfaceIndex[i].secondValue = file.i32(record + 2);
    }
    return true;
}

}  // namespace gf
