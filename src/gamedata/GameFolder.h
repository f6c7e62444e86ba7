// A game folder as a value: the folder, who reports its errors, and its game files' paths.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/FolderNameCache.h"

namespace gf {

// The game's file-name templates; "%EP%" stands for the episode number.
inline constexpr const char* kPaletteFile = "GAME.PAL";
inline constexpr const char* kInterfaceFile = "UIF.DAT";
inline constexpr const char* kSoundFile = "SND.DAT";
inline constexpr const char* kImageFileTemplate = "IMG.%EP%";
inline constexpr const char* kMapFileTemplate = "MAP.%EP%";

// The episode of a name without "%EP%" (GAME.PAL, UIF.DAT, SND.DAT): any number gives the same.
inline constexpr int32_t kNoEpisode = 0;

// The names of an episode's archives: IMG.<episode>, MAP.<episode>.
std::string imageArchiveName(int32_t episode);
std::string mapArchiveName(int32_t episode);
// Every name the game gives its files: GAME.PAL, UIF.DAT, SND.DAT, IMG.1 to IMG.3, MAP.1 to MAP.3.
const std::vector<std::string>& gameFileNames();

// One game folder, as chosen. Copies share the kept listing of the folder's real file names, read
// once per folder rather than per file.
class GameFolder {
public:
    GameFolder() = default;
    // path: stored unchanged. errorSource: the source of its missing-file errors, the program's name.
    explicit GameFolder(std::string path, std::string errorSource = {})
        : path_(std::move(path)), errorSource_(std::move(errorSource)) {}

    const std::string& path() const { return path_; }
    const std::string& errorSource() const { return errorSource_; }
    const FolderNameCache& fileNames() const { return *fileNames_; }

private:
    std::string path_;
    std::string errorSource_;
    std::shared_ptr<const FolderNameCache> fileNames_ = std::make_shared<const FolderNameCache>();
};

// Replaces every "%EP%" (case-sensitive) by episode in decimal; -1 means currentEpisode.
std::string expandEpisode(const std::string& name, int32_t episode, int32_t currentEpisode);

// The full path of a game file of episode: the game folder, a separator where needed, the
// expanded name. When no file of that exact name exists, a file whose name differs only in case is
// taken, found through the folder's kept listing.
std::string gamePath(const GameFolder& folder, const std::string& name, int32_t episode = kNoEpisode);

// gamePath, after checking that the file is there: error 53 (the path followed by " not found.")
// when it is missing, 75 with the system's reason when the folder or the file exists but may not
// be read. Open the path with FileSource for the readers.
std::string requireGameFile(const GameFolder& folder, const std::string& name, int32_t episode = kNoEpisode);

// Episode 1 always; 2 and 3 when both their map and image archives exist (both are tested).
bool episodeAvailable(const GameFolder& folder, int32_t episode);

}  // namespace gf
