// Tests of the work runner: a worker's reports reach the progress window in order, Cancel reaches
// the worker, and what the work returns or raises comes back to the caller.
#include "ui/WorkRunner.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "FakeServices.h"
#include "base/RuntimeError.h"

namespace gf::test {
namespace {

// Reports done 0 to total, the files named "f<k>", and says how far it came.
struct Counted {
    size_t reported = 0;
    bool cancelSeen = false;
    std::thread::id thread;
};

Counted countTo(size_t total, const ExportProgressReport& report, const std::atomic<bool>& cancel) {
    Counted c;
    c.thread = std::this_thread::get_id();
    for (size_t k = 0; k <= total; ++k) {
        if (!report({k, total, k == 0 ? std::string() : "f" + std::to_string(k)})) break;
        ++c.reported;
    }
    c.cancelSeen = cancel.load();
    return c;
}

TEST(WorkRunner, ReportsReachTheProgressWindowInOrderAndTheResultComesBack) {
    FakeServices fake;
    QWidget owner;
    WorkRunner runner(fake, &owner);
    const Counted result = runner.run(
        "Counting", [](const ExportProgressReport& report, const std::atomic<bool>& cancel) {
            return countTo(100, report, cancel);
        });
    EXPECT_EQ(result.reported, 101u);
    EXPECT_FALSE(result.cancelSeen);
    EXPECT_NE(result.thread, std::this_thread::get_id());
    EXPECT_EQ(fake.progressTitles, std::vector<std::string>{"Counting"});
    ASSERT_EQ(fake.progressUpdates.size(), 101u);
    for (size_t k = 0; k <= 100; ++k) {
        EXPECT_EQ(fake.progressUpdates[k].done, k);
        EXPECT_EQ(fake.progressUpdates[k].total, 100u);
        EXPECT_EQ(fake.progressUpdates[k].fileName, k == 0 ? "" : "f" + std::to_string(k));
    }
    EXPECT_EQ(fake.openProgressWindows, 0);
    EXPECT_FALSE(runner.running());
}

// Work that is slow to make its first report (a disk that answers slowly) does not hold the
// window: the progress window comes up without a count and events are handled meanwhile.
TEST(WorkRunner, WorkSlowToReportGetsTheProgressWindowAndTheWindowGoesOnHandlingEvents) {
    FakeServices fake;
    QWidget owner;
    WorkRunner runner(fake, &owner);
    std::atomic<bool> eventHandled{false};
    QTimer::singleShot(0, [&] { eventHandled = true; });
    const bool sawEvent = runner.run("Slow", [&](const ExportProgressReport& report, const std::atomic<bool>&) {
        for (int waited = 0; !eventHandled && waited < 5000; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        report({1, 1, "f1"});
        return eventHandled.load();
    });
    EXPECT_TRUE(sawEvent);
    EXPECT_EQ(fake.progressTitles, std::vector<std::string>{"Slow"});
    ASSERT_EQ(fake.progressUpdates.size(), 1u);
    EXPECT_EQ(fake.progressUpdates[0].done, 1u);
}

TEST(WorkRunner, CancelStopsTheWorkAndLaterReportsAreNotShown) {
    FakeServices fake;
    fake.cancelAfter = 10;
    QWidget owner;
    WorkRunner runner(fake, &owner);
    const Counted result = runner.run(
        "Counting", [](const ExportProgressReport& report, const std::atomic<bool>& cancel) {
            return countTo(1000, report, cancel);
        });
    EXPECT_TRUE(result.cancelSeen);
    EXPECT_LT(result.reported, 1000u);
    ASSERT_FALSE(fake.progressUpdates.empty());
    EXPECT_EQ(fake.progressUpdates.back().done, 10u);
    EXPECT_EQ(fake.openProgressWindows, 0);
}

TEST(WorkRunner, TheWorksErrorIsRaisedToTheCallerAfterTheWindowCloses) {
    FakeServices fake;
    QWidget owner;
    WorkRunner runner(fake, &owner);
    bool runningInside = false;
    try {
        runner.run("Failing", [&](const ExportProgressReport& report, const std::atomic<bool>&) -> int {
            report({0, 3, ""});
            throw RuntimeError(ErrorKind::NotFound, "/games/IMG.1 not found.");
        });
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.description(), "/games/IMG.1 not found.");
        runningInside = runner.running();
    }
    EXPECT_FALSE(runningInside);
    EXPECT_EQ(fake.openProgressWindows, 0);
    // Work that never reports shows no window.
    EXPECT_EQ(runner.run("Quiet", [](const ExportProgressReport&, const std::atomic<bool>&) { return 7; }), 7);
    EXPECT_EQ(fake.progressTitles, std::vector<std::string>{"Failing"});
}

}  // namespace
}  // namespace gf::test
