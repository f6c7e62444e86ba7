// The staging folder: a hidden sibling of the target, renamed onto it at the end.
#include "modding/StagingFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/RuntimeError.h"

namespace gf {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void raiseSystem(const std::string& path, int err, const std::string& what) {
    throw RuntimeError(errorKindOfErrno(err), path + ": " + what + " (" + std::strerror(err) + ").");
}

std::string parentOf(const std::string& target) {
    fs::path p = toFsPath(target);
    while (!p.empty() && p.filename().empty()) p = p.parent_path();  // "out/" names "out"
    const fs::path parent = p.parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

void requireEmptyOrAbsentFolder(const std::string& target) {
    std::error_code ec;
    const fs::file_status status = fs::status(toFsPath(target), ec);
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
    if (!fs::is_empty(toFsPath(target), ec) || ec)
        throw RuntimeError(ErrorKind::NoPermission, target + ": the folder is not empty; name a new or empty folder, "
                                                             "nothing was written.");
}

bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code ec1, ec2;
    const fs::path pa = fs::weakly_canonical(toFsPath(a), ec1);
    const fs::path pb = fs::weakly_canonical(toFsPath(b), ec2);
    if (ec1 || ec2) return false;
    if (fs::equivalent(pa, pb, ec1)) return true;
    return pa.lexically_normal() == pb.lexically_normal();
}

StagingFolder::StagingFolder(const std::string& target) : target_(target) {
    requireEmptyOrAbsentFolder(target);
    std::string pattern = joinPath(parentOf(target), ".gfstage-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) raiseSystem(parentOf(target), errno, "no folder can be made in it");
    path_ = pattern;
    // mkdtemp keeps the folder to its owner; the finished folder is an ordinary one.
    ::chmod(path_.c_str(), 0755);
}

StagingFolder::~StagingFolder() {
    if (committed_) return;
    std::error_code ec;
    fs::remove_all(toFsPath(path_), ec);
}

void StagingFolder::makeFolder(const std::string& relative) const {
    std::error_code ec;
    fs::create_directories(toFsPath(joinPath(path_, relative)), ec);
    if (ec) raiseSystem(joinPath(path_, relative), ec.value(), "the folder cannot be made");
}

namespace {

// A new file of the staging folder, written through as bytes come; closed when it goes.
class StagedFile final : public ByteSink {
public:
    explicit StagedFile(std::string path) : path_(std::move(path)) {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ < 0) raiseSystem(path_, errno, "cannot be written");
    }
    ~StagedFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    using ByteSink::write;
    void write(const uint8_t* data, size_t size) override {
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, data + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) raiseSystem(path_, n < 0 ? errno : EIO, "cannot be written");
            done += static_cast<size_t>(n);
        }
    }

    void close(bool durable) {
        if (durable && ::fsync(fd_) != 0) raiseSystem(path_, errno, "cannot be written");
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) raiseSystem(path_, errno, "cannot be written");
    }

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace

void StagingFolder::write(const std::string& relative, const uint8_t* data, size_t size, bool durable) const {
    StagedFile file(joinPath(path_, relative));
    file.write(data, size);
    file.close(durable);
}

void StagingFolder::write(const std::string& relative, const std::function<void(ByteSink&)>& produce) const {
    StagedFile file(joinPath(path_, relative));
    produce(file);
    file.close(false);
}

void StagingFolder::commit() {
    requireEmptyOrAbsentFolder(target_);
    // rename() takes the place of an empty folder as well as of no folder at all.
    if (std::rename(path_.c_str(), target_.c_str()) != 0) raiseSystem(target_, errno, "the new folder cannot take this name");
    committed_ = true;
}

}  // namespace gf
