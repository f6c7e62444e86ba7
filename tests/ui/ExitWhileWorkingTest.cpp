// File > Exit while work runs on the worker: the work is stopped, and a worker stuck in the system
// does not keep the program alive.
#include <QAction>
#include <QTimer>

#include <chrono>
#include <future>
#include <thread>

#include "WindowFixture.h"

namespace gf::test {
namespace {

using namespace std::chrono_literals;

class ExitWhileWorkingTest : public WindowTest {};

TEST_F(ExitWhileWorkingTest, ExitEndsTheProgramWhenTheWorkerIsStuck) {
    MainWindow& w = openOn(1);
    // The worker waits for this, as an open on a pipe waits for a writer: no cancel reaches it.
    std::promise<void> writer;
    const std::shared_future<void> written = writer.get_future().share();
    bool settingsLetGo = false;
    fake.onEndProcess = [&] {
        settingsLetGo = w.settings() == nullptr;
        writer.set_value();  // the test's own process goes on: the worker may end now
    };
    QTimer::singleShot(0, &w, [&w] { w.exitAction()->trigger(); });
    const ExportAllResult result =
        w.runExportWork("Pack into a New Game Folder", [&](const ExportProgressReport& report, const std::atomic<bool>&) {
            report({0, 3, ""});
            written.wait();
            return ExportAllResult{0, 3, false};
        });
    EXPECT_EQ(fake.endProcessCalls, 1);
    EXPECT_TRUE(settingsLetGo) << "the settings are saved before the program ends";
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(result.written, 0u);
}

TEST_F(ExitWhileWorkingTest, ExitStopsWorkThatAnswersCancelAndWaitsForItsEnd) {
    MainWindow& w = openOn(1);
    bool cancelSeen = false;
    QTimer::singleShot(0, &w, [&w] { w.exitAction()->trigger(); });
    const auto started = std::chrono::steady_clock::now();
    const ExportAllResult result =
        w.runExportWork("Export All", [&](const ExportProgressReport& report, const std::atomic<bool>& cancel) {
            report({0, 3, ""});
            while (!cancel.load()) std::this_thread::sleep_for(1ms);
            cancelSeen = true;
            return ExportAllResult{0, 3, true};
        });
    EXPECT_TRUE(cancelSeen);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(fake.endProcessCalls, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_FALSE(w.isVisible());
}

// A worker held back by its reports (the window takes them only so fast) is woken by the close too.
TEST_F(ExitWhileWorkingTest, AWorkerWaitingForTheWindowToTakeItsReportsIsStoppedToo) {
    MainWindow& w = openOn(1);
    bool closed = false;
    fake.onProgressUpdate = [&] {
        if (closed) return;
        closed = true;
        // The window is busy meanwhile: the worker runs its reports ahead and waits.
        std::this_thread::sleep_for(200ms);
        w.exitAction()->trigger();
    };
    size_t reported = 0;
    const ExportAllResult result =
        w.runExportWork("Export All", [&](const ExportProgressReport& report, const std::atomic<bool>&) {
            for (size_t done = 0; done < 1000000; ++done) {
                if (!report({done, 1000000, "file"})) return ExportAllResult{done, 1000000, true};
                reported = done;
            }
            return ExportAllResult{1000000, 1000000, false};
        });
    EXPECT_TRUE(result.cancelled);
    EXPECT_LT(reported, 1000000u);
    EXPECT_EQ(fake.endProcessCalls, 0);
}

}  // namespace
}  // namespace gf::test
