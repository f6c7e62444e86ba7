// Export All: the list of files in order, the parallel image run over one open archive, the sounds.
#include "export/ExportAll.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/FileSource.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"

namespace gf {

namespace {

// The pixels of the groups of one stretch of the list are held in memory together; a stretch ends
// once it passes this size (a single group is at most about 16 MB), which bounds the memory a run
// needs however large the archive is.
constexpr size_t kStretchBytes = 64u << 20;

struct ImageItem {
    int32_t group;
    int32_t image;
    std::string name;
};

// Exactly the images the group list shows, in the order of the lists.
std::vector<ImageItem> listedImages(const Episode& episode, ImageFormat format) {
    std::vector<ImageItem> items;
    for (int32_t g = 1; g < kGroupCount; ++g) {
        const ImageGroup& group = episode.groups[static_cast<size_t>(g)];
        if (group.offset <= 0 || group.duplicate) continue;
        const int32_t count = static_cast<int32_t>(group.images.size());
        for (int32_t k = 0; k < count; ++k) items.push_back({g, k, pictureFileName(episode.number, g, k, format)});
    }
    return items;
}

unsigned threadCount(unsigned wanted, size_t items) {
    unsigned count = wanted != 0 ? wanted : std::thread::hardware_concurrency();
    if (count == 0) count = 1;
    return static_cast<unsigned>(std::min<size_t>(count, items));
}

// One stretch of the list, [begin, end), built and written by a set of worker threads while the
// calling thread passes on the reports. Workers take items in list order; once an item fails or
// the run is stopped no worker takes another, so every item before a failing one is finished.
class StretchRun {
public:
    // With a bound, workers wait while that many written items are not yet reported, so a stop
    // asked for in a report comes while few files are still being written; 0: no bound.
    StretchRun(size_t begin, size_t end, size_t bound, std::function<void(size_t)> build)
        : next_(begin), end_(end), bound_(bound), errors_(end - begin), begin_(begin), build_(std::move(build)) {}

