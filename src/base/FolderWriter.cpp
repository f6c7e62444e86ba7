// Whole files written safely: a locked temporary file beside the target (or an unnamed one) takes
// the target's name only once complete; many files are flushed together and named in order.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "base/FileSystem.h"
#include "base/RuntimeError.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gf {

namespace fs = std::filesystem;

namespace {

constexpr char kTemporaryNameCharacters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr size_t kTemporaryRandomLength = kTemporaryNameLength - 3;

// Temporary names need not be unpredictable, only unlikely to meet: a name that exists already is
// never opened (O_EXCL) and another is tried. The clock, the thread and the attempt make each
// writer's names differ without a shared generator.
uint64_t nameSeed() {
    const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return now ^ (static_cast<uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id())) << 17);
}

std::string temporaryFileName(uint64_t& state) {
    // splitmix64
    state += 0x9E3779B97F4A7C15ull;
    uint64_t bits = state;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ull;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
    bits ^= bits >> 31;
    std::string name = kTemporaryNamePrefix;
    for (size_t i = 0; i < kTemporaryRandomLength; ++i) {
        name += kTemporaryNameCharacters[bits % 36];
        bits /= 36;
    }
    return name;
}

[[noreturn]] void raiseNotWritten(const std::string& path, int err) {
    throw RuntimeError(errorKindOfErrno(err), path + ": cannot be written (" + std::strerror(err) + ").");
}

[[noreturn]] void raiseMissingFolder(const std::string& path) {
    throw RuntimeError(ErrorKind::FolderNotFound, path + ": the folder does not exist.");
}

// The folder part of path, "." for a bare name.
std::string folderOf(const std::string& path) {
    const std::string folder = toFsPath(path).parent_path().u8string();
    return folder.empty() ? std::string(".") : folder;
}

}  // namespace

bool isTemporaryFileName(const std::string& name) {
    if (name.size() != kTemporaryNameLength || name.compare(0, 3, kTemporaryNamePrefix) != 0) return false;
    for (size_t i = 3; i < name.size(); ++i)
        if (std::strchr(kTemporaryNameCharacters, name[i]) == nullptr || name[i] == '\0') return false;
    return true;
}

#ifndef _WIN32

namespace {

// Refuses an existing target the caller may not replace. The superuser may write anything, so
// for it a file without a single write bit counts as write-protected, as the system's own tools
// treat it.
void checkReplaceable(const std::string& path, const std::string& folder, const struct stat& old) {
    const bool noWriteBit = (old.st_mode & 0222) == 0;
    const uid_t me = ::geteuid();
    if (me == 0 && noWriteBit) throw RuntimeError(ErrorKind::NoPermission, path + ": is read-only.");
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        const int err = errno;
        if (err == EROFS || (err == EACCES && (noWriteBit || old.st_uid == me)))
            throw RuntimeError(ErrorKind::NoPermission, path + ": is read-only.");
        if (err == EACCES || err == EPERM) throw RuntimeError(ErrorKind::NoPermission, path + ": permission denied.");
        raiseNotWritten(path, err);
    }
    // In a folder with the sticky bit (/tmp) only the file's owner, the folder's owner and the
    // superuser may replace a file, whatever the file's own bits allow.
    struct stat dir{};
    if (me != 0 && old.st_uid != me && ::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) != 0 &&
        dir.st_uid != me)
        throw RuntimeError(ErrorKind::NoPermission, path + ": permission denied.");
    // Replacing a file with several names would either split it from its other names or, rewritten
    // in place, leave all of them half-written when the write fails; it is left alone.
    if (old.st_nlink > 1)
        throw RuntimeError(ErrorKind::Device, path + ": has " + std::to_string(old.st_nlink) +
                                                  " hard links; it is not replaced, so its other names keep "
                                                  "their content.");
}

