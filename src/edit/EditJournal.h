// The journal of a game's unsaved edits, written as they happen so that a crash or a kill loses
// at most the step in progress, and read at the next start to offer them back.
//
// The file lives in the user's state folder (AppPaths::stateFolder), one per game folder, named
// after its path. It is a sequence of records, each [u32 length][u32 CRC-32 of the payload]
// [payload], little-endian, appended and flushed to the disk one by one:
// - the first record names the game folder and, of each of its game files, the name, the size in
//   bytes and the time of its last change;
// - every later record holds what one step (an edit, an undo, a redo) changed: each item it
//   changed, as it now stands whole (a map's changed cells when the journal already holds that
//   map), or that the item is as the game has it again.
// Replaying the records in order gives the edits as they stood after the last one. A record that
// runs past the end of the file, or whose check fails, and everything after it, is dropped: a
// kill in the middle of a write leaves the steps before it.
//
// The window's use: at a folder's open, findRestorable; when it offers edits, ask the user (a
// FolderChanged verdict says why they may not fit); then open (with the edits taken, if any),
// append after every step, undo and redo, and discard once the edits are saved or thrown away.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "edit/GameEdits.h"
#include "gamedata/GameFolder.h"

namespace gf {

// A game file as the journal remembers it.
struct JournaledFile {
    std::string name;      // as the folder holds it
    uint64_t size = 0;
    int64_t modified = 0;  // the time of its last change, in nanoseconds of the file system's clock
};
bool operator==(const JournaledFile& a, const JournaledFile& b);

// The game files of folder as they lie on disk now (the ones present, in gameFileNames() order).
std::vector<JournaledFile> journaledFiles(const GameFolder& folder);

// What a journal's bytes hold.
struct JournalContents {
    std::string gameFolder;  // the folder's path as the journal was opened with it
    std::vector<JournaledFile> files;
    GameEdits edits;         // after the last whole record
    size_t steps = 0;        // whole records of steps
    size_t droppedBytes = 0; // of a torn or damaged record and what follows it
};

// Reads the bytes of a journal (name: for errors). Error 13 naming it when the bytes do not start
// as a journal, 62 when its first record is cut short; records after the first are dropped from
// the first that is cut short, fails its check or holds an item out of range.
JournalContents readJournal(const Bytes& bytes, const std::string& name);

// Where the journal of folder lives in stateFolder: journal-<16 hex digits of its path>.gfj.
std::string journalPath(const std::string& stateFolder, const GameFolder& folder);

struct JournalRestore {
    enum class Verdict {
        Nothing,        // no journal, or one of no edits
        Restorable,     // edits, and the game folder as it was when they were made
        FolderChanged,  // edits, but a game file has changed since (reason says which): ask first
        Unreadable,     // a file that is no journal (reason says why); nothing to restore
    };
    Verdict verdict = Verdict::Nothing;
    GameEdits edits;
    size_t steps = 0;
    std::string reason;  // "IMG.1 has changed since the edits were made (...)."
    std::string path;    // of the journal
};

// The edits a journal left in stateFolder for folder offer, with the verdict on them. Never raises.
JournalRestore findRestorable(const std::string& stateFolder, const GameFolder& folder);

class EditJournal {
public:
    // Starts the journal of folder in stateFolder (made when missing, for the user alone),
    // replacing any left there: its first record names the folder's files as they are now; start,
    // when not empty (edits taken from an old journal), is its first step. Error 75 naming the
    // path when it cannot be written.
    static EditJournal open(const std::string& stateFolder, const GameFolder& folder, const GameEdits& start = {});

    EditJournal(EditJournal&& other) noexcept;
    EditJournal& operator=(EditJournal&& other) noexcept;
    EditJournal(const EditJournal&) = delete;
    EditJournal& operator=(const EditJournal&) = delete;
    // Closes the file and leaves it: an open journal at exit is what a crash leaves.
    ~EditJournal();

    // Records the edits as they stand after a step (an edit, an undo or a redo): the items that
    // differ from the ones appended last, on the disk before it returns. Error 75 when the write
    // fails.
    void append(const GameEdits& edits);
    // Removes the journal: its edits were saved or thrown away. Nothing is appended afterwards.
    void discard();

    const std::string& path() const { return path_; }
    size_t byteCount() const { return bytes_; }

private:
    EditJournal(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    void write(const Bytes& payload);

    std::string path_;
    int fd_ = -1;
    GameEdits last_;
    size_t bytes_ = 0;
};

}  // namespace gf