    // Runs the stretch; written is called on this thread for every item written, also after a
    // stop, and returns false to stop. Returns false when the run was stopped. Raises the error of
    // the first failing item.
    bool run(unsigned threads, const std::function<bool(size_t)>& written) {
        std::vector<std::thread> workers;
        bool stopped = false;
        std::exception_ptr reportError;
        try {
            for (unsigned t = 0; t < threads; ++t) {
                // Counted before it starts, so the wait below cannot end before any worker ran.
                std::lock_guard<std::mutex> lock(mutex_);
                ++running_;
                try {
                    workers.emplace_back([this] { work(); });
                } catch (...) {
                    --running_;
                    throw;
                }
            }
            std::unique_lock<std::mutex> lock(mutex_);
            while (true) {
                changed_.wait(lock, [this] { return !written_.empty() || running_ == 0; });
                if (written_.empty()) break;
                const size_t item = written_.front();
                written_.pop_front();
                room_.notify_one();
                lock.unlock();
                const bool goOn = written(item);
                lock.lock();
                if (!goOn) {
                    stopped = true;
                    stop_ = true;
                    room_.notify_all();
                }
            }
        } catch (...) {
            // A report that raises (or a thread that cannot start) ends the run the same way.
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            room_.notify_all();
            reportError = std::current_exception();
        }
        for (std::thread& worker : workers) worker.join();
        for (const std::exception_ptr& error : errors_)
            if (error) std::rethrow_exception(error);
        if (reportError) std::rethrow_exception(reportError);
        return !stopped;
    }

private:
    void work() {
        while (!stop_) {
            if (bound_ > 0) {
                std::unique_lock<std::mutex> lock(mutex_);
                room_.wait(lock, [this] { return stop_ || written_.size() < bound_; });
                if (stop_) break;
            }
            const size_t item = next_.fetch_add(1);
            if (item >= end_) break;
            bool ok = true;
            try {
                build_(item);
            } catch (...) {
                errors_[item - begin_] = std::current_exception();
                ok = false;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            if (ok) {
                written_.push_back(item);
            } else {
                stop_ = true;
                room_.notify_all();
            }
            changed_.notify_one();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        --running_;
        changed_.notify_one();
    }

    std::atomic<size_t> next_;
    const size_t end_;
    const size_t bound_;
    std::atomic<bool> stop_{false};
    std::vector<std::exception_ptr> errors_;  // per item of the stretch, written by its worker only
    const size_t begin_;
    std::function<void(size_t)> build_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::condition_variable room_;
    std::deque<size_t> written_;  // items written and not yet reported
    int running_ = 0;
};

}  // namespace

std::string exportAllStatusText(const ExportAllResult& result, const std::string& folder) {
    const std::string files = std::to_string(result.total) + (result.total == 1 ? " file" : " files");
    if (result.cancelled)
        return "Export All cancelled: " + std::to_string(result.written) + " of " + files + " written to " + folder;
    return (result.written == 1 ? std::string("1 file") : std::to_string(result.written) + " files") +
           " written to " + folder;
}

ExportAllResult exportAllImages(const Game& game, const Episode& episode, const std::string& folder,
                                const ExportAllOptions& options) {
    // What a killed export left in that folder goes with the next export into it.
    removeLeftoverTemporaryFiles(folder);
    const std::vector<ImageItem> items = listedImages(episode, options.format);
    ExportAllResult result;
    result.total = items.size();
    auto report = [&](const std::string& name) {
        return !options.progress || options.progress(ExportProgress{result.written, result.total, name});
    };
    if (!report({})) {
        result.cancelled = true;
        return result;
    }
    if (items.empty()) return result;

    const FileSource file(requireGameFile(game.folder, kImageFileTemplate, episode.number));
    const FolderWriter writer(folder);
    size_t begin = 0;
    while (begin < items.size()) {
        // The groups of the next stretch, read from the open archive one group at a time. A group
        // that cannot be read fails at its first item, after everything before it is written.
        std::map<int32_t, std::unique_ptr<GroupPixels>> groups;
        std::map<int32_t, std::exception_ptr> groupErrors;
        size_t end = begin;
        size_t bytes = 0;
        while (end < items.size() && (end == begin || bytes < kStretchBytes)) {
            const int32_t g = items[end].group;
            try {
                auto pixels = std::make_unique<GroupPixels>(file, episode.groups, g);
                bytes += pixels->byteCount();
                groups[g] = std::move(pixels);
            } catch (...) {
                groupErrors[g] = std::current_exception();
            }
            while (end < items.size() && items[end].group == g) ++end;
        }

        auto build = [&](size_t i) {
            const ImageItem& item = items[i];
            const auto error = groupErrors.find(item.group);
            if (error != groupErrors.end()) std::rethrow_exception(error->second);
            const Bytes data = imageFile(groups.at(item.group)->image(item.image), game.palette, options.format);
            writer.write(item.name, data);
        };
        const unsigned threads = threadCount(options.threads, end - begin);
        StretchRun stretch(begin, end, options.progress ? 2 * static_cast<size_t>(threads) : 0, build);
        const bool goOn = stretch.run(threads, [&](size_t i) {
            // Files finished after a stop are counted but no longer reported.
            ++result.written;
            if (!result.cancelled && !report(items[i].name)) result.cancelled = true;
            return !result.cancelled;
        });
        if (!goOn) return result;
        begin = end;
    }
    return result;
}

ExportAllResult exportAllSounds(const Game& game, const std::string& folder, const ExportAllOptions& options) {
    std::vector<std::pair<int32_t, std::string>> entries;
    for (int32_t i = 0; i < kSoundEntryCount; ++i) {
        const SoundEntry& sound = game.sounds[static_cast<size_t>(i)];
        if (sound.offset <= 0 || sound.length <= 0) continue;
        std::string name = soundFileName(i, sound.kind);
        if (!name.empty()) entries.emplace_back(i, std::move(name));
    }
    ExportAllResult result;
    result.total = entries.size();
    auto report = [&](const std::string& name) {
        return !options.progress || options.progress(ExportProgress{result.written, result.total, name});
    };
    if (!report({})) {
        result.cancelled = true;
        return result;
    }
    // What a killed export left in that folder goes with the next export into it, once per run.
    removeLeftoverTemporaryFiles(folder);
    for (const auto& [entry, name] : entries) {
        writeFileAtomic(joinPath(folder, name), readSoundEntry(game, entry));
        ++result.written;
        if (!report(name)) {
            result.cancelled = true;
            return result;
        }
    }
    return result;
}

}  // namespace gf
