// Fuzz target: the input as a journal of unsaved edits, read as the next start reads it.
#include <cstdlib>

#include "FuzzSupport.h"
#include "edit/EditJournal.h"
#include "gamedata/SoundArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::expectOnlyRuntimeErrors([&] {
        const JournalContents j = readJournal(Bytes(data, data + size), "journal.gfj");
        if (j.droppedBytes > size) std::abort();
        for (const auto& [key, group] : j.edits.groups)
            for (const ImageRecordContent& image : group->images)
                if (image.image.pixels.size() != static_cast<size_t>(image.image.width * image.image.height)) std::abort();
        for (const auto& [entry, bytes] : j.edits.sounds)
            if (entry < 0 || entry >= kSoundEntryCount || bytes->size() > kMaxSoundEntryLength) std::abort();
    });
    return 0;
}
