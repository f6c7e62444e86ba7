// The Export All engine: workers make the items into temporary files (or find them unchanged), the
// run's thread flushes them in batches and names them, and passes on the reports in list order.
#include "export/ExportEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/FileSystem.h"
#include "export/GameFileGuard.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace gf {

namespace {

using Clock = std::chrono::steady_clock;

// Files made and not yet named each hold an open handle. The window of items taken ahead of the
// last one named stays well inside the handles a process may open.
size_t windowSize(unsigned threads) {
    size_t handles = 1024;
#ifndef _WIN32
    struct rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        handles = static_cast<size_t>(limit.rlim_cur);
#endif
    return std::max<size_t>(std::min<size_t>(handles / 4, 4096), 2 * static_cast<size_t>(threads));
}

// Files wait to be flushed together; the files made meanwhile are named at least this often, so
// reports (and the chance to stop) keep coming.
constexpr auto kLongestBatch = std::chrono::milliseconds(250);

// How often the run's thread looks at the cancel flag while it waits for items.
constexpr auto kCancelLook = std::chrono::milliseconds(40);

// Raised inside an item's making once the run is cancelled; never leaves the engine.
struct Cancelled {};

// Passes an item's bytes on to its file until the run is cancelled.
class CancellableSink final : public ByteSink {
public:
    CancellableSink(ByteSink& to, const std::atomic<bool>* cancel) : to_(to), cancel_(cancel) {}
    using ByteSink::write;
    void write(const uint8_t* data, size_t size) override {
        if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) throw Cancelled{};
        to_.write(data, size);
    }

private:
    ByteSink& to_;
    const std::atomic<bool>* cancel_;
};

// Where the bytes of an item that leaves no file go.
class NoFile final : public ByteSink {
public:
    using ByteSink::write;
    void write(const uint8_t*, size_t) override {}
};

unsigned threadCount(unsigned wanted, size_t items) {
    unsigned count = wanted != 0 ? wanted : std::thread::hardware_concurrency();
    if (count == 0) count = 1;
    return static_cast<unsigned>(std::max<size_t>(1, std::min<size_t>(count, items)));
}

