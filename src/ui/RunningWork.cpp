// Stopping the worker's work and waiting a while for its end.
#include "ui/RunningWork.h"

namespace gf {

void RunningWork::ended() {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    endedSignal_.notify_all();
}

bool RunningWork::stop(std::chrono::milliseconds wait) {
    cancel_ = true;
    if (wake_) wake_();
    std::unique_lock<std::mutex> lock(mutex_);
    return endedSignal_.wait_for(lock, wait, [this] { return ended_; });
}

}  // namespace gf
