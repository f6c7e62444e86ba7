// The worker pool of unpack and pack: items taken in turn from a shared counter.
#include "modding/ModRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace gf {

// Runs a numbered set of work items on several threads, which draw their indices from one atomic
// counter so that no index is handed out twice. In runOnEveryCore the calling thread works as
// well, while in runReporting it stays free to report and to ask whether to go on. An exception is
// caught in the thread that met it and kept in the slot of its item; once the threads are joined,
// the lowest one is thrown again on the calling thread.
void runOnEveryCore(size_t count, unsigned threads, const std::function<void(size_t)>& work) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<size_t>(threads, std::max<size_t>(count, 1)));
    std::vector<std::exception_ptr> errors(count);
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

bool runReporting(size_t count, unsigned threads, const std::function<void(size_t)>& work,
                  const std::function<bool(size_t, size_t)>& report) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    // Never more threads than items, yet at least one: 3 items on 8 cores give 3 threads, and no
    // items give 1.
    threads = static_cast<unsigned>(std::min<size_t>(threads, std::max<size_t>(count, 1)));
    std::vector<std::exception_ptr> errors(count);
    std::atomic<size_t> next{0}, done{0}, last{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;
    auto worker = [&] {
        // An index drawn after stop was set is dropped without being run.
        for (size_t i = next++; i < count && !stop; i = next++) {
            try {
                work(i);
            } catch (...) {
                errors[i] = std::current_exception();
                stop = true;
            }
            last = i;
            // Failed items count too, and only one thread can see the count reached.
            if (++done == count) {
                std::lock_guard<std::mutex> lock(mutex);
                finished.notify_all();
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    bool cancelled = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (done < count && !stop) {
            // A failure sends no notification, so the time limit also ends the wait after one.
            finished.wait_for(lock, std::chrono::milliseconds(20));
            // Released during the report, so a slow callback does not hold up the worker that
            // wants to notify.
            lock.unlock();
            if (!report(done, last)) {
                cancelled = true;
                stop = true;
            }
            lock.lock();
        }
    }
    for (std::thread& t : pool) t.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
    if (cancelled) return false;
    return report(done, last);
}

}  // namespace gf