// One stretch of the list, [begin, end), made by worker threads and named by the calling thread.
// Workers take items in list order; once an item fails or the run is stopped no worker takes
// another, so every item before a failing one is made.
class StretchRun {
public:
    // watched: someone reads the reports or may cancel, so few files go ahead of the reports.
    StretchRun(const ExportList& list, const FolderWriter& writer, size_t begin, size_t end, unsigned threads,
               const std::atomic<bool>* cancel, bool watched)
        : list_(list), writer_(writer), cancel_(cancel), begin_(begin), end_(end), next_(begin), named_(begin),
          inOrder_(list.namesInListOrder()), window_(windowSize(threads)),
          namedAheadLimit_(watched ? 4 * static_cast<size_t>(threads) : SIZE_MAX),
          batchLimit_(std::max<size_t>(1, std::min(window_ / 2, namedAheadLimit_))), slots_(end - begin) {
        workers_.reserve(threads);
        try {
            for (unsigned t = 0; t < threads; ++t) {
                // Counted before it starts, so the wait for the workers cannot end before any ran.
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    ++running_;
                }
                try {
                    workers_.emplace_back([this] { work(); });
                } catch (...) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    --running_;
                    throw;
                }
            }
        } catch (...) {
            stopAndJoin();
            throw;
        }
    }
    ~StretchRun() { stopAndJoin(); }

    // Names the items in order; written is called for each one named and returns false to stop
    // (it is still called for the rest of a batch named together, which are written too).
    // Returns false when the run was stopped. Raises the error of the first failing item.
    bool run(const std::function<bool(size_t)>& written, const std::function<void(LeftOutItem)>& leftOut) {
        std::vector<std::unique_ptr<FolderWriter::File>> batch;
        bool batchFlushes = false;  // the batch holds files to be flushed and named
        Clock::time_point batchStart{};
        while (named_ < end_) {
            if (cancelled()) return stopCounting(written);
            std::exception_ptr failure;
            bool exhausted = false;  // nothing more will come
            {
                std::unique_lock<std::mutex> lock(mutex_);
                const auto arrived = [&] {
                    const size_t k = named_ + batch.size();
                    return k == end_ || slots_[k - begin_].done || running_ == 0;
                };
                const auto arrivedOrCancelled = [&] { return arrived() || cancelled(); };
                if (batch.empty() || !batchFlushes) {
                    if (cancel_ == nullptr)
                        changed_.wait(lock, arrived);
                    else
                        while (!changed_.wait_for(lock, kCancelLook, arrivedOrCancelled)) {}
                } else {
                    changed_.wait_until(lock, std::min(batchStart + kLongestBatch, Clock::now() + kCancelLook),
                                        arrivedOrCancelled);
                }
                if (cancelled()) continue;
                size_t k = named_ + batch.size();
                for (; k < end_ && slots_[k - begin_].done; ++k) {
                    Slot& slot = slots_[k - begin_];
                    if (slot.error) {
                        failure = slot.error;
                        break;
                    }
                    if (batch.empty()) batchStart = Clock::now();
                    // A file its worker found unchanged, and an item of no file, keep their place
                    // in the reports only; an item left out has no file either.
                    if (slot.file) batchFlushes = true;
                    batch.push_back(std::move(slot.file));
                }
                exhausted = k == end_ || failure || (running_ == 0 && !slots_[k - begin_].done);
            }
            // Unchanged files cost nothing and are reported at once; the others gather for one
            // flush until the batch is large, old, or the last one.
            const bool nameNow = !batch.empty() && (!batchFlushes || exhausted || batch.size() >= batchLimit_ ||
                                                    Clock::now() - batchStart >= kLongestBatch);
            if (nameNow) {
                const size_t first = named_;
                const size_t count = batch.size();
                // The files its workers found unchanged need nothing; the others are named together.
                // All of them are written, so all are counted, also after a stop in their reports.
                std::vector<std::unique_ptr<FolderWriter::File>> files;
                for (auto& file : batch)
                    if (file) files.push_back(std::move(file));
                batch.clear();
                if (!files.empty()) writer_.commit(files);
                markNamed(count);
                bool goOn = true;
                for (size_t i = first; i < first + count; ++i) {
                    Slot& slot = slots_[i - begin_];
                    if (slot.leftOut)
                        leftOut({i, std::move(slot.leftOut->name), std::move(slot.leftOut->error)});
                    else
                        goOn = written(i) && goOn;
                }
                batchFlushes = false;
                if (!goOn) return stopCounting(written);
            }
            if (failure) {
                if (cancelled()) return stopCounting(written);
                stopAndJoin();
                std::rethrow_exception(failure);
            }
            if (exhausted && batch.empty()) break;
        }
        stopAndJoin();
        return true;
    }

