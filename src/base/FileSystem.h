// Small file-system helpers shared by the readers, the exports and the settings document.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ByteSink.h"

namespace gf {

class ByteSink;

using Bytes = std::vector<uint8_t>;

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Paths travel as 8-bit strings (UTF-8 on POSIX); this turns one into a file-system path.
std::filesystem::path toFsPath(const std::string& path);

// True when path names an existing ordinary file that is not hidden or a system file.
// On POSIX a name that begins with "." counts as hidden.
bool fileExists(const std::string& path);

// True when path ends in extension (its dot included), ASCII case ignored: "MAP.PNG" has ".png".
bool hasExtension(const std::string& path, const std::string& extension);

// folder + a separator where the folder does not already end with one + name.
std::string joinPath(const std::string& folder, const std::string& name);

// joinPath(folder, name) when that file exists; otherwise the path of the one ordinary file in
// folder whose name equals name ignoring ASCII case; otherwise joinPath(folder, name) all the same.
std::string resolveInFolder(const std::string& folder, const std::string& name);

// Writes data as the whole content of path, never leaving a half-written file: the bytes go to a
// temporary file in the same folder, which then replaces path. On failure the old file (if any)
// is untouched, no temporary file is left, and a RuntimeError (75, or 76 for a missing folder)
// naming the path is raised.
//
// An existing file is replaced only when the caller may write it: without write access, or for
// the superuser a file without any write bit, it is refused with error 75 ("<path>: is
// read-only." or "<path>: permission denied."). The new file keeps the old one's permission bits
// and, as far as the caller may set them, its owner and group; its content reaches the disk
// before it takes the old name. A file with more than one hard link is refused (75) rather than
// split from its other names or rewritten where a failure would leave all of them half-written.
void writeFileAtomic(const std::string& path, const uint8_t* data, size_t size);
inline void writeFileAtomic(const std::string& path, const Bytes& data) {
    writeFileAtomic(path, data.data(), data.size());
}

// writeFileAtomic for content made piece by piece (a long song's wave file): produce writes the
// content into the sink it is given, which goes straight to the temporary file, so the content
// is never whole in memory. When produce returns false (the user cancelled) or raises, the
// temporary file is removed and path is left as it was; true when the file was written.
bool writeFileAtomic(const std::string& path, const std::function<bool(ByteSink&)>& produce);

// Writes whole files into one folder as writeFileAtomic does, for exports of many files: the folder
// is opened once, and where the system allows it a file of a new name is written without a name
// and linked under its name only once complete (one directory change instead of two); a name that
// exists already goes through writeFileAtomic, which replaces the old file as a whole. Errors are
// those of writeFileAtomic for the same path. write() may be called from several threads at once.
// Writes whole files into one folder as writeFileAtomic does, for exports of many files. A file is
// begun (its temporary file opened beside the target and locked, so that no clean-up takes it for
// a leftover), filled piece by piece or at once, and then given its name by commit(), which takes
// many files at once: the contents that replace a file are flushed to the disk together, the
// files take their names in order, and the folder is flushed once. Where the system allows it, a
// file of a new name is written without a name and linked under its name when committed. The
// folder is opened once. begin() and write() may be called from several threads at once; commit()
// from one at a time, as it lets go of the replaced files on threads of its own while the caller
// goes on (the last of them are waited for when the writer goes).
// Errors are those of writeFileAtomic for the same path.
class OldFileCloser;

class FolderWriter {
public:
    class File;

    explicit FolderWriter(const std::string& folder);
    ~FolderWriter();
    FolderWriter(const FolderWriter&) = delete;
    FolderWriter& operator=(const FolderWriter&) = delete;

    const std::string& folder() const { return folder_; }

    // A file of that name in the folder, to be filled and then committed. A target the caller may
    // not replace is refused here, before anything is written.
    std::unique_ptr<File> begin(const std::string& name) const;
    // Gives the files their names in the order given. On the first that fails, its error is
    // raised: the files before it have their names, it and those after it are dropped (their
    // temporary files removed) and the old files of those names are untouched. files is emptied.
    void commit(std::vector<std::unique_ptr<File>>& files) const;

    // Gives a finished file of a new name its name at once, on any thread, and returns true: a new
    // name costs no flush and waits for no other file. False for a file that replaces another
    // (also one whose name was taken meanwhile), which waits for commit(). Errors as commit's.
    bool nameIfNew(File& file) const;

    // begin, the whole data, commit.
    void write(const std::string& name, const uint8_t* data, size_t size) const;
    void write(const std::string& name, const Bytes& data) const { write(name, data.data(), data.size()); }

private:
    std::string folder_;
    int folderHandle_ = -1;                        // the open folder; -1 when it cannot be opened
    mutable std::atomic<bool> namesTaken_{false};  // a file has met a name that exists
    mutable std::atomic<bool> firstLooked_{false}; // the first begin has looked at its target
    std::unique_ptr<OldFileCloser> oldFiles_;      // closes the files replaced, beside the export
};

// A file on its way into a FolderWriter's folder. Dropped before it is committed, it leaves
// nothing behind.
class FolderWriter::File final : public ByteSink {
public:
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    using ByteSink::write;
    // Raises error 75 naming the target when the bytes cannot be written.
    void write(const uint8_t* data, size_t size) override;
    // All bytes are written: a replacement's start on their way to the disk, without waiting.
    void finish();
    // The path the file is to have.
    const std::string& path() const { return path_; }
    // Whether it replaces a file of that name (and so is flushed to the disk before it is named).
    bool replacesAFile() const { return replacing_; }

private:
    friend class FolderWriter;
    friend struct FileWriting;
    File() = default;

    std::string path_;        // the target
    std::string name_;        // its name in the folder
    std::string temporary_;   // the temporary file's path; empty while the file has no name
    int handle_ = -1;
    int oldHandle_ = -1;      // the file it replaces, held until the new one has the name
    bool replacing_ = false;  // the target exists: the new content is flushed before it takes the name
    bool keepsOwner_ = false; // the old file's owner, group and bits go to the new one
    unsigned oldOwner_ = 0, oldGroup_ = 0, oldMode_ = 0;
};

// The temporary names of writeFileAtomic: ".gf" followed by 8 characters from 0-9 and a-z. They
// are short so that a target name of any allowed length can be written.
inline constexpr const char* kTemporaryNamePrefix = ".gf";
inline constexpr size_t kTemporaryNameLength = 11;
bool isTemporaryFileName(const std::string& name);

// Removes from folder the temporary files of writes that never finished (a run that was killed):
// only those it can lock, as every write holds the lock on its temporary file until the file has
// taken its name. Returns how many were removed.
int removeLeftoverTemporaryFiles(const std::string& folder);

// Raises error 53 ("<path> not found.") when path names no ordinary visible file, and 75 with the
// system's reason when the path cannot be looked at (a folder on the way may not be entered).
void requireFile(const std::string& path, const std::string& source = {});

// Reads a whole file; RuntimeError 53 when it is missing, 75 (with the system's reason) when it
// cannot be reached, opened or read.
Bytes readWholeFile(const std::string& path);

}  // namespace gf
