// A game folder as a value: the folder, who reports its errors, and its game files' paths.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ByteSource.h"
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

// Contents standing in for some of a folder's game files, by the game's own name of the file
// (IMG.1): an edited game is read from these bytes and from the folder's files for the rest.
using GameFileContents = std::map<std::string, std::shared_ptr<const Bytes>>;

// One game folder, as chosen. Copies share the kept listing of the folder's real file names, read
// once per folder rather than per file, and the contents standing in for its files.
class GameFolder {
public:
    GameFolder() = default;
    // path: stored unchanged. errorSource: the source of its missing-file errors, the program's name.
    explicit GameFolder(std::string path, std::string errorSource = {})
        : path_(std::move(path)), errorSource_(std::move(errorSource)) {}

    const std::string& path() const { return path_; }
    const std::string& errorSource() const { return errorSource_; }
    const FolderNameCache& fileNames() const { return *fileNames_; }

    // This folder with contents standing in for the files they name, in place of any given before.
    GameFolder withContents(GameFileContents contents) const;
    // The folder as it lies on disk: no contents stand in for its files.
    GameFolder asOnDisk() const { return withContents({}); }
    const GameFileContents& contents() const { return *contents_; }
    // The bytes standing in for the game file of that name, or null when the file is read.
    const Bytes* contentsOf(const std::string& name) const;

private:
    std::string path_;
    std::string errorSource_;
    std::shared_ptr<const FolderNameCache> fileNames_ = std::make_shared<const FolderNameCache>();
    std::shared_ptr<const GameFileContents> contents_ = std::make_shared<const GameFileContents>();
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

// The bytes of game file name of episode for a reader: the contents standing in for it, named by
// its path as the file would be, else the file itself (the errors of requireGameFile).
std::unique_ptr<ByteSource> openGameFile(const GameFolder& folder, const std::string& name,
                                         int32_t episode = kNoEpisode);

// Episode 1 always; 2 and 3 when both their map and image archives exist (both are tested).
bool episodeAvailable(const GameFolder& folder, int32_t episode);

}  // namespace gf
