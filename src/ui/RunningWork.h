// The work running on a worker thread under the progress window, as the window's close sees it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace gf {

// How the window stops the work on its worker and learns of its end. A worker may be stuck in
// the system (an open that waits, a disk that does not answer) where no cancel reaches it; the
// window then need not wait for it, as no work puts anything in place before its end.
class RunningWork {
public:
    // Set by stop() and by the progress window's Cancel; the work reads it.
    std::atomic<bool>& cancelFlag() { return cancel_; }
    // Run by stop() after the flag is set, to wake a worker waiting for the window.
    void setWake(std::function<void()> wake) { wake_ = std::move(wake); }
    // The worker's last act.
    void ended();
    // Asks the work to stop and waits at most wait for its end; false when it has not ended.
    bool stop(std::chrono::milliseconds wait);

private:
    std::atomic<bool> cancel_{false};
    std::function<void()> wake_;
    std::mutex mutex_;
    std::condition_variable endedSignal_;
    bool ended_ = false;
};

}  // namespace gf
