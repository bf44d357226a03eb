// Harness shared by the benchmarks that race our code against a yardstick library.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Prints as the console does and keeps each benchmark's wall and CPU time per iteration (the
// medians when repetitions are asked for) for the ratios. Runs are keyed by their full name,
// which is the function's name for a benchmark without arguments.
class GfBenchRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            const Times times = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            if (run.run_type == Run::RT_Iteration && !medians_.count(name)) {
                times_[name] = times;
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[name] = times;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // "ratio ours / theirs: <wall> (cpu <cpu>)".
    void PrintRatio(const std::string& ours, const std::string& theirs) const {
        const Times a = Time(ours);
        const Times b = Time(theirs);
        if (a.wall > 0 && b.wall > 0 && a.cpu > 0 && b.cpu > 0) {
            std::printf("ratio %s / %s: %.2f (cpu %.2f)\n", ours.c_str(), theirs.c_str(),
                        a.wall / b.wall, a.cpu / b.cpu);
        }
    }

private:
    struct Times {
        double wall = 0.0;
        double cpu = 0.0;
    };

    Times Time(const std::string& name) const {
        const auto median = medians_.find(name);
        if (median != medians_.end()) {
            return median->second;
        }
        const auto time = times_.find(name);
        return time != times_.end() ? time->second : Times();
    }

    std::map<std::string, Times> times_;
    std::map<std::string, Times> medians_;
};