private:
    // Stops the workers; the files they named meanwhile are counted as written, not reported.
    bool stopCounting(const std::function<bool(size_t)>& written) {
        stopAndJoin();
        for (size_t i = named_; i < end_; ++i)
            if (slots_[i - begin_].named) written(i);
        return false;
    }

    struct Slot {
        bool done = false;
        bool named = false;  // it has its name (or was found unchanged) before the run's thread came to it
        bool ahead = false;  // counted in namedAhead_
        std::unique_ptr<FolderWriter::File> file;
        std::exception_ptr error;
        std::optional<ExportItemLeftOut> leftOut;  // made no file, and the run goes on
    };

    void work() {
        while (true) {
            size_t item;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                room_.wait(lock, [this] {
                    return stop_ || next_ >= end_ || !toName_.empty() ||
                           (next_ < named_ + window_ && namedAhead_ < namedAheadLimit_);
                });
                // Flushed files go first: they free the window and their handles.
                if (!toName_.empty() && !halt_) {
                    nameFlushed(lock);
                    continue;
                }
                if (stop_ || next_ >= end_) break;
                item = next_++;
            }
            std::unique_ptr<FolderWriter::File> file;
            std::exception_ptr error;
            std::optional<ExportItemLeftOut> leftOut;
            bool named = false;
            try {
                if (!list_.makesFile(item)) {
                    NoFile none;
                    CancellableSink sink(none, cancel_);
                    list_.produce(item, sink);
                } else {
                    file = writer_.begin(list_.name(item));
                    CancellableSink sink(*file, cancel_);
                    list_.produce(item, sink);
                    file->finish();
                    named = file->unchanged();
                    if (named) file.reset();
                }
            } catch (const Cancelled&) {
                file.reset();
                error = std::make_exception_ptr(Cancelled{});
            } catch (const ExportItemLeftOut& out) {
                file.reset();
                leftOut = out;
            } catch (...) {
                file.reset();
                error = std::current_exception();
            }
            std::unique_lock<std::mutex> lock(mutex_);
            if (file && !inOrder_) {
                // Flushed and named together with the others waiting, by a worker free to do it.
                pending_.emplace_back(item, std::move(file));
                slots_[item - begin_].ahead = true;
                ++namedAhead_;
                if (!flushing_) flushPending(lock);
                continue;
            }
            Slot& slot = slots_[item - begin_];
            slot.done = true;
            slot.named = named && !error;
            if (slot.named) {
                slot.ahead = true;
                ++namedAhead_;
            }
            slot.file = std::move(file);
            slot.error = error;
            slot.leftOut = std::move(leftOut);
            if (error) {
                stop_ = true;
                room_.notify_all();
            }
            changed_.notify_one();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        --running_;
        changed_.notify_one();
    }

    bool cancelled() const { return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed); }

    // Flushes the files waiting, in rounds, until none is left: those that come while one round
    // is on the way to the disk make the next, so the flushes follow the pace of the disk. The
    // workers name each round once it is flushed, while the next is. Called with the lock held;
    // it is let go of during each flush.
    void flushPending(std::unique_lock<std::mutex>& lock) {
        flushing_ = true;
        while (!pending_.empty() && !halt_ && !cancelled()) {
            std::vector<std::pair<size_t, std::unique_ptr<FolderWriter::File>>> round;
            round.swap(pending_);
            lock.unlock();
            std::vector<std::unique_ptr<FolderWriter::File>> files;
            for (auto& waiting : round) files.push_back(std::move(waiting.second));
            std::vector<std::exception_ptr> errors;
            try {
                errors = writer_.flushEach(files);
            } catch (...) {
                errors.assign(round.size(), std::current_exception());
            }
            lock.lock();
            for (size_t j = 0; j < round.size(); ++j) {
                if (errors[j])
                    settle(round[j].first, errors[j]);
                else
                    toName_.emplace_back(round[j].first, std::move(files[j]));
            }
            room_.notify_all();
            changed_.notify_one();
        }
        // A stopped run drops what is still waiting, unnamed.
        pending_.clear();
        flushing_ = false;
    }

    // Names a share of the flushed files. Called with the lock held; it is let go of meanwhile.
    void nameFlushed(std::unique_lock<std::mutex>& lock) {
        constexpr size_t kShare = 16;
        std::vector<std::pair<size_t, std::unique_ptr<FolderWriter::File>>> share;
        while (!toName_.empty() && share.size() < kShare) {
            share.push_back(std::move(toName_.back()));
            toName_.pop_back();
        }
        lock.unlock();
        std::vector<std::unique_ptr<FolderWriter::File>> files;
        for (auto& flushed : share) files.push_back(std::move(flushed.second));
        std::vector<std::exception_ptr> errors;
        try {
            errors = writer_.nameEach(files);
        } catch (...) {
            errors.assign(share.size(), std::current_exception());
        }
        lock.lock();
        for (size_t j = 0; j < share.size(); ++j) settle(share[j].first, errors[j]);
        changed_.notify_one();
    }

    // Item's file has its name, or failed with error. Called with the lock held.
    void settle(size_t item, const std::exception_ptr& error) {
        Slot& slot = slots_[item - begin_];
        slot.done = true;
        slot.named = !error;
        if (error) {
            slot.error = error;
            stop_ = true;
            room_.notify_all();
        }
    }

    void markNamed(size_t count) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (size_t i = named_; i < named_ + count; ++i)
                if (slots_[i - begin_].ahead) --namedAhead_;
            named_ += count;
        }
        room_.notify_all();
    }

    void stopAndJoin() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            halt_ = true;
        }
        room_.notify_all();
        for (std::thread& worker : workers_)
            if (worker.joinable()) worker.join();
        workers_.clear();
        // What no worker named is dropped: its temporary files go, the old files stay.
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.clear();
        toName_.clear();
    }

    const ExportList& list_;
    const FolderWriter& writer_;
    const std::atomic<bool>* cancel_;
    const size_t begin_, end_;
    std::mutex mutex_;
    std::condition_variable changed_;  // an item is done or a worker has ended
    std::condition_variable room_;     // the window has moved on, or the run stops
    size_t next_;                      // the next item to take
    size_t named_;                     // the items before it have their names
    const bool inOrder_;               // files are named one after the other in list order
    const size_t window_;
    // Files the workers have made and the run has not yet reported, waiting for their flush or
    // named already: few where someone reads the reports, so that a stop comes while few files
    // are being written.
    size_t namedAhead_ = 0;
    const size_t namedAheadLimit_;
    // The most files flushed and named together: few where someone reads the reports.
    const size_t batchLimit_;
    bool stop_ = false;  // no worker takes another item
    bool halt_ = false;  // and the files waiting for a flush are dropped
    int running_ = 0;
    // Made files waiting for a flush, by item; one worker at a time flushes them.
    std::vector<std::pair<size_t, std::unique_ptr<FolderWriter::File>>> pending_;
    bool flushing_ = false;
    // Flushed files waiting for their names, by item; any worker names them.
    std::vector<std::pair<size_t, std::unique_ptr<FolderWriter::File>>> toName_;
    std::vector<Slot> slots_;  // made files waiting for their names, per item of the stretch
    std::vector<std::thread> workers_;
};

}  // namespace

