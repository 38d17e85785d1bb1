// The tour engine alone: a new tour as the game starts it, and a complete tour
// of 100 moves through Tour::click (the knight on square 1, then the 99 moves of
// a known knight's tour, the last completing it).
//
// Usage: engine-bench [--table FILE] [--min-seconds S] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/tour.h"
#include "failed_run.h"
#include "report.h"
#include "tour_solver.h"

namespace {

void newBoard(benchmark::State& state) {
    for (auto _ : state) {
        engine::Tour tour;
        benchmark::DoNotOptimize(tour);
    }
}
BENCHMARK(newBoard);

void fullTour(benchmark::State& state) {
    const std::vector<int> path = tour_solver::findKnightsTour();
    for (auto _ : state) {
        engine::Tour tour;
        int completions = 0;
        for (int n : path) {
            completions += tour.click(n).tourCompleted ? 1 : 0;
        }
        if (tour.moveCount() != 100 || completions != 1) {
            state.SkipWithError("the tour did not complete");
            break;
        }
        benchmark::DoNotOptimize(tour);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(path.size()));
}
BENCHMARK(fullTour);

// Keeps each benchmark's real time per iteration, in nanoseconds, and prints
// each run once: Google Benchmark 1.9 may hand the reporter a run it has
// already reported.
class Recorder : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> nanoseconds;
    std::string error;

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> fresh;
        for (const Run& run : runs) {
            if (!printed_.insert(run.benchmark_name()).second) {
                continue;
            }
            fresh.push_back(run);
            if (const auto failure = bench::failureOf(run)) {
                error = run.benchmark_name() + ": " + *failure;
            } else if (run.run_type == Run::RT_Iteration) {
                nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime() * 1e9 /
                                                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        if (!fresh.empty()) {
            ConsoleReporter::ReportRuns(fresh);
        }
    }

  private:
    std::set<std::string> printed_;
};

// The least time each benchmark runs, as the library reads it: Google
// Benchmark 1.8 (the one that reports a run as skipped) wants the unit, 1.7 a
// bare number of seconds.
template <typename Run = benchmark::BenchmarkReporter::Run>
std::string minTimeFlag(const std::string& seconds) {
    if constexpr (requires(Run run) { run.skipped; }) {
        return "--benchmark_min_time=" + seconds + "s";
    } else {
        return "--benchmark_min_time=" + seconds;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    std::string tablePath;
    std::string minTime;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--table") == 0 && i + 1 < argc) {
            tablePath = argv[++i];
        } else if (std::strcmp(argv[i], "--min-seconds") == 0 && i + 1 < argc) {
            minTime = minTimeFlag(argv[++i]);
        } else {
            args.push_back(argv[i]);
        }
    }
    if (!minTime.empty()) {
        args.push_back(minTime.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 2;
    }
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    if (!recorder.error.empty()) {
        std::cerr << "engine-bench: " << recorder.error << "\n";
        return 1;
    }
    const double start = recorder.nanoseconds.at("newBoard");
    const double tour = recorder.nanoseconds.at("fullTour");
    std::ostringstream table;
    table << "| Engine alone | time |\n"
          << "|---|---|\n"
          << "| new board and its start-up | " << bench::fixed(start / 1000.0, 2) << " µs |\n"
          << "| complete 100-move tour, start-up included | " << bench::fixed(tour / 1000.0, 2)
          << " µs |\n"
          << "| per move: (tour − start-up) / 100 | " << bench::fixed((tour - start) / 100.0, 1)
          << " ns |\n";
    bench::publish(table.str(), tablePath);
    return 0;
}
