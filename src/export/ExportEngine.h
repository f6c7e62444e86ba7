// The one engine behind every Export All: a list of files made on every core, written through one
// FolderWriter, named in list order, with one way to report progress and to stop.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <vector>

#include "base/ByteSink.h"
#include "base/RuntimeError.h"

namespace gf {

// Where a run stands, told after each file written.
struct ExportProgress {
    size_t done = 0;       // files written so far
    size_t total = 0;      // files the run writes when nothing stops it
    std::string fileName;  // the name of the file just written; empty in the first report (done 0)
    // Within the file being made, for a run that tells it (one song rendered for half a minute):
    // seconds of sound written of secondsTotal, with done and fileName as in the report before.
    // secondsTotal is 0 in every report of files written.
    uint64_t secondsDone = 0;
    uint64_t secondsTotal = 0;
};

// Receives the reports on the thread that runs the export; returns false to stop the run. Files
// not yet named at that moment are dropped, so no file is ever left half-written.
using ExportProgressReport = std::function<bool(const ExportProgress&)>;

// An item of a run that was left out, and why.
struct LeftOutItem {
    size_t item;        // its index in the list
    std::string name;   // what the user knows it by ("VOC 7")
    RuntimeError error; // its description begins with name
};

struct ExportAllResult {
    size_t written = 0;  // files written
    size_t total = 0;    // files the run would have written
    bool cancelled = false;
    std::vector<LeftOutItem> leftOut = {};  // in list order; their files are not written
};

// Raised by ExportList::produce, before it has written a byte, for an item that cannot be made
// from its data but need not stop the run: the item gets no file and the run goes on.
struct ExportItemLeftOut {
    std::string name;  // as LeftOutItem::name
    RuntimeError error;
};

// The files of one run, in list order.
class ExportList {
public:
    virtual ~ExportList() = default;
    virtual size_t size() const = 0;
    // The file name of item i in the folder; no two items share one (the files of a batch take
    // their names in whatever order).
    virtual std::string name(size_t i) const = 0;
    // Readies the items from begin on, on the run's thread, and returns the end of what is ready
    // (more than begin): a list whose items need much memory holds a stretch of them at a time.
    virtual size_t prepare(size_t begin) { return begin < size() ? size() : begin; }
    // Writes the bytes of item i, in order, into sink: all at once or piece by piece as they are
    // made. Called on worker threads, several at once, only for items that prepare() readied.
    // Raises ExportItemLeftOut for an item to leave out, any other error to stop the run.
    virtual void produce(size_t i, ByteSink& sink) const = 0;
    // True when the files must take their names in list order, none ahead of the ones before it:
    // a run that stops at a failing item then leaves no file of a later item. Otherwise a batch
    // of files takes its names on several threads at once.
    virtual bool namesInListOrder() const { return false; }
    // Told on the run's thread, in list order, of each item whose file has its name, before the
    // item's report.
    virtual void written(size_t /*i*/) {}
    // False for an item that leaves no file (a file read and checked): it is made on the workers
    // like the others, into a sink that keeps nothing, and reported under its name.
    virtual bool makesFile(size_t /*i*/) const { return true; }
};

struct ExportRunOptions {
    ExportProgressReport progress;  // none: no reports, no stopping
    unsigned threads = 0;           // 0: one per core of the machine
    // Set from any thread to stop the run as soon as it can: items being made stop at their next
    // piece and are dropped, and the run returns cancelled. None: only a report stops it.
    const std::atomic<bool>* cancel = nullptr;
    // The game folder: a name that would write over one of its files (GameFileGuard) stops the run
    // before any file is written. Empty: none.
    std::string gameFolder;
};

// Writes every item of list into folder. Temporary files that a killed run left there are
// removed first. Items are made on several threads at once, each straight into its own temporary
// file (a worker makes one item at a time, so memory is bounded by the threads, not the list); an
// item whose bytes equal the file already of its name leaves that file alone. The files made are
// flushed to the disk together, a batch at a time, before they take their names (on several
// threads, or in list order where the list asks for it), so a power loss never leaves a torn file
// under an item's name. Reports come in list order.
// A target that is a file of options.gameFolder is refused first, with nothing written.
// On an error the run stops and raises the error of the first failing item in list order: every
// item before it has been written, and some after it, made meanwhile on other threads, may be too.
// An item left out (ExportItemLeftOut) gets no file and no report, and is listed in the result.
ExportAllResult runExport(ExportList& list, const std::string& folder, const ExportRunOptions& options);

}  // namespace gf
