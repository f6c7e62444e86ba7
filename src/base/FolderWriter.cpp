// Whole files written safely: the new content, compared with the old file until it differs, goes to
// an unnamed or locked temporary file that reaches the disk before it takes the target's name.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "base/FileSystem.h"
#include "base/RuntimeError.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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

// Old files are compared in stretches of this many bytes: one read for an exported picture, and a
// bounded buffer for a long song's wave file.
constexpr size_t kCompareStretch = 256 * 1024;

// The process's umask, from the system's report of it (reading it with umask() would change it
// for a moment under the other threads); -1 when the report is not there.
int readUmask() {
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[4096];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return -1;
    text[n] = '\0';
    const char* line = std::strstr(text, "\nUmask:");
    if (line == nullptr) return -1;
    char* end = nullptr;
    const long mask = std::strtol(line + 7, &end, 8);
    return end == line + 7 || mask < 0 || mask > 0777 ? -1 : static_cast<int>(mask);
}

// What begin() needs of an existing target.
struct Target {
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t links = 0;
    uint64_t size = 0;
    bool mayBeImmutable = true;  // the system did not say that the file is not immutable
};

// The target's own entry (a link is not followed); false when there is none.
bool lookUpTarget(int folderHandle, const std::string& name, const std::string& path, Target& target) {
    const int at = folderHandle < 0 ? AT_FDCWD : folderHandle;
    const char* which = folderHandle < 0 ? path.c_str() : name.c_str();
#ifdef STATX_BASIC_STATS
    struct statx st{};
    if (::statx(at, which, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MODE | STATX_UID | STATX_GID | STATX_NLINK | STATX_SIZE,
                &st) == 0) {
        target.mode = st.stx_mode;
        target.owner = st.stx_uid;
        target.group = st.stx_gid;
        target.links = st.stx_nlink;
        target.size = st.stx_size;
        target.mayBeImmutable = (st.stx_attributes_mask & STATX_ATTR_IMMUTABLE) == 0 ||
                                (st.stx_attributes & STATX_ATTR_IMMUTABLE) != 0;
        return true;
    }
    if (errno != ENOSYS) return false;
#endif
    struct stat old{};
    if (::fstatat(at, which, &old, AT_SYMLINK_NOFOLLOW) != 0) return false;
    target.mode = old.st_mode;
    target.owner = old.st_uid;
    target.group = old.st_gid;
    target.links = old.st_nlink;
    target.size = static_cast<uint64_t>(old.st_size);
    return true;
}

}  // namespace

