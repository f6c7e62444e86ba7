// Game file names, their paths in the game folder, and which episodes are present.
#pragma once

#include <cstdint>
#include <string>

#include "gamedata/GameSession.h"

namespace gf {

// The game's file-name templates; "%EP%" stands for the episode number.
inline constexpr const char* kPaletteFile = "GAME.PAL";
inline constexpr const char* kInterfaceFile = "UIF.DAT";
inline constexpr const char* kSoundFile = "SND.DAT";
inline constexpr const char* kImageFileTemplate = "IMG.%EP%";
inline constexpr const char* kMapFileTemplate = "MAP.%EP%";

// Replaces every "%EP%" (case-sensitive) by episode in decimal; -1 means currentEpisode.
std::string expandEpisode(const std::string& name, int32_t episode, int32_t currentEpisode);

// The full path of a game file: the game folder, a separator where needed, the expanded name.
// When no file of that exact name exists, a file whose name differs only in case is taken, found
// through the session's kept listing of the folder.
std::string gamePath(const GameSession& session, const std::string& name, int32_t episode = -1);

// gamePath for the current episode, after checking that the file is there: error 53 (the path
// followed by " not found.") when it is missing, 75 with the system's reason when the folder or
// the file exists but may not be read.
std::string requireGameFile(const GameSession& session, const std::string& name);

// Episode 1 always; 2 and 3 when both their map and image archives exist (both are tested).
bool episodeAvailable(const GameSession& session, int32_t episode);

}  // namespace gf
