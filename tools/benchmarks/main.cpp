/*
 * Runs the registered figures through Google Benchmark and prints their values, and holds the CPU
 * clocks they measure with. Figures are static objects, so they register before main starts and
 * run only when main asks for it. A measured value travels in the counter "value" and its unit in
 * the label, from where the reporter prints both.
 */
#include "benchmarks/figure.h"
#include "support/environment.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <thread>

namespace velmora::bench {
namespace {

/// Prints one "name value unit" line for each figure.
class FigureReporter : public benchmark::BenchmarkReporter {
    // Returning false here would keep the benchmarks from running.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            std::printf("%s %.6g %s\n", run.run_name.function_name.c_str(), run.counters.at("value").value,
                        run.report_label.c_str());
    }
};

double clockMs(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

double cpuMsOf(clockid_t clock, const std::function<void()>& work) {
    const double start = clockMs(clock);
    work();
    return clockMs(clock) - start;
}

} // namespace

Figure::Figure(const std::string& name, const std::string& unit, std::function<double()> measure) {
    // Captures by value, because the benchmark runs long after the constructor's arguments are
    // gone.
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        test::resetProcess();
        // The single iteration calls measure once; a figure does its own repeating, and the
        // library's timing is not printed.
        for (auto _ : state)
            state.counters["value"] = measure();
        state.SetLabel(unit);
        test::resetProcess();
    })->Iterations(1);
}

double cpuMs(const std::function<void()>& work) {
    // Leaves out time spent asleep and the work of other threads.
    return cpuMsOf(CLOCK_THREAD_CPUTIME_ID, work);
}

double processCpuMs(const std::function<void()>& work) {
    // Adds up all threads: four that are busy for one second give 4000 ms.
    return cpuMsOf(CLOCK_PROCESS_CPUTIME_ID, work);
}

double bestCpuMs(int runs, const std::function<void()>& work, std::chrono::milliseconds pause) {
    double best = Infinity;
    for (int run = 0; run < runs; ++run) {
        // With 15 runs and a pause, work is called 29 times, so it must not rely on the number of
        // calls. Without runs the result is Infinity.
        if (run > 0 && pause.count() > 0) {
            std::this_thread::sleep_for(pause);
            work();
        }
        best = std::min(best, cpuMs(work));
    }
    return best;
}

} // namespace velmora::bench

int main(int argc, char** argv) {
    velmora::test::isolateProcess();
    benchmark::Initialize(&argc, argv);
    velmora::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}
