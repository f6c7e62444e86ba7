// The manifest of an unpacked game folder: the fingerprints of the game files unpack kept and of
// every file it wrote, so pack can tell what was edited. Where the user keeps the game is not
// written down: pack knows the game folder by its files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modding/ContentHash.h"

namespace gf {

// The first line of every manifest; a later format would change the number.
inline constexpr const char* kManifestHeader = "gloamfell-mod 1";

// Every item keeps the line it was read from (0 for one not read), for the errors of pack.
struct ManifestOriginal {
    std::string name;  // a file of the game folder: GAME.PAL, IMG.1 ... under the game's names, others as named
    ContentHash content;
    size_t line = 0;
};

struct ManifestImage {
    int32_t episode = 0;
    int32_t group = 0;
    int32_t image = 0;  // from 0
    ContentHash content;
    size_t line = 0;
};

struct ManifestMap {
    int32_t episode = 0;
    int32_t map = 0;
    ContentHash content;
    size_t line = 0;
};

struct ManifestSound {
    int32_t entry = 0;
    ContentHash content;
    size_t line = 0;
};

struct ModManifest {
    std::string gameFolder;  // an older manifest's game folder, as it gave it; never written
    std::vector<ManifestOriginal> originals;
    std::vector<ManifestImage> images;
    std::vector<ManifestMap> maps;
    std::vector<ManifestSound> sounds;
};

// The manifest as text: the header, then one line per item, fields separated by tabs:
//   original <name> <size> <hash>   (tab, newline, return and backslash written \t, \n, \r and \\)
//   image <episode> <group> <image> <size> <hash>
//   map <episode> <map> <size> <hash>
//   sound <entry> <size> <hash>
std::string writeManifest(const ModManifest& manifest);

// Reads the text back; the line "game <folder>" of an older manifest is read into gameFolder.
// Strict: error 13 naming name and the line for a wrong header, an unknown
// line, a wrong number of fields or a bad number or hash; 9 for a value out of range, an item
// given twice, a kept file that is no plain file name or an item whose game file is not among the
// originals. What editors add is taken: a byte-order mark, blank lines, CRLF line ends.
ModManifest readManifest(const std::string& text, const std::string& name);

}  // namespace gf
