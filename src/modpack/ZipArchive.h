// Zip archives in memory through libzip: written whole, and read back with every entry's name,
// kind and size checked before and while it is inflated.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/FileSystem.h"

namespace gf {

struct ZipEntry {
    std::string name;  // a relative path with '/' between folders
    Bytes data;
};

// The entries in their order, deflated, each a plain file of the same fixed time, so the same
// entries give the same bytes.
Bytes writeZip(const std::vector<ZipEntry>& entries);

// How far a reader goes: a zip refused from its directory before anything is inflated when it
// holds more entries, an entry larger than its kind may be, or more bytes in all.
struct ZipLimits {
    uint64_t maxEntries = 0;
    uint64_t maxTotalBytes = 0;
    // The largest an entry of that name may inflate to; 0 refuses the name.
    std::function<uint64_t(const std::string&)> maxEntryBytes;
};

// Every entry of the zip in bytes, in the archive's order. Error 13 naming name for bytes that are
// no zip archive or one cut short; 9 for an entry whose name is empty, absolute, holds ".." or a
// backslash, for a link or a folder entry, for a name given twice, for an encrypted entry, for more
// entries or bytes than the limits allow (told by the directory, and again by the bytes inflated,
// which stop one byte past what the entry declared); 62 for an entry whose bytes do not inflate
// whole or whose checksum differs.
std::vector<ZipEntry> readZip(const Bytes& archive, const std::string& name, const ZipLimits& limits);

}  // namespace gf
