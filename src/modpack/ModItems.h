// The items a mod package carries, as bytes: what is hashed of each, where its new contents lie in
// the package, and the items of an archive read once for a mod to compare.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "edit/GameEdits.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/SoundArchive.h"

namespace gf {

// What an item's hash covers:
// - a map: its 8192 bytes as the archive stores them, cell by cell, each a little-endian 16-bit
//   value (low byte plane 0, high byte plane 1);
// - an image: its width and height (one byte each), its two extra values (little-endian, signed
//   32-bit), then its pixels row by row, top row first;
// - a group's code bytes: the 90 bytes as stored, byte 2 (the image count, which the group's
//   image count carries) as 0;
// - a sound entry: its bytes as the archive stores them.
Bytes mapItemBytes(const MapCellTable& cells);
Bytes imageItemBytes(const ImageRecordContent& image);
Bytes codesItemBytes(const std::array<uint8_t, kCodeBytes>& codes);

// The package entries of the new contents: "maps/Map 1-00.bin" (the map's 8192 bytes),
// "images/Picture 1-008-01.png" (an indexed PNG in the game's palette, image counted from 1),
// "codes/Codes 1-008.bin" (the 90 code bytes), "sounds/Sound 010.voc" (the entry's bytes, named
// by its kind as unpack names it).
std::string packageMapEntry(int32_t episode, int32_t map);
std::string packageImageEntry(int32_t episode, int32_t group, int32_t image);
std::string packageCodesEntry(int32_t episode, int32_t group);
std::string packageSoundEntry(int32_t entry, SoundKind kind);

// The bytes of a game file as the folder gives them: the contents standing in for it, else the
// file (error 53 when it is missing).
Bytes gameArchiveBytes(const GameFolder& folder, const std::string& name);

// A group of an image archive as a mod sees it.
struct ArchiveGroup {
    bool listed = false;    // absent (or an alias): no images, the codes as the table stores them
    bool readable = false;  // listed and read whole
    GroupContent content;
    std::string damage;     // why a listed group cannot be read
};

// The groups of an archive's bytes, its layout read once.
class ArchiveGroups {
public:
    ArchiveGroups(const Bytes& archive, std::string name);
    ArchiveGroup group(int32_t number) const;
    // The numbers of the listed groups, in order.
    std::vector<int32_t> listed() const;
    // Whether group number's records and codes are the same bytes in both archives (a group that
    // is the same byte for byte need not be read).
    bool sameBytes(const ArchiveGroups& other, int32_t number) const;

private:
    const GroupLayout* layoutOf(int32_t number) const;
    const Bytes& archive_;
    std::string name_;
    std::vector<GroupLayout> layout_;
    ImageDirectoryEntries tables_;
};

}  // namespace gf
