// File existence, case-insensitive lookup in the game folder and atomic whole-file writes.
#include "base/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <functional>
#include <system_error>
#include <thread>

#include "base/ByteSink.h"
#include "base/RuntimeError.h"
#include "base/TextExcerpt.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gf {

namespace fs = std::filesystem;

fs::path toFsPath(const std::string& path) { return fs::u8path(path); }

bool fileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    const fs::path p = toFsPath(path);
    if (!fs::is_regular_file(p, ec)) return false;
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(p.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    return (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
#else
    const std::string name = p.filename().u8string();
    return name.empty() || name[0] != '.';
#endif
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == kPathSeparator) return folder + name;
    return folder + kPathSeparator + name;
}

namespace {

bool equalsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string describeErrno(int err) { return std::strerror(err); }

}  // namespace

bool hasExtension(const std::string& path, const std::string& extension) {
    return path.size() >= extension.size() &&
           equalsIgnoringAsciiCase(path.substr(path.size() - extension.size()), extension);
}

std::string resolveInFolder(const std::string& folder, const std::string& name) {
    const std::string exact = joinPath(folder, name);
    if (fileExists(exact)) return exact;
    std::error_code ec;
    const fs::path dir = toFsPath(folder.empty() ? std::string(1, kPathSeparator) : folder);
    fs::directory_iterator it(dir, ec);
    if (ec) return exact;
    for (const fs::directory_entry& entry : it) {
        const std::string candidate = entry.path().filename().u8string();
        if (equalsIgnoringAsciiCase(candidate, name)) {
            const std::string path = joinPath(folder, candidate);
            if (fileExists(path)) return path;
        }
    }
    return exact;
}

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
    throw RuntimeError(errorKindOfErrno(err), path + ": cannot be written (" + describeErrno(err) + ").");
}

#ifndef _WIN32

// Refuses an existing target the caller may not replace. The superuser may write anything, so
// for it a file without a single write bit counts as write-protected, as the system's own tools
// treat it.
void checkReplaceable(const std::string& path, const struct stat& old) {
    const bool noWriteBit = (old.st_mode & 0222) == 0;
    if (::geteuid() == 0 && noWriteBit) throw RuntimeError(ErrorKind::NoPermission, path + ": is read-only.");
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        const int err = errno;
        if (err == EROFS || (err == EACCES && (noWriteBit || old.st_uid == ::geteuid())))
            throw RuntimeError(ErrorKind::NoPermission, path + ": is read-only.");
        if (err == EACCES || err == EPERM) throw RuntimeError(ErrorKind::NoPermission, path + ": permission denied.");
        raiseNotWritten(path, err);
    }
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

#endif

}  // namespace

bool isTemporaryFileName(const std::string& name) {
    if (name.size() != kTemporaryNameLength || name.compare(0, 3, kTemporaryNamePrefix) != 0) return false;
    for (size_t i = 3; i < name.size(); ++i)
        if (std::strchr(kTemporaryNameCharacters, name[i]) == nullptr || name[i] == '\0') return false;
    return true;
}

#ifndef _WIN32