bool writeAll(int fd, const uint8_t* data, size_t size, int& err) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A flock held on the temporary file while it is unfinished, and a check that the name still
// leads to it: a clean-up that opened the name in the moment between its creation and the lock
// holds the lock itself and removes it, and then another name is taken.
bool lockOwnTemporary(int fd, const std::string& temporary) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
    struct stat held{}, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(temporary.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

// Lets go of replaced files on threads of its own, so that the system frees their blocks while the
// export goes on; the last batch is waited for when the closer goes. Each close frees a file's
// blocks, which takes long enough that several threads at once save time.
class OldFileCloser {
public:
    ~OldFileCloser() { wait(); }

    void close(std::vector<int> handles) {
        wait();
        handles_ = std::move(handles);
        next_ = 0;
        constexpr size_t kPerThread = 64;
        const size_t threadCount = std::min<size_t>(16, (handles_.size() + kPerThread - 1) / kPerThread);
        try {
            for (size_t t = 0; t < threadCount; ++t) threads_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // Fewer threads, or this one, close the rest.
        }
        if (threads_.empty()) work();
    }

    void wait() {
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
    }

private:
    void work() {
        for (size_t i; (i = next_.fetch_add(1)) < handles_.size();) ::close(handles_[i]);
    }

    std::vector<int> handles_;
    std::atomic<size_t> next_{0};
    std::vector<std::thread> threads_;
};

// How Files are made and committed, for FolderWriter and the single-file writes alike.
struct FileWriting {
    using File = FolderWriter::File;

    // Looks at the target and opens the file that will take its name. lookUp: whether to look at
    // the target first; without it a file is begun without a name, as for a name that is new.
    static std::unique_ptr<File> begin(int folderHandle, const std::string& folder, const std::string& name,
                                       const std::string& path, bool lookUp) {
        std::unique_ptr<File> file(new File);
        file->path_ = path;
        file->name_ = name;
        if (folderHandle < 0) {
            std::error_code ec;
            if (!fs::is_directory(toFsPath(folder), ec)) raiseMissingFolder(path);
        }
        struct stat old{};
        if (lookUp && ::fstatat(folderHandle < 0 ? AT_FDCWD : folderHandle, folderHandle < 0 ? path.c_str() : name.c_str(),
                                &old, AT_SYMLINK_NOFOLLOW) == 0)
            lookAtTarget(*file, folder, old);
#ifdef O_TMPFILE
        if (!file->replacing_ && folderHandle >= 0) {
            file->handle_ = ::openat(folderHandle, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            if (file->handle_ >= 0) return file;
        }
#endif
        openTemporary(*file, folder);
        return file;
    }

    // An existing target: refused, or replaced keeping its owner and bits. A symbolic link is
    // replaced by a file of the usual bits: the bits of the file it points to are not the link's.
    static void lookAtTarget(File& file, const std::string& folder, const struct stat& old) {
        file.replacing_ = true;
        if (S_ISLNK(old.st_mode)) {
            struct stat through{};
            if (::stat(file.path_.c_str(), &through) == 0) {
                if (S_ISDIR(through.st_mode)) throw RuntimeError(ErrorKind::Device, file.path_ + ": is a folder.");
                if (!S_ISREG(through.st_mode))
                    throw RuntimeError(ErrorKind::Device, file.path_ + ": is not an ordinary file.");
            }
            return;
        }
        if (S_ISDIR(old.st_mode)) throw RuntimeError(ErrorKind::Device, file.path_ + ": is a folder.");
        if (!S_ISREG(old.st_mode)) throw RuntimeError(ErrorKind::Device, file.path_ + ": is not an ordinary file.");
        checkReplaceable(file.path_, folder, old);
        // Held open until the new file has the name: the system then frees the old file's blocks
        // when the handle is closed, which several threads do at once, and not one by one inside
        // the renames, which the folder's lock serializes.
        file.oldHandle_ = ::open(file.path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        file.keepsOwner_ = true;
        file.oldOwner_ = old.st_uid;
        file.oldGroup_ = old.st_gid;
        file.oldMode_ = old.st_mode & 0777;
    }

    // A short name of our own beside the target, so the rename stays within one file system and
    // the name fits whatever the target's length. A replacement starts private and gets the old
    // file's bits when committed; a new file gets the usual bits under the caller's umask.
    static void openTemporary(File& file, const std::string& folder) {
        uint64_t names = nameSeed();
        for (int attempt = 0; attempt < 16; ++attempt) {
            const std::string temporary = joinPath(folder, temporaryFileName(names));
            const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                  file.keepsOwner_ ? 0600 : 0666);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                raiseNotWritten(file.path_, errno);
            }
            if (!lockOwnTemporary(fd, temporary)) {
                ::close(fd);
                continue;
            }
            file.handle_ = fd;
            file.temporary_ = temporary;
            return;
        }
        raiseNotWritten(file.path_, EEXIST);
    }

    // A file begun without a name whose name turned out to be taken: it gets a locked temporary
    // name and becomes a replacement of the file there.
    static void nameUnnamedTemporarily(File& file, int folderHandle, const std::string& folder) {
        struct stat old{};
        if (::fstatat(folderHandle, file.name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0)
            lookAtTarget(file, folder, old);
        file.replacing_ = true;
        ::flock(file.handle_, LOCK_EX | LOCK_NB);
        uint64_t names = nameSeed();
        for (int attempt = 0; attempt < 16; ++attempt) {
            const std::string name = temporaryFileName(names);
            if (linkHandle(file.handle_, folderHandle, name) == 0) {
                file.temporary_ = joinPath(folder, name);
                return;
            }
            if (errno != EEXIST) raiseNotWritten(file.path_, errno);
        }
        raiseNotWritten(file.path_, EEXIST);
    }

    // Links an open file under name; 0 or -1 with errno. Linking by the handle's name in /proc
    // needs no privilege (a plain AT_EMPTY_PATH link does).
    static int linkHandle(int handle, int folderHandle, const std::string& name) {
        char handleName[40];
        std::snprintf(handleName, sizeof handleName, "/proc/self/fd/%d", handle);
        return ::linkat(AT_FDCWD, handleName, folderHandle, name.c_str(), AT_SYMLINK_FOLLOW);
    }

    // The old owner first: a change of owner may clear permission bits. Who may not give a file
    // away may still keep its group. 0 or an errno.
    static int takeOldOwner(File& file) {
        if (!file.keepsOwner_) return 0;
        if (::fchown(file.handle_, file.oldOwner_, file.oldGroup_) != 0)
            (void)::fchown(file.handle_, static_cast<uid_t>(-1), file.oldGroup_);
        return ::fchmod(file.handle_, file.oldMode_) == 0 ? 0 : errno;
    }

    static bool nameIfNew(int folderHandle, const std::string& folder, File& file) {
        if (file.replacing_ || !file.temporary_.empty() || folderHandle < 0) return false;
        if (linkHandle(file.handle_, folderHandle, file.name_) == 0) {
            close(file);
            return true;
        }
        if (errno != EEXIST) raiseNotWritten(file.path_, errno);
        // Taken meanwhile: it replaces what is there, flushed with the other replacements.
        nameUnnamedTemporarily(file, folderHandle, folder);
        return false;
    }

    static void close(File& file) {
        const int handle = file.handle_;
        file.handle_ = -1;
        if (handle >= 0 && ::close(handle) != 0) raiseNotWritten(file.path_, errno);
    }

    // The handles of the files replaced, taken from the files.
    static std::vector<int> oldHandles(std::vector<std::unique_ptr<File>>& files) {
        std::vector<int> handles;
        for (const auto& file : files)
            if (file->oldHandle_ >= 0) handles.push_back(std::exchange(file->oldHandle_, -1));
        return handles;
    }

    // The handles of replaced files are handed to oldFiles, which closes them: for one file that
    // is done at once, for a batch while the export goes on.
    static void commit(int folderHandle, const std::string& folder, std::vector<std::unique_ptr<File>>& files,
                       OldFileCloser* oldFiles = nullptr) {
        // The first failure in the order of the files: nothing from it on takes a name.
        size_t failed = files.size();
        std::exception_ptr error;
        auto fail = [&](size_t i, std::exception_ptr e) {
            if (i < failed) failed = i, error = std::move(e);
        };

        // The old content is given up only for new content that is on the disk: every replacement
        // is flushed before any of them is renamed. One flush of the file system costs about what
        // one file's costs, so a batch of them is flushed at once.
        std::vector<size_t> replacing;
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i]->replacing_) {
                if (const int err = takeOldOwner(*files[i])) {
                    fail(i, std::make_exception_ptr(RuntimeError(errorKindOfErrno(err), files[i]->path_ +
                                                                 ": cannot be written (" + std::strerror(err) + ").")));
                    break;
                }
                replacing.push_back(i);
            }
        bool flushed = false;
#ifdef __linux__
        if (replacing.size() > 1 && folderHandle >= 0) flushed = ::syncfs(folderHandle) == 0;
#endif
        for (size_t i : replacing) {
            if (flushed || i >= failed) break;
            if (::fsync(files[i]->handle_) != 0)
                fail(i, std::make_exception_ptr(RuntimeError(errorKindOfErrno(errno), files[i]->path_ +
                                                             ": cannot be written (" + std::strerror(errno) + ").")));
        }

        bool renamed = false;
        for (size_t i = 0; i < failed; ++i) {
            File& file = *files[i];
            try {
                if (file.temporary_.empty()) {
                    // A new name: linked in complete. Should the name have been taken meanwhile,
                    // the file replaces what is there, flushed on its own.
                    if (linkHandle(file.handle_, folderHandle, file.name_) != 0) {
                        if (errno != EEXIST) raiseNotWritten(file.path_, errno);
                        nameUnnamedTemporarily(file, folderHandle, folder);
                        if (const int err = takeOldOwner(file)) raiseNotWritten(file.path_, err);
                        if (::fsync(file.handle_) != 0) raiseNotWritten(file.path_, errno);
                    }
                }
                if (!file.temporary_.empty()) {
                    // The lock is held through the rename, so no clean-up takes the file for a leftover.
                    if (::rename(file.temporary_.c_str(), file.path_.c_str()) != 0) raiseNotWritten(file.path_, errno);
                    file.temporary_.clear();
                    renamed = true;
                }
                close(file);
            } catch (...) {
                fail(i, std::current_exception());
            }
        }
        // The new names themselves reach the disk with one flush of the folder.
        if (renamed && folderHandle >= 0) (void)::fsync(folderHandle);
        std::vector<int> handles = oldHandles(files);
        if (oldFiles != nullptr)
            oldFiles->close(std::move(handles));
        else
            for (int handle : handles) ::close(handle);
        files.clear();
        if (error) std::rethrow_exception(error);
    }
};

