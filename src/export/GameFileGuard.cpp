// Refusing an export's target that is a file of the game folder, told by identity.
#include "export/GameFileGuard.h"

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <map>

#include "base/FileSystem.h"
#include "base/RuntimeError.h"
#include "base/TextExcerpt.h"

namespace gf {

namespace {

constexpr const char* kChooseAnother = ", which an export never writes over; choose another name or folder.";

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The names in folder with the kind of each (DT_REG, DT_LNK, ... or DT_UNKNOWN where the file
// system does not say), as listed; empty when it cannot be listed.
std::map<std::string, unsigned char> namesIn(const std::string& folder) {
    std::map<std::string, unsigned char> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) names.emplace(entry->d_name, entry->d_type);
    return names;
}

// The folder a target lies in, as the system would take it: "." for a bare name.
std::string folderOf(const std::string& target) {
    const std::string parent = toFsPath(target).parent_path().u8string();
    return parent.empty() ? std::string(".") : parent;
}

}  // namespace

GameFileGuard::GameFileGuard(const std::string& gameFolder) {
    struct stat info {};
    if (gameFolder.empty() || ::stat(gameFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
    guarding_ = true;
    folder_ = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    for (const auto& [name, kind] : namesIn(gameFolder)) {
        struct stat file {};
        // Through a link too: what the game reads under the name is the file that matters.
        if (::stat(joinPath(gameFolder, name).c_str(), &file) != 0 || !S_ISREG(file.st_mode)) continue;
        files_.emplace(Identity{static_cast<uint64_t>(file.st_dev), static_cast<uint64_t>(file.st_ino)}, name);
        lowered_.emplace(lowerAscii(name), name);
        hardLinked_ = hardLinked_ || file.st_nlink > 1;
    }
}

bool GameFileGuard::isGameFolder(const std::string& folder) const {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 &&
           Identity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)} == folder_;
}

void GameFileGuard::refuseTwin(const std::string& target, const std::string& name) const {
    const auto twin = lowered_.find(lowerAscii(name));
    if (twin == lowered_.end()) return;
    throw RuntimeError(ErrorKind::NoPermission, pathExcerpt(target) + ": the game folder holds " + twin->second +
                                                    ", which the game reads under this name too; an export never writes "
                                                    "over it: choose another name or folder.");
}

void GameFileGuard::refuse(const std::string& target) const {
    if (!guarding_) return;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        const auto file = files_.find({static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)});
        if (file != files_.end())
            throw RuntimeError(ErrorKind::NoPermission,
                               pathExcerpt(target) + ": this is " + file->second + " of the game folder" + kChooseAnother);
    }
    const std::string name = toFsPath(target).filename().u8string();
    if (!name.empty() && isGameFolder(folderOf(target))) refuseTwin(target, name);
}

void GameFileGuard::refuseAnyIn(const std::string& folder, size_t count,
                                const std::function<std::string(size_t)>& name) const {
    if (!guarding_ || count == 0) return;
    if (isGameFolder(folder.empty() ? std::string(".") : folder)) {
        for (size_t i = 0; i < count; ++i) refuse(joinPath(folder, name(i)));
        return;
    }
    // Elsewhere only a name that is there can lead to a file of the game folder: a link to it, or
    // an ordinary file when one of the game's files has other names. An earlier export into the
    // folder, thousands of files, is then looked at in one listing.
    const std::map<std::string, unsigned char> present = namesIn(folder);
    for (size_t i = 0; i < count; ++i) {
        const std::string n = name(i);
        const auto entry = present.find(n);
        if (entry == present.end()) continue;
        const unsigned char kind = entry->second;
        if (kind == DT_LNK || kind == DT_UNKNOWN || (kind == DT_REG && hardLinked_)) refuse(joinPath(folder, n));
    }
}

void refuseGameFile(const std::string& target, const std::string& gameFolder) { GameFileGuard(gameFolder).refuse(target); }

}  // namespace gf
