// The manifest of a mod package: who made it, the game files it was made against and every item
// it changes, with the SHA-256 of the item before and after.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace gf {

// The first line of the manifest; a later format changes the number.
inline constexpr const char* kPackageFormat = "gloamfell-mod-package";
inline constexpr int kPackageVersion = 1;
inline constexpr const char* kPackageManifestName = "manifest.txt";
// The hash of an item that is not there: a map past the archive's count, an image past its group's
// count, an absent sound entry.
inline constexpr const char* kNoItem = "none";
// The manifest is text of a few lines per item; far above what the largest mod of every item needs.
inline constexpr uint64_t kMaxPackageManifestBytes = uint64_t{32} << 20;

enum class ModItemKind { Map, MapCount, Image, ImageCount, Codes, Sound };

struct ModItem {
    ModItemKind kind = ModItemKind::Map;
    int32_t episode = 0;  // 0 for a sound entry
    int32_t number = 0;   // the map, the group or the sound entry
    int32_t image = 0;    // of an image: its place in the group, from 0
    // Map, Image, Codes, Sound: the SHA-256 of the item before and after (kNoItem for none).
    std::string before;
    std::string after;
    // MapCount, ImageCount: the counts before and after.
    int32_t countBefore = 0;
    int32_t countAfter = 0;
    // Image: its size and the two values the archive keeps beside the pixels, after the edit.
    int32_t width = 0;
    int32_t height = 0;
    int32_t extra1 = 0;
    int32_t extra2 = 0;
    size_t line = 0;  // the manifest line it was read from; 0 when not read

    // What tells two items apart: two mods change the same item when their keys are equal.
    std::tuple<int, int32_t, int32_t, int32_t> key() const { return {static_cast<int>(kind), episode, number, image}; }
};

struct ModGameFile {
    std::string name;  // the game's name of the file: GAME.PAL, IMG.1 ...
    uint64_t size = 0;
    std::string sha256;
    size_t line = 0;
};

struct PackageManifest {
    std::string title;
    std::string author;
    std::string description;
    std::string program;  // the version of the program that made it
    std::vector<ModGameFile> files;
    std::vector<ModItem> items;
};

// The manifest as text, one line per field, tab-separated:
//   gloamfell-mod-package 1
//   title <text>  author <text>  description <text>  program <version>
//       (a tab, a line end, a return and a backslash in a text written \t, \n, \r and \\)
//   file <name> <size> <sha256>
//   map <episode> <map> <before> <after>
//   map-count <episode> <before> <after>
//   image <episode> <group> <image> <before> <after> <width> <height> <extra1> <extra2>
//   image-count <episode> <group> <before> <after>
//   codes <episode> <group> <before> <after>
//   sound <entry> <before> <after>
std::string writePackageManifest(const PackageManifest& manifest);

// Reads the text back, strictly. Error 13 naming name and the line for another header or an
// unknown version, an unknown line, a wrong number of fields, a bad number or hash, a missing or
// repeated field; 9 for a value out of range, an item or file given twice, an item whose game
// file is not listed, or items that do not fit together (a new map without the map count that
// makes room for it, a group's new images that leave a gap).
PackageManifest readPackageManifest(const std::string& text, const std::string& name);

// What messages call an item: "map 3 of MAP.1", "image 2 of group 8 of IMG.1", "the code bytes of
// group 8 of IMG.1", "the map count of MAP.1", "the image count of group 8 of IMG.1", "sound
// entry 10 of SND.DAT".
std::string modItemName(const ModItem& item);
// The game file the item lies in.
std::string modItemFile(const ModItem& item);

}  // namespace gf