FolderWriter::File::~File() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    if (handle_ >= 0) ::close(handle_);
    if (oldHandle_ >= 0) ::close(oldHandle_);
}

void FolderWriter::File::finish() {
#ifdef __linux__
    // Only starts the writing; the flush before the rename then finds less left to do.
    if (replacing_) (void)::sync_file_range(handle_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

void FolderWriter::File::write(const uint8_t* data, size_t size) {
    int err = 0;
    if (!writeAll(handle_, data, size, err)) raiseNotWritten(path_, err);
}

FolderWriter::FolderWriter(const std::string& folder) : folder_(folder), oldFiles_(std::make_unique<OldFileCloser>()) {
    // Without the folder every file names its error when begun.
    folderHandle_ = ::open(toFsPath(folder.empty() ? std::string(".") : folder).c_str(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

FolderWriter::~FolderWriter() {
    oldFiles_.reset();
    if (folderHandle_ >= 0) ::close(folderHandle_);
}

std::unique_ptr<FolderWriter::File> FolderWriter::begin(const std::string& name) const {
    // Into a new folder the look-up of each name is left out, as a look-up of a missing name waits
    // for the folder's other changes: the first name tells whether the folder holds an earlier
    // export, and a name met taken later on makes every begin look.
    const bool lookUp = namesTaken_.load(std::memory_order_relaxed) || !firstLooked_.exchange(true);
    std::unique_ptr<File> file = FileWriting::begin(folderHandle_, folder_.empty() ? "." : folder_, name,
                                                    joinPath(folder_, name), lookUp);
    if (file->replacing_) namesTaken_.store(true, std::memory_order_relaxed);
    return file;
}

void FolderWriter::commit(std::vector<std::unique_ptr<File>>& files) const {
    for (const auto& file : files)
        if (file->replacing_ || !file->temporary_.empty()) namesTaken_.store(true, std::memory_order_relaxed);
    FileWriting::commit(folderHandle_, folder_.empty() ? "." : folder_, files, oldFiles_.get());
}

bool FolderWriter::nameIfNew(File& file) const {
    const bool named = FileWriting::nameIfNew(folderHandle_, folder_.empty() ? "." : folder_, file);
    if (!named) namesTaken_.store(true, std::memory_order_relaxed);
    return named;
}

void FolderWriter::write(const std::string& name, const uint8_t* data, size_t size) const {
    // May run on several threads at once: the replaced file is let go of here and now.
    std::vector<std::unique_ptr<File>> files;
    files.push_back(begin(name));
    files.back()->write(data, size);
    if (files.back()->replacing_) namesTaken_.store(true, std::memory_order_relaxed);
    FileWriting::commit(folderHandle_, folder_.empty() ? "." : folder_, files);
}

bool writeFileAtomic(const std::string& path, const std::function<bool(ByteSink&)>& produce) {
    const std::string folder = folderOf(path);
    const int folderHandle = ::open(toFsPath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<std::unique_ptr<FolderWriter::File>> files;
    bool produced = false;
    try {
        const std::string name = toFsPath(path).filename().u8string();
        files.push_back(FileWriting::begin(folderHandle, folder, name.empty() ? path : name, path, true));
        produced = produce(*files.back());
        // Given up: the file is dropped unnamed, and path stays as it was.
        if (produced) FileWriting::commit(folderHandle, folder, files);
        files.clear();
    } catch (...) {
        files.clear();
        if (folderHandle >= 0) ::close(folderHandle);
        throw;
    }
    if (folderHandle >= 0) ::close(folderHandle);
    return produced;
}

void writeFileAtomic(const std::string& path, const uint8_t* data, size_t size) {
    writeFileAtomic(path, [&](ByteSink& sink) {
        sink.write(data, size);
        return true;
    });
}

int removeLeftoverTemporaryFiles(const std::string& folder) {
    std::error_code ec;
    fs::directory_iterator it(toFsPath(folder.empty() ? std::string(".") : folder), ec);
    if (ec) return 0;
    int removed = 0;
    for (const fs::directory_entry& entry : it) {
        if (!isTemporaryFileName(entry.path().filename().u8string())) continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat held{}, named{};
        // Only ordinary files whose writer is gone (a running write holds its lock until its file
        // has its name), and only while the name still leads to the file that was locked.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(entry.path().c_str(), &named) == 0 && named.st_ino == held.st_ino &&
            named.st_dev == held.st_dev && ::unlink(entry.path().c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

#else

// Without POSIX owners, links and locks: the temporary file and the rename alone.
struct FileWriting {};

FolderWriter::File::~File() {
    if (handle_ >= 0) ::_close(handle_);
    if (!temporary_.empty()) ::_wunlink(toFsPath(temporary_).c_str());
}

void FolderWriter::File::finish() {}

void FolderWriter::File::write(const uint8_t* data, size_t size) {
    if (size > 0 && ::_write(handle_, data, static_cast<unsigned>(size)) != static_cast<int>(size))
        raiseNotWritten(path_, errno);
}

class OldFileCloser {};
FolderWriter::FolderWriter(const std::string& folder) : folder_(folder) {}
FolderWriter::~FolderWriter() = default;

std::unique_ptr<FolderWriter::File> FolderWriter::begin(const std::string& name) const {
    std::unique_ptr<File> file(new File);
    file->path_ = joinPath(folder_, name);
    file->name_ = name;
    const std::string folder = folder_.empty() ? "." : folder_;
    std::error_code ec;
    if (!fs::is_directory(toFsPath(folder), ec)) raiseMissingFolder(file->path_);
    if (fs::is_directory(toFsPath(file->path_), ec)) throw RuntimeError(ErrorKind::Device, file->path_ + ": is a folder.");
    uint64_t names = nameSeed();
    for (int attempt = 0; attempt < 16 && file->handle_ < 0; ++attempt) {
        file->temporary_ = joinPath(folder, temporaryFileName(names));
        file->handle_ = ::_wopen(toFsPath(file->temporary_).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, 0666);
    }
    if (file->handle_ < 0) {
        file->temporary_.clear();
        raiseNotWritten(file->path_, errno);
    }
    return file;
}

void FolderWriter::commit(std::vector<std::unique_ptr<File>>& files) const {
    for (std::unique_ptr<File>& file : files) {
        ::_close(file->handle_);
        file->handle_ = -1;
        std::error_code ec;
        fs::rename(toFsPath(file->temporary_), toFsPath(file->path_), ec);
        if (ec) {
            const std::string path = file->path_;
            files.clear();
            raiseNotWritten(path, ec.value());
        }
        file->temporary_.clear();
    }
    files.clear();
}

bool FolderWriter::nameIfNew(File&) const { return false; }

void FolderWriter::write(const std::string& name, const uint8_t* data, size_t size) const {
    std::vector<std::unique_ptr<File>> files;
    files.push_back(begin(name));
    files.back()->write(data, size);
    commit(files);
}

void writeFileAtomic(const std::string& path, const uint8_t* data, size_t size) {
    const fs::path target = toFsPath(path);
    FolderWriter(target.parent_path().u8string()).write(target.filename().u8string(), data, size);
}

bool writeFileAtomic(const std::string& path, const std::function<bool(ByteSink&)>& produce) {
    const fs::path target = toFsPath(path);
    const FolderWriter writer(target.parent_path().u8string());
    std::vector<std::unique_ptr<FolderWriter::File>> files;
    files.push_back(writer.begin(target.filename().u8string()));
    if (!produce(*files.back())) return false;
    writer.commit(files);
    return true;
}

int removeLeftoverTemporaryFiles(const std::string& folder) {
    std::error_code ec;
    int removed = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(toFsPath(folder), ec))
        if (isTemporaryFileName(entry.path().filename().u8string()) && fs::remove(entry.path(), ec)) ++removed;
    return removed;
}

#endif

}  // namespace gf