namespace {

// A complete temporary file waiting to take its target's name.
struct PreparedWrite {
    fs::path temp;
    fs::path target;
};

// The content of a file being written, taken into its temporary file as it comes.
class DescriptorSink final : public ByteSink {
public:
    DescriptorSink(int fd, const std::string& path) : fd_(fd), path_(path) {}
    using ByteSink::write;
    void write(const uint8_t* data, size_t size) override {
        int err = 0;
        if (!writeAll(fd_, data, size, err)) raiseNotWritten(path_, err);
    }

private:
    int fd_;
    const std::string& path_;
};

// Everything of writeFileAtomic but the rename: the checks, the temporary file with the content
// that produce writes, for a replacement the old file's owner and bits and the flush to the disk.
// Nothing when produce gives up (returns false): no temporary file remains.
std::optional<PreparedWrite> prepareWrite(const std::string& path, const std::function<bool(ByteSink&)>& produce) {
    PreparedWrite prepared;
    prepared.target = toFsPath(path);
    std::error_code ec;
    fs::path folder = prepared.target.parent_path();
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec))
        throw RuntimeError(ErrorKind::FolderNotFound, path + ": the folder does not exist.");

    struct stat old{};
    bool replacing = false;
    if (::stat(prepared.target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) throw RuntimeError(ErrorKind::Device, path + ": is a folder.");
        if (!S_ISREG(old.st_mode)) throw RuntimeError(ErrorKind::Device, path + ": is not an ordinary file.");
        checkReplaceable(path, old);
        replacing = true;
    }

    // A short name of our own beside the target, so the rename stays within one file system and
    // the name fits whatever the target's length. A replacement starts private and gets the old
    // file's bits below; a new file gets the usual bits under the caller's umask.
    uint64_t names = nameSeed();
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        prepared.temp = folder / temporaryFileName(names);
        fd = ::open(prepared.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) raiseNotWritten(path, errno);
    // Held while the file is unfinished: the clean-up of a later export leaves a locked file alone.
    ::flock(fd, LOCK_EX | LOCK_NB);

    bool produced = false;
    try {
        DescriptorSink sink(fd, path);
        produced = produce(sink);
    } catch (...) {
        ::close(fd);
        ::unlink(prepared.temp.c_str());
        throw;
    }
    if (!produced) {
        ::close(fd);
        ::unlink(prepared.temp.c_str());
        return std::nullopt;
    }
    int err = 0;
    bool ok = true;
    if (replacing) {
        // The owner first: a change of owner may clear permission bits. Who may not give a file
        // away may still keep its group.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        if (::fchmod(fd, old.st_mode & 0777) != 0) ok = false, err = errno;
        // The old content is given up only for new content that is on the disk.
        if (ok && ::fsync(fd) != 0) ok = false, err = errno;
    }
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (!ok) {
        ::unlink(prepared.temp.c_str());
        raiseNotWritten(path, err);
    }
    return prepared;
}

std::optional<PreparedWrite> prepareWrite(const std::string& path, const uint8_t* data, size_t size) {
    return prepareWrite(path, [&](ByteSink& sink) {
        sink.write(data, size);
        return true;
    });
}

void commitWrite(const PreparedWrite& prepared, const std::string& path) {
    if (::rename(prepared.temp.c_str(), prepared.target.c_str()) != 0) {
        const int err = errno;
        ::unlink(prepared.temp.c_str());
        raiseNotWritten(path, err);
    }
}

}  // namespace

void writeFileAtomic(const std::string& path, const uint8_t* data, size_t size) {
    commitWrite(*prepareWrite(path, data, size), path);
}

bool writeFileAtomic(const std::string& path, const std::function<bool(ByteSink&)>& produce) {
    const std::optional<PreparedWrite> prepared = prepareWrite(path, produce);
    if (!prepared) return false;
    commitWrite(*prepared, path);
    return true;
}

void writeFilesAtomic(const std::vector<FileContent>& files) {
    std::vector<std::optional<PreparedWrite>> prepared(files.size());
    std::vector<std::optional<RuntimeError>> errors(files.size());
    // Flushes wait for the disk, not for the processor: several at once overlap their waits.
    const size_t threadCount = std::min<size_t>(files.size(), 32);
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < files.size();) {
            try {
                prepared[i] = prepareWrite(files[i].path, files[i].data.data(), files[i].data.size());
            } catch (const RuntimeError& e) {
                errors[i] = e;
            }
        }
    };
    std::vector<std::thread> threads;
    for (size_t t = 1; t < threadCount; ++t) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();

    // The names are taken in order; from the first failure on, nothing more is.
    for (size_t i = 0; i < files.size(); ++i) {
        try {
            if (errors[i]) throw *errors[i];
            commitWrite(*prepared[i], files[i].path);
        } catch (const RuntimeError&) {
            for (size_t j = i + 1; j < files.size(); ++j)
                if (prepared[j]) ::unlink(prepared[j]->temp.c_str());
            throw;
        }
    }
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
        struct stat st{};
        // Only ordinary files whose writer is gone: a running write holds its lock.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(entry.path().c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

#else

