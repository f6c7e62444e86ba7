// Where everything lies in an unpacked game folder: one table of folders and file-name patterns.
#pragma once

#include <cstdint>
#include <string>

#include "gamedata/SoundArchive.h"

namespace gf {

// The manifest at the top of the folder, and the four folders beside it.
inline constexpr const char* kManifestName = "gloamfell-mod.txt";
inline constexpr const char* kOriginalFolder = "original";  // the game's files as unpack found them
inline constexpr const char* kImagesFolder = "images";
inline constexpr const char* kMapsFolder = "maps";
inline constexpr const char* kSoundsFolder = "sounds";

// The largest file of each kind pack reads from the folder, far above any that holds an item of
// the game (a PNG of 255 x 255 pixels with an editor's chunks, a Tiled map of 64 x 64 cells, an
// entry of 65535 bytes, a wave file of 65535 samples): only a stray file is refused, before it
// is read.
inline constexpr uint64_t kMaxManifestBytes = uint64_t{64} << 20;
inline constexpr uint64_t kMaxItemFileBytes = uint64_t{16} << 20;
inline constexpr uint64_t kMaxMapFileBytes = uint64_t{4} << 20;  // one tile element per cell: under 1 MiB

// "Picture e-ggg-jj.png", image counted from 1 as Export All names it.
std::string modImageName(int32_t episode, int32_t group, int32_t image);
// "Group e-ggg codes.txt": the 90 code bytes of a new group.
std::string modGroupCodesName(int32_t episode, int32_t group);
// "Map e-mm.tmx".
std::string modMapName(int32_t episode, int32_t map);
// "Episode e plane p.tsx" and the tile sheet beside it, "Episode e plane p.png".
std::string modTilesetName(int32_t episode, int plane);
std::string modTileSheetName(int32_t episode, int plane);
// "Sound nnn.voc", "Song nnn.mid", "Bank nnn.ibk" (several banks stay apart), "Entry nnn.bin"
// for an entry of no recognised kind.
std::string modSoundName(int32_t entry, SoundKind kind);
// "Sound nnn.wav": a wave file given in place of voice nnn.
std::string modVoiceWavName(int32_t entry);

}  // namespace gf
