// The reporter every benchmark program shares: the usual table, then the program's own ratios from the medians.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gf::bench {

// Keeps each benchmark's time per iteration in seconds by function name (with repetitions, the
// median, so a busy machine's outliers do not set the ratios) and hands them to the program's
// ratio lines once the table is printed.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    using RatioLines = std::function<void(const MedianReporter&)>;

    explicit MedianReporter(RatioLines ratioLines) : ratioLines_(std::move(ratioLines)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            if (r.run_type != Run::RT_Aggregate && r.repetitions > 1) continue;
            seconds_[r.run_name.function_name] =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        ratioLines_(*this);
    }

    // Nothing for a benchmark that did not run (a filter left it out, or it failed).
    std::optional<double> seconds(const std::string& name) const {
        const auto it = seconds_.find(name);
        if (it == seconds_.end()) return std::nullopt;
        return it->second;
    }

    // Every benchmark that ran, by name.
    const std::map<std::string, double>& allSeconds() const { return seconds_; }

private:
    RatioLines ratioLines_;
    std::map<std::string, double> seconds_;
};

// The body of every benchmark program's main: the library's own options, then the runs and the ratio lines.
inline int runBenchmarks(int argc, char** argv, MedianReporter::RatioLines ratioLines) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter(std::move(ratioLines));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace gf::bench
