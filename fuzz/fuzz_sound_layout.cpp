// Fuzz target: the input as the bytes of SND.DAT, its entries' layout read as unpack and pack read
// it.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ByteSource.h"
#include "gamedata/ReaderReach.h"
#include "gamedata/SoundArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    const Bytes archive(data, data + size);
    const std::vector<SoundEntrySpan> entries = readSoundLayout(archive);
    const int64_t free = soundArchiveFreeSpace(archive);
    if (free < static_cast<int64_t>(size) || readerReach("SND.DAT", MemorySource(archive, "SND.DAT")) != 0) std::abort();
    int32_t previous = -1;
    for (const SoundEntrySpan& e : entries) {
        // Present entries only, in entry order; whole exactly when their bytes lie in the file,
        // and never reaching the free space.
        if (e.entry <= previous || e.entry >= kSoundEntryCount || e.offset <= 0 || e.length <= 0 || e.length > 65535)
            std::abort();
        previous = e.entry;
        const bool whole = static_cast<uint64_t>(e.offset) + static_cast<uint64_t>(e.length) <= size;
        if (e.whole != whole || static_cast<int64_t>(e.offset) + e.length > free) std::abort();
        // The kind is the signature's at the entry's offset, compared past its length too.
        const SoundKind kind = static_cast<uint64_t>(e.offset) < size
                                   ? soundKindOf(data + e.offset, size - static_cast<size_t>(e.offset))
                                   : SoundKind::None;
        if (e.kind != kind) std::abort();
    }
    return 0;
}
