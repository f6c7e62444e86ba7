// Small file-system helpers shared by the readers, the exports and the settings document.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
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
// temporary file in the same folder (or one without a name), which reaches the disk and only then
// takes the name. A power loss at any moment leaves under path the old file or the new one, each
// whole (or no file, where there was none). A file that already holds exactly data is left alone
// (not rewritten, its times kept). On failure the old file (if any) is untouched, no temporary
// file is left, and a RuntimeError (75, or 76 for a missing folder) naming the path is raised.
//
// An existing file is replaced only when the caller may write it: without write access, or for
// the superuser a file without any write bit, it is refused with error 75 ("<path>: is
// read-only." or "<path>: permission denied."), whatever the new content. The new file keeps the
// old one's permission bits and, as far as the caller may set them, its owner and group. A file
// with more than one hard link is refused (75) rather than split from its other names or
// rewritten where a failure would leave all of them half-written.
void writeFileAtomic(const std::string& path, const uint8_t* data, size_t size);
inline void writeFileAtomic(const std::string& path, const Bytes& data) {
    writeFileAtomic(path, data.data(), data.size());
}

// writeFileAtomic for content made piece by piece (a long song's wave file): produce writes the
// content into the sink it is given, which goes straight to the temporary file, so the content
// is never whole in memory. When produce returns false (the user cancelled) or raises, the
// temporary file is removed and path is left as it was; true when the file was written.
bool writeFileAtomic(const std::string& path, const std::function<bool(ByteSink&)>& produce);

// Writes whole files into one folder as writeFileAtomic does, for exports of many files. A file is
// begun (its target looked at once), filled piece by piece or at once, and then given its name by
// commit(), which takes many files at once: their contents are flushed to the disk together (one
// flush of the file system), then they take their names, and the folder is flushed once. A file
// whose target exists is compared with it as the bytes arrive: while they agree nothing is
// written, and a file found equal to its target at the end is left alone (it has nothing to be
// named). At the first difference the agreeing part is copied from the old file into a new one
// and writing goes on there. The folder is opened once. begin(), write() and commitEach() may be
// called from several threads at once; commit() from one at a time. Errors are those of
// writeFileAtomic for the same path.
struct FolderState;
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

    // Flushes the files' contents to the disk together and gives them their names one after the
    // other in the order given. On the first that fails, its error is raised: the files before it
    // have their names, it and those after it are dropped (their temporary files removed) and the
    // old files of those names are untouched. Files left alone as unchanged cost nothing.
    // files is emptied.
    void commit(std::vector<std::unique_ptr<File>>& files) const;
    // commit for files whose order does not matter: they take their names on several threads at
    // once, and each that fails is dropped without holding up the others. Returns each file's
    // error, null for a file that has its name. files is emptied. May run on several threads at
    // once. The names reach the disk with the next flush of any kind, or with flushNames().
    std::vector<std::exception_ptr> commitEach(std::vector<std::unique_ptr<File>>& files) const;
    // commitEach in two steps, for a caller that names one batch while the next is flushed:
    // flushEach finishes the files and brings them to the disk (each file's error, the files kept),
    // nameEach names files that flushEach flushed without an error, on the calling thread. Both may
    // run on several threads at once.
    std::vector<std::exception_ptr> flushEach(const std::vector<std::unique_ptr<File>>& files) const;
    std::vector<std::exception_ptr> nameEach(std::vector<std::unique_ptr<File>>& files) const;
    // Brings the names commitEach and nameEach gave to the disk: called once at the end of a run.
    void flushNames() const;

    // begin, the whole data, commit.
    void write(const std::string& name, const uint8_t* data, size_t size) const;
    void write(const std::string& name, const Bytes& data) const { write(name, data.data(), data.size()); }

private:
    std::string folder_;
    std::unique_ptr<FolderState> state_;           // the open folder and what is known of it
    mutable std::atomic<bool> namesTaken_{false};  // a file has met a name that exists
    mutable std::atomic<bool> foundNew_{false};    // a begin has looked and found its name missing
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
    // All bytes are written. Raises as write() does.
    void finish();
    // The path the file is to have.
    const std::string& path() const { return path_; }
    // After finish(): the bytes equal the file already under the name, which is left as it is.
    bool unchanged() const { return state_ == State::Unchanged; }

private:
    friend class FolderWriter;
    friend struct FileWriting;
    File() = default;

    // Comparing: the bytes so far equal the old file's first bytes and nothing is written yet.
    enum class State { Writing, Comparing, Unchanged };

    const FolderState* folder_ = nullptr;
    std::string path_;        // the target
    std::string name_;        // its name in the folder
    std::string temporary_;   // the temporary file's path; empty while the file has no name
    int handle_ = -1;         // the new content; -1 while comparing
    int oldHandle_ = -1;      // the file it replaces: compared with, and held until the new one has the name
    bool replacing_ = false;  // the target exists (a file or a link): the new file takes its place by a rename
    bool locked_ = false;     // a named temporary file, locked against clean-ups while it waits
    bool keepsOwner_ = false; // the old file's owner, group and bits go to the new one
    unsigned oldOwner_ = 0, oldGroup_ = 0, oldMode_ = 0;
    State state_ = State::Writing;
    uint64_t oldSize_ = 0;    // while comparing: the old file's length
    uint64_t compared_ = 0;   // the bytes found equal so far
    Bytes oldBytes_;          // a stretch of the old file read for comparing, from oldBytesAt_ on
    uint64_t oldBytesAt_ = 0;
};

// The temporary names of writeFileAtomic: ".gf" followed by 8 characters from 0-9 and a-z. They
// are short so that a target name of any allowed length can be written.
inline constexpr const char* kTemporaryNamePrefix = ".gf";
inline constexpr size_t kTemporaryNameLength = 11;
bool isTemporaryFileName(const std::string& name);

// Removes from folder the temporary files of writes that never finished (a run that was killed):
// only those it can lock, as every write holds the lock on a named temporary file until the file
// has taken its name. A file written without a name is linked under a temporary name only for the
// moment before its rename, and links itself again should a clean-up take that name meanwhile.
// Returns how many were removed.
int removeLeftoverTemporaryFiles(const std::string& folder);

// Raises error 53 ("<path> not found.") when path names no ordinary visible file, and 75 with the
// system's reason when the path cannot be looked at (a folder on the way may not be entered).
void requireFile(const std::string& path, const std::string& source = {});

// Reads a whole file; RuntimeError 53 when it is missing, 75 (with the system's reason) when it
// cannot be reached, opened or read.
Bytes readWholeFile(const std::string& path);

}  // namespace gf
