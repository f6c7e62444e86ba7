// Runs long work (Export All, unpack, pack) on a worker thread while the progress window shows its
// reports and passes Cancel on.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "export/ExportEngine.h"
#include "ui/RunningWork.h"

class QWidget;

namespace gf {

class UiServices;

class WorkRunner {
public:
    // services: where the progress window comes from; owner: the window it is modal to. Both
    // must outlive the runner.
    WorkRunner(UiServices& services, QWidget* owner) : services_(services), owner_(owner) {}

    // Whether work is running; no other starts meanwhile.
    bool running() const { return running_; }

    // Asks the work running to stop (as Cancel does) and waits at most wait for its end: true when
    // it has ended or none runs, false when it goes on, stuck in the system beyond any cancel.
    bool stop(std::chrono::milliseconds wait);

    // Runs work(report, cancel) on a worker thread and returns what it returned, or raises its
    // error here. Meanwhile this thread handles events and shows each report in a progress window
    // of that title (made at the first report, or without a count when none has come after a
    // moment); Cancel sets cancel, and every later report returns false. The work should report
    // once at its start: the window-modal progress window is then up before any event can start
    // another command.
    template <class Work>
    auto run(const std::string& title, Work&& work)
        -> std::invoke_result_t<Work&, const ExportProgressReport&, const std::atomic<bool>&> {
        std::invoke_result_t<Work&, const ExportProgressReport&, const std::atomic<bool>&> result{};
        runOnWorker(title, [&](const ExportProgressReport& report, const std::atomic<bool>& cancel) {
            result = work(report, cancel);
        });
        return result;
    }

private:
    using Job = std::function<void(const ExportProgressReport& report, const std::atomic<bool>& cancel)>;
    void runOnWorker(const std::string& title, const Job& job);

    UiServices& services_;
    QWidget* owner_;
    bool running_ = false;
    RunningWork* current_ = nullptr;  // the work's stop and end while it runs
};

}  // namespace gf