// Without POSIX owners and links: the temporary file and the rename alone.
void writeFileAtomic(const std::string& path, const uint8_t* data, size_t size) {
    const fs::path target = toFsPath(path);
    std::error_code ec;
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec))
        throw RuntimeError(ErrorKind::FolderNotFound, path + ": the folder does not exist.");
    if (fs::is_directory(target, ec)) throw RuntimeError(ErrorKind::Device, path + ": is a folder.");
    uint64_t names = nameSeed();
    fs::path temp;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 16 && file == nullptr; ++attempt) {
        temp = folder / temporaryFileName(names);
        file = _wfopen(temp.c_str(), L"wbx");
    }
    if (file == nullptr) raiseNotWritten(path, errno);
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    int err = ok ? 0 : errno;
    if (std::fclose(file) != 0 && ok) ok = false, err = errno;
    if (ok) {
        fs::rename(temp, target, ec);
        if (ec) ok = false, err = ec.value();
    }
    if (!ok) {
        fs::remove(temp, ec);
        raiseNotWritten(path, err);
    }
}

void writeFilesAtomic(const std::vector<FileContent>& files) {
    for (const FileContent& file : files) writeFileAtomic(file.path, file.data);
}

// The content in memory first: this system writes its files whole.
bool writeFileAtomic(const std::string& path, const std::function<bool(ByteSink&)>& produce) {
    MemorySink sink;
    if (!produce(sink)) return false;
    writeFileAtomic(path, sink.bytes);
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

FolderWriter::FolderWriter(const std::string& folder) : folder_(folder) {
#ifdef O_TMPFILE
    // Without the folder every write goes to writeFileAtomic, which names the error.
    folderHandle_ = ::open(toFsPath(folder.empty() ? std::string(".") : folder).c_str(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

FolderWriter::~FolderWriter() {
#ifdef O_TMPFILE
    if (folderHandle_ >= 0) ::close(folderHandle_);
#endif
}

void FolderWriter::write(const std::string& name, const uint8_t* data, size_t size) const {
    if (writeUnnamed(name, data, size)) return;
    writeFileAtomic(joinPath(folder_, name), data, size);
}

// True when the file now exists under name with the data; false when the caller has to write it
// another way: the name is taken, the system has no unnamed files, or any step failed (the
// unnamed file then vanishes with its handle, leaving nothing behind).
bool FolderWriter::writeUnnamed(const std::string& name, const uint8_t* data, size_t size) const {
#ifdef O_TMPFILE
    if (folderHandle_ < 0) return false;
    // Once a name was found taken, the folder likely holds an earlier export: a taken name then
    // goes the way of a replacement at once, without an unnamed file first. Into a new folder the
    // look-up is left out, as a look-up of a missing name waits for the folder's other changes.
    struct stat existing;
    if (namesTaken_.load(std::memory_order_relaxed) &&
        ::fstatat(folderHandle_, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
        return false;
    const int file = ::openat(folderHandle_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (file < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < size;) {
        const ssize_t n = ::write(file, data + done, size - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            ok = false;
    }
    if (ok) {
        // Linking by the handle's name in /proc needs no privilege (a plain AT_EMPTY_PATH link does).
        char handleName[40];
        std::snprintf(handleName, sizeof handleName, "/proc/self/fd/%d", file);
        ok = ::linkat(AT_FDCWD, handleName, folderHandle_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
        if (!ok && errno == EEXIST) namesTaken_.store(true, std::memory_order_relaxed);
    }
    ok = ::close(file) == 0 && ok;
    return ok;
#else
    (void)name, (void)data, (void)size;
    return false;
#endif
}

void requireFile(const std::string& path, const std::string& source) {
    if (fileExists(path)) return;
    std::error_code ec;
    const fs::file_status status = fs::status(toFsPath(path), ec);
    // Missing, or present as something that is no visible ordinary file: not found. Anything
    // else kept us from looking, and the system's reason says what.
    if (!ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory ||
        status.type() == fs::file_type::not_found)
        raiseFileNotFound(path, source);
    throw RuntimeError(errorKindOfErrno(ec.value()), pathExcerpt(path) + ": " + describeErrno(ec.value()) + ".", source);
}

Bytes readWholeFile(const std::string& path) {
    requireFile(path);
    std::ifstream in(toFsPath(path), std::ios::binary);
    if (!in)
        throw RuntimeError(errorKindOfErrno(errno),
                           pathExcerpt(path) + ": cannot be opened (" + describeErrno(errno) + ").");
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw RuntimeError(ErrorKind::Device, pathExcerpt(path) + ": cannot be read.");
    return bytes;
}

}  // namespace gf
