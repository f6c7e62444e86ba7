// The staging folder: hidden beside a new target or inside an empty one, locked while its run
// lives, flushed and given to the target at the end.
#include "modding/StagingFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/RuntimeError.h"

namespace gf {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStagingPrefix = ".gfstage-";
constexpr size_t kStagingRandomLength = 6;  // the letters and digits mkdtemp puts for XXXXXX

// Builds a folder under a temporary name beside its target and renames it into place, so that the
// target goes from absent or empty to complete in one step. The constructor checks the target and
// makes the folder, makeFolder and write fill it, and commit comes last; without a successful
// commit the destructor deletes everything. System failures end in this helper, which takes the
// error number as an argument because a later call such as close could change errno.
[[noreturn]] void raiseSystem(const std::string& path, int err, const std::string& what) {
    throw RuntimeError(errorKindOfErrno(err), path + ": " + what + " (" + std::strerror(err) + ").");
}

// target without the separators it may end with ("out/" names "out").
std::string withoutTrailingSeparators(std::string target) {
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    return target;
}

std::string parentOf(const std::string& target) {
    const fs::path parent = toFsPath(withoutTrailingSeparators(target)).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool isStagingName(const std::string& name) {
    const size_t prefix = std::strlen(kStagingPrefix);
    if (name.size() != prefix + kStagingRandomLength || name.compare(0, prefix, kStagingPrefix) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

// A lock on the open folder at path, taken only while the name still leads to that folder: a
// clean-up that opened the name between its making and this lock holds the lock itself.
int lockFolder(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat held{}, named{};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 || ::lstat(path.c_str(), &named) != 0 ||
        held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Everything written so far reaches the disk before it takes the target's place: one flush of
// the file system costs about what a single file's costs.
void flushToDisk(int folder, const std::string& target) {
#ifdef __linux__
    if (::syncfs(folder) != 0) raiseSystem(target, errno, "cannot be written");
#else
    (void)folder;
    (void)target;
    ::sync();
#endif
}

void flushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

void requireEmptyOrAbsentFolder(const std::string& target) {
    std::error_code ec;
    const fs::file_status status = fs::status(toFsPath(target), ec);
    // A missing path may set ec as well, and it is a permitted case that is handled below.
    if (ec && status.type() != fs::file_type::not_found)
        throw RuntimeError(errorKindOfErrno(ec.value()), target + ": cannot be looked at (" + ec.message() + ").");
    if (status.type() == fs::file_type::not_found) {
        const std::string parent = parentOf(target);
        if (!fs::is_directory(toFsPath(parent), ec))
            throw RuntimeError(ErrorKind::FolderNotFound, parent + ": path not found (no such folder).");
        return;
    }
    if (status.type() != fs::file_type::directory)
        throw RuntimeError(ErrorKind::NoPermission, target + ": is not a folder; name a new or empty folder.");
    // is_empty answers false when it fails, and ec then refuses a folder that cannot be read.
    if (!fs::is_empty(toFsPath(target), ec) || ec)
        throw RuntimeError(ErrorKind::NoPermission, target + ": the folder is not empty; name a new or empty folder, "
                                                             "nothing was written.");
}

// A path that cannot be resolved counts as different. Existing folders are compared by identity,
// and otherwise the normalised paths are compared.
bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code ec1, ec2;
    const fs::path pa = fs::weakly_canonical(toFsPath(a), ec1);
    const fs::path pb = fs::weakly_canonical(toFsPath(b), ec2);
    if (ec1 || ec2) return false;
    if (fs::equivalent(pa, pb, ec1)) return true;
    return pa.lexically_normal() == pb.lexically_normal();
}

int removeLeftoverStagingFolders(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(toFsPath(folder), ec), end; !ec && it != end; it.increment(ec))
        if (isStagingName(it->path().filename().string())) found.push_back(it->path().string());
    int removed = 0;
    for (const std::string& path : found) {
        struct stat named{};
        if (::lstat(path.c_str(), &named) != 0 || !S_ISDIR(named.st_mode) || named.st_uid != ::geteuid()) continue;
        // The lock is free only when the run that made the folder is gone.
        const int fd = lockFolder(path);
        if (fd < 0) continue;
        fs::remove_all(toFsPath(path), ec);
        if (!ec) ++removed;
        ::close(fd);
    }
    return removed;
}

StagingFolder::StagingFolder(const std::string& target) : target_(target) {
    std::error_code ec;
    inside_ = fs::is_directory(toFsPath(target), ec);
    if (fs::is_directory(toFsPath(parentOf(target)), ec)) removeLeftoverStagingFolders(parentOf(target));
    if (inside_) removeLeftoverStagingFolders(target);
    requireEmptyOrAbsentFolder(target);
    // An existing target may be a mount point or lie in a folder we may not write: it is filled
    // from inside. A new one is made beside it and takes its name at once.
    const std::string home = inside_ ? target : parentOf(target);
    for (int attempt = 0; attempt < 16 && lock_ < 0; ++attempt) {
        std::string pattern = joinPath(home, std::string(kStagingPrefix) + "XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) raiseSystem(inside_ ? target : home, errno, "no folder can be made in it");
        lock_ = lockFolder(pattern);
        if (lock_ < 0) {
            // A clean-up took it the moment it was made, or it cannot be opened: another name.
            (void)::rmdir(pattern.c_str());
            continue;
        }
        path_ = pattern;
    }
    if (lock_ < 0) raiseSystem(home, EEXIST, "no folder can be made in it");
    // mkdtemp keeps the folder to its owner; the finished folder is an ordinary one.
    if (!inside_) ::fchmod(lock_, 0755);
}

StagingFolder::~StagingFolder() {
    if (!committed_) {
        std::error_code ec;
        fs::remove_all(toFsPath(path_), ec);
    }
    if (lock_ >= 0) ::close(lock_);
}

void StagingFolder::makeFolder(const std::string& relative) const {
    std::error_code ec;
    fs::create_directories(toFsPath(joinPath(path_, relative)), ec);
    if (ec) raiseSystem(joinPath(target_, relative), ec.value(), "the folder cannot be made");
}

void StagingFolder::commit(const std::string& last) {
    flushToDisk(lock_, target_);
    if (inside_) return commitInside(last);
    requireEmptyOrAbsentFolder(target_);
    // rename() takes the place of an empty folder as well as of no folder at all.
    if (std::rename(path_.c_str(), target_.c_str()) != 0) raiseSystem(target_, errno, "the new folder cannot take this name");
    committed_ = true;
    flushFolder(parentOf(target_));
}

void StagingFolder::commitInside(const std::string& last) {
    const std::string own = toFsPath(path_).filename().string();
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(toFsPath(target_), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string() != own)
            throw RuntimeError(ErrorKind::NoPermission, target_ + ": the folder is not empty; name a new or empty "
                                                                  "folder, nothing was written.");
    for (fs::directory_iterator it(toFsPath(path_), ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec) raiseSystem(target_, ec.value(), "cannot be read");
    std::sort(names.begin(), names.end());
    const auto lastName = std::find(names.begin(), names.end(), last);
    if (lastName != names.end()) std::rotate(lastName, lastName + 1, names.end());
    const int into = ::open(target_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (into < 0) raiseSystem(target_, errno, "cannot be written");
    size_t moved = 0;
    for (; moved < names.size(); ++moved) {
        if (::renameat(lock_, names[moved].c_str(), into, names[moved].c_str()) == 0) continue;
        const int err = errno;
        const std::string failed = joinPath(target_, names[moved]);
        // What moved goes back, so the target stays empty and the folder is removed whole.
        while (moved > 0) {
            --moved;
            (void)::renameat(into, names[moved].c_str(), lock_, names[moved].c_str());
        }
        ::close(into);
        raiseSystem(failed, err, "cannot take its place");
    }
    committed_ = true;
    (void)::rmdir(path_.c_str());
    (void)::fsync(into);
    ::close(into);
}

std::string StagingFolder::shown(std::string text) const {
    const std::string target = withoutTrailingSeparators(target_);
    for (size_t at = text.find(path_); at != std::string::npos; at = text.find(path_, at + target.size()))
        text.replace(at, path_.size(), target);
    return text;
}

}  // namespace gf
