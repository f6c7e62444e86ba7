// The bridge between a worker thread's progress reports and the progress window on this thread.
#include "ui/WorkRunner.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include <QEventLoop>

#include "ui/UiServices.h"

namespace gf {

namespace {

// How long the work may take to make its first report before the progress window comes up
// without it.
constexpr std::chrono::milliseconds kFirstReportWait{200};

}  // namespace

bool WorkRunner::stop(std::chrono::milliseconds wait) { return current_ == nullptr || current_->stop(wait); }

void WorkRunner::runOnWorker(const std::string& title, const Job& job) {
    RunningWork work;
    running_ = true;
    current_ = &work;
    struct Done {
        bool& running;
        RunningWork*& current;
        ~Done() {
            running = false;
            current = nullptr;
        }
    } done{running_, current_};
    // The work runs at most this many reports ahead of the window, so that a Cancel stops it within
    // as many files, however busy the machine.
    constexpr size_t kReportsAhead = 32;
    struct Reports {
        std::mutex mutex;
        std::condition_variable taken;    // the window has taken the reports waiting
        std::condition_variable arrived;  // a report has come, or the work has ended
        std::deque<ExportProgress> waiting;
        size_t sent = 0;   // reports the work has made
        size_t shown = 0;  // of them, the ones the window has answered
        bool finished = false;
    } reports;
    std::atomic<bool>& cancel = work.cancelFlag();
    // A stop wakes a worker held back by the reports ahead.
    work.setWake([&reports] {
        std::lock_guard<std::mutex> lock(reports.mutex);
        reports.taken.notify_all();
    });
    std::unique_ptr<ProgressWindow> progress;
    bool stopped = false;  // the user said Cancel: later reports are not shown
    bool showing = false;  // the progress window runs events while it updates: no report overtakes another
    bool ended = false;    // the end of the work has been seen
    QEventLoop loop;
    // On this thread: the reports that came, in order, then the end of the work.
    const auto showReports = [&] {
        if (showing) return;
        showing = true;
        bool finished = false;
        while (true) {
            std::deque<ExportProgress> now;
            {
                std::lock_guard<std::mutex> lock(reports.mutex);
                now.swap(reports.waiting);
                finished = reports.finished;
            }
            reports.taken.notify_all();
            if (now.empty()) break;
            for (const ExportProgress& p : now) {
                if (stopped) break;
                if (!progress) progress = services_.showProgress(owner_, title, p.total);
                const bool goOn = p.secondsTotal > 0 ? progress->updateSeconds(p.secondsDone, p.secondsTotal)
                                                     : progress->update(p.done, p.total, p.fileName);
                if (!goOn) {
                    stopped = true;
                    cancel = true;
                }
            }
            {
                std::lock_guard<std::mutex> lock(reports.mutex);
                reports.shown += now.size();
            }
            reports.taken.notify_all();
        }
        showing = false;
        if (finished) {
            ended = true;
            loop.quit();
        }
    };
    const auto wake = [&] { QMetaObject::invokeMethod(&loop, showReports, Qt::QueuedConnection); };
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            job(
                [&](const ExportProgress& p) {
                    std::unique_lock<std::mutex> lock(reports.mutex);
                    reports.waiting.push_back(p);
                    const size_t number = ++reports.sent;
                    const bool first = reports.waiting.size() == 1;
                    lock.unlock();
                    reports.arrived.notify_all();
                    if (first) wake();
                    lock.lock();
                    // Within a file the work waits for the window's answer: a Cancel then stops the
                    // file at its next block, before it can be named.
                    if (p.secondsTotal > 0)
                        reports.taken.wait(lock, [&] { return reports.shown >= number || cancel.load(); });
                    else
                        reports.taken.wait(lock, [&] { return reports.waiting.size() < kReportsAhead || cancel.load(); });
                    return !cancel.load();
                },
                cancel);
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(reports.mutex);
            reports.finished = true;
        }
        reports.arrived.notify_all();
        wake();
        work.ended();
    });
    // The first report comes at once: the window-modal progress window is up before this thread
    // runs any event, so no other command can start while the work reads the game's data. Work
    // that takes longer to make its first report (a disk that answers slowly) gets the window
    // without a count meanwhile, so that the window goes on repainting; its Cancel is seen at the
    // first report.
    bool reported = false;
    {
        std::unique_lock<std::mutex> lock(reports.mutex);
        reported = reports.arrived.wait_for(lock, kFirstReportWait,
                                            [&] { return !reports.waiting.empty() || reports.finished; });
    }
    if (!reported) progress = services_.showProgress(owner_, title, 0);
    showReports();
    if (!ended) loop.exec();
    worker.join();
    progress.reset();
    if (error) std::rethrow_exception(error);
}

}  // namespace gf
