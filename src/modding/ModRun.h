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

}  // namespace gf