// The folder of a FolderWriter, opened once, and what every file written there shares: who
// writes, and what owner, group and bits a new file gets there.
struct FolderState {
    explicit FolderState(const std::string& folder) : path(folder.empty() ? std::string(".") : folder) {
        // Without the folder every file names its error when begun.
        handle = ::open(toFsPath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        me = ::geteuid();
        newGroup = ::getegid();
        umask = readUmask();
        struct stat dir{};
        if (::stat(toFsPath(path).c_str(), &dir) == 0) {
            sticky = (dir.st_mode & S_ISVTX) != 0;
            owner = dir.st_uid;
            // In a folder with the set-group bit a new file takes the folder's group.
            if ((dir.st_mode & S_ISGID) != 0) newGroup = dir.st_gid;
        }
        struct statvfs volume{};
        readOnly = handle < 0 || ::fstatvfs(handle, &volume) != 0 || (volume.f_flag & ST_RDONLY) != 0;
    }
    ~FolderState() {
        if (handle >= 0) ::close(handle);
    }
    FolderState(const FolderState&) = delete;
    FolderState& operator=(const FolderState&) = delete;

    std::string path;     // "." for a bare name
    int handle = -1;      // the open folder; -1 when it cannot be opened
    uid_t me = 0;         // the effective user
    gid_t newGroup = 0;   // the group a file made there gets
    int umask = -1;       // -1: unknown, so bits are always set explicitly
    bool sticky = false;  // only owners may replace files there
    uid_t owner = 0;
    bool readOnly = true; // or not known to be writable: access is asked of the system
    mutable std::atomic<bool> namesToFlush{false};  // names given by commitEach since the folder's last flush
};

namespace {

[[noreturn]] void raiseReadOnly(const std::string& path) {
    throw RuntimeError(ErrorKind::NoPermission, path + ": is read-only.");
}

// Refuses an existing target the caller may not replace. The superuser may write anything, so
// for it a file without a single write bit counts as write-protected, as the system's own tools
// treat it. Its own file's bits tell the caller all (access lists never narrow the owner's
// rights); for other files the system is asked.
void checkReplaceable(const std::string& path, const FolderState& folder, const Target& old) {
    const bool noWriteBit = (old.mode & 0222) == 0;
    const uid_t me = folder.me;
    if (me == 0 && noWriteBit) raiseReadOnly(path);
    const bool decidedHere = !folder.readOnly && !old.mayBeImmutable && (me == 0 || old.owner == me);
    if (decidedHere) {
        if (me != 0 && (old.mode & 0200) == 0) raiseReadOnly(path);
    } else if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        const int err = errno;
        if (err == EROFS || (err == EACCES && (noWriteBit || old.owner == me))) raiseReadOnly(path);
        if (err == EACCES || err == EPERM) throw RuntimeError(ErrorKind::NoPermission, path + ": permission denied.");
        raiseNotWritten(path, err);
    }
    // In a folder with the sticky bit (/tmp) only the file's owner, the folder's owner and the
    // superuser may replace a file, whatever the file's own bits allow.
    if (me != 0 && old.owner != me && folder.sticky && folder.owner != me)
        throw RuntimeError(ErrorKind::NoPermission, path + ": permission denied.");
    // Replacing a file with several names would either split it from its other names or, rewritten
    // in place, leave all of them half-written when the write fails; it is left alone.
    if (old.links > 1)
        throw RuntimeError(ErrorKind::Device, path + ": has " + std::to_string(old.links) +
                                                  " hard links; it is not replaced, so its other names keep "
                                                  "their content.");
}

// The handles this process may open.
size_t handleLimit() {
    struct rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return static_cast<size_t>(limit.rlim_cur);
    return 1024;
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

// Reads exactly size bytes at offset; false on an error or a file shorter than that.
bool readAll(int fd, uint8_t* data, size_t size, uint64_t offset) {
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
        offset += static_cast<uint64_t>(n);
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
// export goes on; what is left is waited for when the closer goes. Each close frees a file's blocks
// (and, on a disk mounted to discard them, waits for the device), which takes long enough that
// many threads at once save time. The handles waiting are few enough to stay inside the handles a
// process may open: with the queue full, the caller closes its own.
class OldFileCloser {
public:
    explicit OldFileCloser(size_t limit) : limit_(std::max<size_t>(limit, 1)) {}
    ~OldFileCloser() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        waiting_.notify_all();
        for (std::thread& thread : threads_) thread.join();
        for (int handle : handles_) ::close(handle);
    }

    void close(int handle) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (handles_.size() < limit_) {
                handles_.push_back(handle);
                if (threads_.size() < kThreads && threads_.size() < handles_.size()) {
                    try {
                        threads_.emplace_back([this] { work(); });
                    } catch (const std::system_error&) {
                        // The threads there are, or the callers, close the rest.
                    }
                }
                if (!threads_.empty()) {
                    waiting_.notify_one();
                    return;
                }
                handles_.pop_back();
            }
        }
        ::close(handle);
    }

private:
    static constexpr size_t kThreads = 16;

    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            waiting_.wait(lock, [this] { return done_ || !handles_.empty(); });
            if (handles_.empty()) return;
            const int handle = handles_.back();
            handles_.pop_back();
            lock.unlock();
            ::close(handle);
            lock.lock();
        }
    }

    const size_t limit_;
    std::mutex mutex_;
    std::condition_variable waiting_;
    std::vector<int> handles_;
    bool done_ = false;
    std::vector<std::thread> threads_;
};

// How Files are made and committed, for FolderWriter and the single-file writes alike.
struct FileWriting {
    using File = FolderWriter::File;

