// What unpack and pack share: their progress reports, their results and the pool that builds files
// on every core.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace gf {

// Where a run stands: told after each step of files.
struct ModProgress {
    size_t done = 0;
    size_t total = 0;
    std::string fileName;  // the last file done; empty in the first report
};
// Returns false to stop the run: nothing is then left in the target.
using ModProgressReport = std::function<bool(const ModProgress&)>;

struct ModRunResult {
    bool cancelled = false;
    size_t files = 0;                   // files read or written
    std::vector<std::string> warnings;  // in the order of the items
};

// Runs work(i) for i in [0, count) on up to threads threads (0: one per core). Every item is run;
// the error of the lowest failing item is raised afterwards.
void runOnEveryCore(size_t count, unsigned threads, const std::function<void(size_t)>& work);

// As runOnEveryCore, with no wait between batches: the workers take items in index order while
// the calling thread tells report(done, last finished item) how far they are, every few
// milliseconds and at the end. When report answers false, or an item fails, no further item is
// started; the items started are finished. Raises the error of the lowest failing item; false
// when report stopped the run.
bool runReporting(size_t count, unsigned threads, const std::function<void(size_t)>& work,
                  const std::function<bool(size_t done, size_t last)>& report);

}  // namespace gf
