// Harness shared by the benchmarks that race our code against a yardstick library.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Prints as the console does and keeps each benchmark's time per iteration (the median when
// repetitions are asked for) for the ratios. Runs are keyed by their full name, which is the
// function's name for a benchmark without arguments.
class GfBenchRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration && !medians_.count(name)) {
                times_[name] = run.GetAdjustedRealTime();
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const std::string& ours, const std::string& theirs) const {
        const double a = Time(ours);
        const double b = Time(theirs);
        if (a > 0 && b > 0) {
            std::printf("ratio %s / %s: %.2f\n", ours.c_str(), theirs.c_str(), a / b);
        }
    }

private:
    double Time(const std::string& name) const {
        const auto median = medians_.find(name);
        if (median != medians_.end()) {
            return median->second;
        }
        const auto time = times_.find(name);
        return time != times_.end() ? time->second : 0.0;
    }

    std::map<std::string, double> times_;
    std::map<std::string, double> medians_;
};
