// The reach of each game file's readers, asked of its format's owner.
#include "gamedata/ReaderReach.h"

#include <algorithm>

#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/PaletteFiles.h"

namespace gf {

uint64_t readerReach(const std::string& name, const ByteSource& file) {
    if (name == kPaletteFile) return std::min<uint64_t>(kPaletteReach, file.size());
    for (int32_t e = 1; e <= 3; ++e) {
        if (name == imageArchiveName(e)) return imageArchiveReach(file);
        if (name == mapArchiveName(e)) return mapArchiveReach(file);
    }
    return 0;
}

}  // namespace gf