    // Looks at the target and readies the file that will take its name. lookUp: whether to look
    // at the target first; without it a file is begun as for a name that is new.
    static std::unique_ptr<File> begin(const FolderState& folder, const std::string& name, const std::string& path,
                                       bool lookUp) {
        std::unique_ptr<File> file(new File);
        file->folder_ = &folder;
        file->path_ = path;
        file->name_ = name;
        if (folder.handle < 0) {
            std::error_code ec;
            if (!fs::is_directory(toFsPath(folder.path), ec)) raiseMissingFolder(path);
        }
        Target old;
        if (lookUp && lookUpTarget(folder.handle, name, path, old)) lookAtTarget(*file, old, true);
        if (file->state_ == File::State::Writing) openNew(*file);
        return file;
    }

    // An existing target: refused, or replaced keeping its owner and bits. A symbolic link is
    // replaced by a file of the usual bits: the bits of the file it points to are not the link's.
    // compare: an ordinary file is compared with before anything is written.
    static void lookAtTarget(File& file, const Target& old, bool compare) {
        file.replacing_ = true;
        if (S_ISLNK(old.mode)) {
            struct stat through{};
            if (::stat(file.path_.c_str(), &through) == 0) {
                if (S_ISDIR(through.st_mode)) throw RuntimeError(ErrorKind::Device, file.path_ + ": is a folder.");
                if (!S_ISREG(through.st_mode))
                    throw RuntimeError(ErrorKind::Device, file.path_ + ": is not an ordinary file.");
            }
            return;
        }
        if (S_ISDIR(old.mode)) throw RuntimeError(ErrorKind::Device, file.path_ + ": is a folder.");
        if (!S_ISREG(old.mode)) throw RuntimeError(ErrorKind::Device, file.path_ + ": is not an ordinary file.");
        checkReplaceable(file.path_, *file.folder_, old);
        file.keepsOwner_ = true;
        file.oldOwner_ = old.owner;
        file.oldGroup_ = old.group;
        file.oldMode_ = old.mode & 0777;
        // Held open until the new file has the name: the system then frees the old file's blocks
        // when the handle is closed, which several threads do at once, and not one by one inside
        // the renames, which the folder's lock serializes.
        const FolderState& folder = *file.folder_;
        file.oldHandle_ = folder.handle < 0
                              ? ::open(file.path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
                              : ::openat(folder.handle, file.name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (compare && file.oldHandle_ >= 0) {
            file.state_ = File::State::Comparing;
            file.oldSize_ = old.size;
        }
    }

    // Opens the file the new content goes to: without a name where the system allows it (it is
    // then linked in complete), else under a short name of our own beside the target, so the
    // rename stays within one file system and the name fits whatever the target's length. A
    // replacement gets the old file's bits, a new file the usual bits under the caller's umask.
    static void openNew(File& file) {
        const FolderState& folder = *file.folder_;
#ifdef O_TMPFILE
        if (folder.handle >= 0) {
            const int fd = ::openat(folder.handle, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC,
                                    file.keepsOwner_ ? file.oldMode_ : 0666);
            if (fd >= 0) {
                file.handle_ = fd;
                takeOldOwner(file, true);
                return;
            }
        }
#endif
        openTemporary(file);
        takeOldOwner(file, false);
    }

    static void openTemporary(File& file) {
        uint64_t names = nameSeed();
        for (int attempt = 0; attempt < 16; ++attempt) {
            const std::string temporary = joinPath(file.folder_->path, temporaryFileName(names));
            // A replacement starts private and gets the old file's bits before anything is in it.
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
            file.locked_ = true;
            return;
        }
        raiseNotWritten(file.path_, EEXIST);
    }

    // The old owner, group and bits, each only where the new file does not have them already. The
    // owner first: a change of owner may clear permission bits. Who may not give a file away may
    // still keep its group. withMode: the file was made with the old bits, under the umask.
    static void takeOldOwner(File& file, bool withMode) {
        if (!file.keepsOwner_) return;
        const FolderState& folder = *file.folder_;
        bool owned = file.oldOwner_ == folder.me && file.oldGroup_ == folder.newGroup;
        if (!owned && ::fchown(file.handle_, file.oldOwner_, file.oldGroup_) != 0)
            (void)::fchown(file.handle_, static_cast<uid_t>(-1), file.oldGroup_);
        const bool bitsKept = withMode && owned && folder.umask >= 0 && (file.oldMode_ & static_cast<unsigned>(folder.umask)) == 0;
        if (!bitsKept && ::fchmod(file.handle_, file.oldMode_) != 0) raiseNotWritten(file.path_, errno);
    }

    // The bytes agree with the old file so far: compare on, or at the first difference begin the
    // new file with the part that agreed and go on writing there.
    static void compare(File& file, const uint8_t* data, size_t size) {
        size_t i = 0;
        while (i < size) {
            if (file.compared_ >= file.oldSize_) return diverge(file, data, size, i);
            if (file.compared_ >= file.oldBytesAt_ + file.oldBytes_.size()) {
                const size_t stretch = static_cast<size_t>(std::min<uint64_t>(kCompareStretch, file.oldSize_ - file.compared_));
                file.oldBytes_.resize(stretch);
                file.oldBytesAt_ = file.compared_;
                // An old file that cannot be read (or shrank meanwhile) is simply replaced.
                if (!readAll(file.oldHandle_, file.oldBytes_.data(), stretch, file.compared_)) {
                    file.oldBytes_.clear();
                    return diverge(file, data, size, i);
                }
            }
            const size_t at = static_cast<size_t>(file.compared_ - file.oldBytesAt_);
            const size_t n = std::min(file.oldBytes_.size() - at, size - i);
            if (std::memcmp(data + i, file.oldBytes_.data() + at, n) != 0) return diverge(file, data, size, i);
            i += n;
            file.compared_ += n;
        }
    }

    // data[0, i) were found equal and counted; the bytes before them came with earlier writes.
    static void diverge(File& file, const uint8_t* data, size_t size, size_t i) {
        const uint64_t earlier = file.compared_ - i;
        file.state_ = File::State::Writing;
        Bytes().swap(file.oldBytes_);
        openNew(file);
        copyFromOld(file, earlier);
        int err = 0;
        if (!writeAll(file.handle_, data, size, err)) raiseNotWritten(file.path_, err);
    }

    // The first size bytes of the old file into the new one, inside the system where it can.
    static void copyFromOld(File& file, uint64_t size) {
        loff_t from = 0;
        while (size > 0) {
            const ssize_t n = ::copy_file_range(file.oldHandle_, &from, file.handle_, nullptr,
                                                static_cast<size_t>(std::min<uint64_t>(size, 1u << 30)), 0);
            if (n > 0) {
                size -= static_cast<uint64_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        Bytes buffer;
        while (size > 0) {
            buffer.resize(static_cast<size_t>(std::min<uint64_t>(size, kCompareStretch)));
            int err = EIO;
            if (!readAll(file.oldHandle_, buffer.data(), buffer.size(), static_cast<uint64_t>(from)) ||
                !writeAll(file.handle_, buffer.data(), buffer.size(), err))
                raiseNotWritten(file.path_, err);
            from += static_cast<loff_t>(buffer.size());
            size -= buffer.size();
        }
    }

    static void finish(File& file) {
        if (file.state_ != File::State::Comparing) return;
        if (file.compared_ == file.oldSize_) {
            // Equal to the old file: nothing to write, flush or name.
            file.state_ = File::State::Unchanged;
            Bytes().swap(file.oldBytes_);
            ::close(std::exchange(file.oldHandle_, -1));
            return;
        }
        diverge(file, nullptr, 0, 0);  // shorter than the old file
    }

    // Links an open file under name; 0 or -1 with errno. Linking by the handle's name in /proc
    // needs no privilege (a plain AT_EMPTY_PATH link does).
    static int linkHandle(int handle, int folderHandle, const std::string& name) {
        char handleName[40];
        std::snprintf(handleName, sizeof handleName, "/proc/self/fd/%d", handle);
        return ::linkat(AT_FDCWD, handleName, folderHandle, name.c_str(), AT_SYMLINK_FOLLOW);
    }

    // A file without a name that is to replace another: locked, so that no clean-up takes it for
    // a leftover, and linked under a temporary name for its rename.
    static void nameTemporarily(File& file) {
        const FolderState& folder = *file.folder_;
        ::flock(file.handle_, LOCK_EX | LOCK_NB);
        file.locked_ = true;
        uint64_t names = nameSeed();
        for (int attempt = 0; attempt < 16; ++attempt) {
            const std::string name = temporaryFileName(names);
            if (linkHandle(file.handle_, folder.handle, name) == 0) {
                file.temporary_ = joinPath(folder.path, name);
                return;
            }
            if (errno != EEXIST) raiseNotWritten(file.path_, errno);
        }
        raiseNotWritten(file.path_, EEXIST);
    }

    // Gives one flushed file its name. Returns whether a name was given.
    static bool name(File& file) {
        if (file.state_ == File::State::Unchanged) return false;
        const FolderState& folder = *file.folder_;
        if (!file.replacing_ && file.temporary_.empty()) {
            // A new name: linked in complete.
            if (linkHandle(file.handle_, folder.handle, file.name_) == 0) {
                close(file);
                return true;
            }
            if (errno != EEXIST) raiseNotWritten(file.path_, errno);
            // Taken meanwhile: the file replaces what is there.
            Target old;
            if (lookUpTarget(folder.handle, file.name_, file.path_, old)) {
                lookAtTarget(file, old, false);
                takeOldOwner(file, false);
            }
            file.replacing_ = true;
        }
        if (file.temporary_.empty()) nameTemporarily(file);
        // The lock is held through the rename, so no clean-up takes the file for a leftover.
        if (::rename(file.temporary_.c_str(), file.path_.c_str()) != 0) raiseNotWritten(file.path_, errno);
        file.temporary_.clear();
        close(file);
        return true;
    }

    static void close(File& file) {
        const int handle = file.handle_;
        file.handle_ = -1;
        if (handle >= 0 && ::close(handle) != 0) raiseNotWritten(file.path_, errno);
    }

    // The old content is given up only for new content that is on the disk, and a new name only
    // ever holds a whole file: every file is flushed before any of them is named. One flush of the
    // file system costs about what one file's costs, so a batch of them is flushed at once.
    // The handles of replaced files go to oldFiles, which closes them while the export goes on;
    // without it they are closed here.
    // inOrder: named one after the other up to the first failure; else on several threads, each
    // on its own. flushNames: the folder is flushed once the names are given; else the caller
    // does it later. Returns each file's error; files is emptied.
    static std::vector<std::exception_ptr> commit(const FolderState& folder, std::vector<std::unique_ptr<File>>& files,
                                                  bool inOrder, OldFileCloser* oldFiles = nullptr,
                                                  bool flushNames = true) {
        std::vector<std::exception_ptr> errors = flush(folder, files);
        return nameAll(folder, files, errors, inOrder, oldFiles, flushNames, true);
    }

    // Finishes the files and brings their contents to the disk. Returns each file's error.
    static std::vector<std::exception_ptr> flush(const FolderState& folder,
                                                 const std::vector<std::unique_ptr<File>>& files) {
        std::vector<std::exception_ptr> errors(files.size());
        size_t toName = 0;
        for (size_t i = 0; i < files.size(); ++i) {
            try {
                finish(*files[i]);
            } catch (...) {
                errors[i] = std::current_exception();
            }
            if (files[i]->state_ != File::State::Unchanged && !errors[i]) ++toName;
        }
        bool flushed = false;
#ifdef __linux__
        if (toName > 1 && folder.handle >= 0) flushed = ::syncfs(folder.handle) == 0;
#endif
        for (size_t i = 0; i < files.size() && !flushed; ++i) {
            File& file = *files[i];
            if (errors[i] || file.state_ == File::State::Unchanged) continue;
            if (::fsync(file.handle_) != 0) {
                errors[i] = std::make_exception_ptr(RuntimeError(errorKindOfErrno(errno), file.path_ +
                                                    ": cannot be written (" + std::strerror(errno) + ")."));
            }
        }
        return errors;
    }

    // Names the flushed files that have no error yet. threads: a large batch out of order is
    // named on a few threads at once.
    static std::vector<std::exception_ptr> nameAll(const FolderState& folder, std::vector<std::unique_ptr<File>>& files,
                                                   std::vector<std::exception_ptr> errors, bool inOrder,
                                                   OldFileCloser* oldFiles, bool flushNames, bool threads) {
        const size_t toName = files.size();
        std::atomic<bool> named{false};
        const auto letGo = [&](File& file) {
            if (file.oldHandle_ < 0) return;
            const int handle = std::exchange(file.oldHandle_, -1);
            if (oldFiles != nullptr)
                oldFiles->close(handle);
            else
                ::close(handle);
        };
        if (inOrder) {
            for (size_t i = 0; i < files.size(); ++i) {
                if (errors[i]) break;
                try {
                    if (name(*files[i])) named = true;
                } catch (...) {
                    errors[i] = std::current_exception();
                    break;
                }
                letGo(*files[i]);
            }
        } else {
            // Names in one folder wait for each other inside the system, but the look-ups and
            // links do not: a few threads name a batch sooner.
            std::atomic<size_t> next{0};
            const auto work = [&] {
                for (size_t i; (i = next.fetch_add(1)) < files.size();) {
                    if (errors[i]) continue;
                    try {
                        if (name(*files[i])) named = true;
                    } catch (...) {
                        errors[i] = std::current_exception();
                    }
                    letGo(*files[i]);
                }
            };
            constexpr size_t kPerThread = 48;
            const size_t threadCount = threads ? std::min<size_t>(8, toName / kPerThread) : 0;
            std::vector<std::thread> threads;
            try {
                for (size_t t = 0; t < threadCount; ++t) threads.emplace_back(work);
            } catch (const std::system_error&) {
                // Fewer threads, or this one, name the rest.
            }
            work();
            for (std::thread& thread : threads) thread.join();
        }
        // The new names themselves reach the disk with one flush of the folder.
        if (named && folder.handle >= 0) {
            if (flushNames)
                (void)::fsync(folder.handle);
            else
                folder.namesToFlush = true;
        }
        files.clear();
        return errors;
    }

    // commit in order, raising the first error.
    static void commitInOrder(const FolderState& folder, std::vector<std::unique_ptr<File>>& files,
                              OldFileCloser* oldFiles = nullptr) {
        for (const std::exception_ptr& error : commit(folder, files, true, oldFiles))
            if (error) std::rethrow_exception(error);
    }
};

FolderWriter::File::~File() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    if (handle_ >= 0) ::close(handle_);
    if (oldHandle_ >= 0) ::close(oldHandle_);
}

void FolderWriter::File::finish() { FileWriting::finish(*this); }

void FolderWriter::File::write(const uint8_t* data, size_t size) {
    if (state_ == State::Comparing) return FileWriting::compare(*this, data, size);
    int err = 0;
    if (!writeAll(handle_, data, size, err)) raiseNotWritten(path_, err);
}

FolderWriter::FolderWriter(const std::string& folder)
    : folder_(folder), state_(std::make_unique<FolderState>(folder)),
      oldFiles_(std::make_unique<OldFileCloser>(handleLimit() / 4)) {}

FolderWriter::~FolderWriter() { oldFiles_.reset(); }

std::unique_ptr<FolderWriter::File> FolderWriter::begin(const std::string& name) const {
    // Into a new folder the look-up of each name is left out, as a look-up of a missing name waits
    // for the folder's other changes: the first name tells whether the folder holds an earlier
    // export, and a name met taken later on makes every begin look.
    // Every begin looks until one has found its name missing, so that none begun meanwhile takes
    // an earlier file for a new name (it would be replaced rather than compared).
    const bool lookUp = namesTaken_.load(std::memory_order_relaxed) || !foundNew_.load(std::memory_order_acquire);
    std::unique_ptr<File> file = FileWriting::begin(*state_, name, joinPath(folder_, name), lookUp);
    if (file->replacing_)
        namesTaken_.store(true, std::memory_order_relaxed);
    else if (lookUp)
        foundNew_.store(true, std::memory_order_release);
    return file;
}

void FolderWriter::commit(std::vector<std::unique_ptr<File>>& files) const {
    for (const auto& file : files)
        if (file->replacing_ || !file->temporary_.empty()) namesTaken_.store(true, std::memory_order_relaxed);
    FileWriting::commitInOrder(*state_, files, oldFiles_.get());
}

std::vector<std::exception_ptr> FolderWriter::commitEach(std::vector<std::unique_ptr<File>>& files) const {
    for (const auto& file : files)
        if (file->replacing_ || !file->temporary_.empty()) namesTaken_.store(true, std::memory_order_relaxed);
    return FileWriting::commit(*state_, files, false, oldFiles_.get(), false);
}

std::vector<std::exception_ptr> FolderWriter::flushEach(const std::vector<std::unique_ptr<File>>& files) const {
    for (const auto& file : files)
        if (file->replacing_ || !file->temporary_.empty()) namesTaken_.store(true, std::memory_order_relaxed);
    return FileWriting::flush(*state_, files);
}

std::vector<std::exception_ptr> FolderWriter::nameEach(std::vector<std::unique_ptr<File>>& files) const {
    return FileWriting::nameAll(*state_, files, std::vector<std::exception_ptr>(files.size()), false, oldFiles_.get(),
                                false, false);
}

void FolderWriter::flushNames() const {
    if (state_->handle >= 0 && state_->namesToFlush.exchange(false)) (void)::fsync(state_->handle);
}

void FolderWriter::write(const std::string& name, const uint8_t* data, size_t size) const {
    // May run on several threads at once: the replaced file is let go of here and now.
    std::vector<std::unique_ptr<File>> files;
    files.push_back(begin(name));
    files.back()->write(data, size);
    if (files.back()->replacing_) namesTaken_.store(true, std::memory_order_relaxed);
    FileWriting::commitInOrder(*state_, files);
}

bool writeFileAtomic(const std::string& path, const std::function<bool(ByteSink&)>& produce) {
    const FolderState folder(folderOf(path));
    std::vector<std::unique_ptr<FolderWriter::File>> files;
    const std::string name = toFsPath(path).filename().u8string();
    files.push_back(FileWriting::begin(folder, name.empty() ? path : name, path, true));
    // Given up or failed: the file is dropped unnamed, and path stays as it was.
    if (!produce(*files.back())) return false;
    FileWriting::commitInOrder(folder, files);
    return true;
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

struct FolderState {
    explicit FolderState(const std::string& folder) : path(folder.empty() ? std::string(".") : folder) {}
    std::string path;
};
class OldFileCloser {};

FolderWriter::File::~File() {
    if (handle_ >= 0) ::_close(handle_);
    if (!temporary_.empty()) ::_wunlink(toFsPath(temporary_).c_str());
}

void FolderWriter::File::finish() {}

void FolderWriter::File::write(const uint8_t* data, size_t size) {
    if (size > 0 && ::_write(handle_, data, static_cast<unsigned>(size)) != static_cast<int>(size))
        raiseNotWritten(path_, errno);
}

FolderWriter::FolderWriter(const std::string& folder) : folder_(folder), state_(std::make_unique<FolderState>(folder)) {}
FolderWriter::~FolderWriter() = default;

std::unique_ptr<FolderWriter::File> FolderWriter::begin(const std::string& name) const {
    std::unique_ptr<File> file(new File);
    file->folder_ = state_.get();
    file->path_ = joinPath(folder_, name);
    file->name_ = name;
    const std::string folder = state_->path;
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
        ::_commit(file->handle_);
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

std::vector<std::exception_ptr> FolderWriter::commitEach(std::vector<std::unique_ptr<File>>& files) const {
    std::vector<std::exception_ptr> errors(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        std::vector<std::unique_ptr<File>> one;
        one.push_back(std::move(files[i]));
        try {
            commit(one);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    }
    files.clear();
    return errors;
}

void FolderWriter::flushNames() const {}

std::vector<std::exception_ptr> FolderWriter::flushEach(const std::vector<std::unique_ptr<File>>& files) const {
    return std::vector<std::exception_ptr>(files.size());
}

std::vector<std::exception_ptr> FolderWriter::nameEach(std::vector<std::unique_ptr<File>>& files) const {
    return commitEach(files);
}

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
