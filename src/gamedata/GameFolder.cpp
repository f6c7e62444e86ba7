// Game file names turned into paths in the game folder, and the episodes the folder holds.
#include "gamedata/GameFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/FileSource.h"
#include "base/FileSystem.h"
#include "base/RuntimeError.h"

namespace gf {

namespace {

constexpr const char* kEpisodeToken = "%EP%";
constexpr int kLastEpisode = 3;

}  // namespace

std::string expandEpisode(const std::string& name, int32_t episode, int32_t currentEpisode) {
    const std::string token = kEpisodeToken;
    if (name.find(token) == std::string::npos) return name;
    const std::string number = std::to_string(episode == -1 ? currentEpisode : episode);
    std::string result;
    size_t from = 0;
    for (size_t at = name.find(token); at != std::string::npos; at = name.find(token, from)) {
        result.append(name, from, at - from).append(number);
        from = at + token.size();
    }
    return result.append(name, from, std::string::npos);
}

std::string imageArchiveName(int32_t episode) { return expandEpisode(kImageFileTemplate, episode, episode); }

std::string mapArchiveName(int32_t episode) { return expandEpisode(kMapFileTemplate, episode, episode); }

const std::vector<std::string>& gameFileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = {kPaletteFile, kInterfaceFile, kSoundFile};
        for (int32_t e = 1; e <= kLastEpisode; ++e) all.push_back(imageArchiveName(e));
        for (int32_t e = 1; e <= kLastEpisode; ++e) all.push_back(mapArchiveName(e));
        return all;
    }();
    return names;
}

std::string gamePath(const GameFolder& folder, const std::string& name, int32_t episode) {
    // The folder is kept as the user gave it; the separator is only added here. On a
    // case-sensitive file system a folder copied from the game's discs may hold img.1 for IMG.1.
    return folder.fileNames().resolve(folder.path(), expandEpisode(name, episode, episode));
}

std::string requireGameFile(const GameFolder& folder, const std::string& name, int32_t episode) {
    const std::string path = gamePath(folder, name, episode);
    if (fileExists(path)) return path;
    // What keeps the file itself from being looked at is reported first; then a folder that may
    // not be listed, as it could hold the file under another case.
    std::error_code ec;
    (void)std::filesystem::status(toFsPath(path), ec);
    const bool looked = !ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
    const int listingError = folder.fileNames().listingError();
    if (looked && listingError != 0 && listingError != ENOENT && listingError != ENOTDIR)
        throw RuntimeError(errorKindOfErrno(listingError),
                           folder.path() + ": cannot be listed (" + std::strerror(listingError) + ").",
                           folder.errorSource());
    requireFile(path, folder.errorSource());
    return path;
}

GameFolder GameFolder::withContents(GameFileContents contents) const {
    GameFolder folder = *this;
    folder.contents_ = std::make_shared<const GameFileContents>(std::move(contents));
    return folder;
}

const Bytes* GameFolder::contentsOf(const std::string& name) const {
    const auto it = contents_->find(name);
    return it == contents_->end() ? nullptr : it->second.get();
}

namespace {

// Bytes in memory that the source keeps alive while it is read.
class HeldBytesSource final : public ByteSource {
public:
    HeldBytesSource(std::shared_ptr<const Bytes> bytes, std::string name)
        : ByteSource(std::move(name), bytes->size(), bytes->data()), bytes_(std::move(bytes)) {}

private:
    void copyInside(uint64_t, void*, size_t) const override {}  // never called: the bytes are in memory
    std::shared_ptr<const Bytes> bytes_;
};

}  // namespace

std::unique_ptr<ByteSource> openGameFile(const GameFolder& folder, const std::string& name, int32_t episode) {
    const auto it = folder.contents().find(expandEpisode(name, episode, episode));
    if (it != folder.contents().end()) return std::make_unique<HeldBytesSource>(it->second, gamePath(folder, name, episode));
    return std::make_unique<FileSource>(requireGameFile(folder, name, episode));
}

bool episodeAvailable(const GameFolder& folder, int32_t episode) {
    if (episode == 1) return true;
    if (episode < 1 || episode > kLastEpisode) return false;
    // Both archives are looked up, even when the first is already missing.
    const bool hasMap = fileExists(gamePath(folder, kMapFileTemplate, episode));
    const bool hasImages = fileExists(gamePath(folder, kImageFileTemplate, episode));
    return hasMap && hasImages;
}

}  // namespace gf
