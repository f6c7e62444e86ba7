// File > Export and File > Export All of the main window: the panel on show answers them, and long
// work runs on a worker thread under the progress window.
#include "ui/MainWindow.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include <QEventLoop>
#include <QStatusBar>

#include "export/ExportAll.h"
#include "ui/RunningWork.h"

namespace gf {

void MainWindow::exportSelected() {
    Panel* panel = panels_[static_cast<size_t>(currentPanel_)];
    if (exporting_ || !panel->canExport()) return;
    panel->exportSelected();
}

void MainWindow::exportAll() {
    Panel* panel = panels_[static_cast<size_t>(currentPanel_)];
    if (exporting_ || !panel->canExportAll()) return;
    const std::string folder = services_->askFolder(exportStartFolder(), this, kExportAllFolderTitle, true);
    if (folder.empty()) return;
    rememberExportFolder(folder);
    const ExportWork work = panel->exportAllInto(folder);
    if (!work) return;
    services_->letWindowRepaint();
    // An error ends the export here; the pointer is restored on the way out, before it is shown.
    BusyPointer busy(*services_);
    const ExportAllResult result = runExportWork(kExportAllProgressTitle, work);
    statusBar()->showMessage(QString::fromStdString(exportAllStatusText(result, folder)));
    if (!result.cancelled)
        showMessage({app_.title, kExportAllDoneText, MessageIcon::None, MessageButtons::Ok, {}});
}

ExportAllResult MainWindow::runExportWork(const std::string& title, const ExportWork& work) {
    // The work reads the folder and episode on show when it began; the window goes on handling
    // events meanwhile, so they are kept alive until it ends even if others are swapped in.
    const std::shared_ptr<const Game> workGame = game_;
    const std::shared_ptr<const Episode> workEpisode = episode_;
    const std::shared_ptr<const SymbolSet> workSymbols = symbols_;
    exporting_ = true;
    const auto running = std::make_shared<RunningWork>();
    running_ = running;
    struct Done {
        bool& exporting;
        std::shared_ptr<RunningWork>& running;
        ~Done() {
            exporting = false;
            running.reset();
        }
    } done{exporting_, running_};
    // The work runs at most this many reports ahead of the window, so that a Cancel stops it within
    // as many files, however busy the machine.
    constexpr size_t kReportsAhead = 32;
    struct Reports {
        std::mutex mutex;
        std::condition_variable taken;    // the window has taken the reports waiting
        std::condition_variable arrived;  // a report has come, or the work has ended
        std::deque<ExportProgress> waiting;
        bool finished = false;
    } reports;
    std::atomic<bool>& cancel = running->cancelFlag();
    // A close of the window stops the work: a worker held back by the reports ahead goes on.
    running->setWake([&reports] {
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
                if (!progress) progress = services_->showProgress(this, title, p.total);
                if (!progress->update(p.done, p.total, p.fileName)) {
                    stopped = true;
                    cancel = true;
                }
            }
        }
        showing = false;
        if (finished) {
            ended = true;
            loop.quit();
        }
    };
    const auto wake = [&] { QMetaObject::invokeMethod(&loop, showReports, Qt::QueuedConnection); };
    ExportAllResult result;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            result = work(
                [&](const ExportProgress& p) {
                    std::unique_lock<std::mutex> lock(reports.mutex);
                    reports.waiting.push_back(p);
                    const bool first = reports.waiting.size() == 1;
                    lock.unlock();
                    reports.arrived.notify_all();
                    if (first) wake();
                    lock.lock();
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
        running->ended();
    });
    // The first report comes at once: the window-modal progress window is up before this thread
    // runs any event, so no other command can start while the work reads the game's data.
    {
        std::unique_lock<std::mutex> lock(reports.mutex);
        reports.arrived.wait(lock, [&] { return !reports.waiting.empty() || reports.finished; });
    }
    showReports();
    if (!ended) loop.exec();
    worker.join();
    progress.reset();
    if (error) std::rethrow_exception(error);
    return result;
}

}  // namespace gf
