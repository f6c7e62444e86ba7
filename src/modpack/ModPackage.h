// A mod package: the manifest and the new contents of the items it changes, in one zip archive,
// built from a game and edits of it, and read back with every entry checked.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "edit/GameEdits.h"
#include "gamedata/GameFolder.h"
#include "modpack/PackageManifest.h"

namespace gf {

// The largest package read: far above a mod of every item of a game.
inline constexpr uint64_t kMaxPackageBytes = uint64_t{256} << 20;
inline constexpr uint64_t kMaxPackageInflatedBytes = uint64_t{256} << 20;
inline constexpr uint64_t kMaxPackageEntries = 600000;

// Who made the mod and what it is.
struct ModInfo {
    std::string title;
    std::string author;
    std::string description;
};

// The new contents of one item, beside its manifest line: the one member its kind uses.
struct ModItemContent {
    std::shared_ptr<const MapCellTable> map;
    ImageRecordContent image;
    std::array<uint8_t, kCodeBytes> codes{};
    std::shared_ptr<const Bytes> sound;
};

struct ModPackage {
    std::string name;  // what messages call it: the file as given
    PackageManifest manifest;
    std::vector<ModItemContent> contents;  // one per manifest item, in its order
};

// The package of the edits of the game in original: every game file of the folder with its size
// and SHA-256, every item the edits change (compared item by item with the game, so an edit that
// gives an item as it was is no change) with the hash of the item before and after, and the new
// contents of those items alone. version: the program's. Error 9 naming the item for an edit of a
// group that cannot be read in the game, or of a sound entry whose bytes do not lie in the file;
// error 9 when nothing is changed.
ModPackage buildModPackage(const GameFolder& original, const GameEdits& edits, const ModInfo& info,
                           const std::string& version);
// The package as the zip archive's bytes, its images as indexed PNGs in palette.
Bytes packageBytes(const ModPackage& package, const Palette& palette);

// Reads a package: the zip (readZip, within the limits above and those of each kind of entry),
// its manifest, then every item's entry, which must be there and hash as its line says; an image
// must be an indexed PNG of the line's size, a sound of the kind its entry is named for. An entry
// no item names is an error too. Every error names the package and the entry or the line.
ModPackage readModPackage(const Bytes& bytes, const std::string& name);
// The same from a file, which must be no larger than kMaxPackageBytes.
ModPackage readModPackageFile(const std::string& path);

}  // namespace gf