ExportAllResult runExport(ExportList& list, const std::string& folder, const ExportRunOptions& options) {
    ExportAllResult result;
    result.total = list.size();
    auto report = [&](const std::string& name) {
        return !options.progress || options.progress(ExportProgress{result.written, result.total, name});
    };
    if ((options.cancel != nullptr && options.cancel->load()) || !report({})) {
        result.cancelled = true;
        return result;
    }
    // Also into the game folder itself: new names only, never one of its files.
    GameFileGuard(options.gameFolder).refuseAnyIn(folder, result.total, [&](size_t i) { return list.name(i); });
    // What a killed run left in that folder goes with the next run into it, once per run.
    removeLeftoverTemporaryFiles(folder);
    const FolderWriter writer(folder);
    size_t begin = 0;
    while (begin < result.total) {
        const size_t end = std::min(std::max(list.prepare(begin), begin + 1), result.total);
        StretchRun stretch(list, writer, begin, end, threadCount(options.threads, end - begin), options.cancel,
                           options.progress || options.cancel != nullptr);
        const bool goOn = stretch.run(
            [&](size_t i) {
                // Files named together with one whose report stopped the run are counted, not reported.
                ++result.written;
                list.written(i);
                if (!result.cancelled && !report(list.name(i))) result.cancelled = true;
                return !result.cancelled;
            },
            [&](LeftOutItem item) { result.leftOut.push_back(std::move(item)); });
        if (!goOn) {
            writer.flushNames();
            result.cancelled = true;
            return result;
        }
        begin = end;
    }
    // The files' contents reached the disk before their names; the names themselves now.
    writer.flushNames();
    return result;
}

}  // namespace gf
