#pragma once
// A piece of work timed against its baseline in the same iteration, so that both meet the
// same load on a shared machine. The benchmark's time is the work's (manual time); its
// counters are the baseline's time per iteration in milliseconds and the ratio of the two, and
// the process's CPU time (user and system) per iteration of each, which a loaded machine
// inflates less than the time on the clock.
// Register such a benchmark with ->UseManualTime().

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace bench {

class AgainstBaseline {
  public:
    explicit AgainstBaseline(benchmark::State& state) : state_(state) {}
    AgainstBaseline(const AgainstBaseline&) = delete;
    AgainstBaseline& operator=(const AgainstBaseline&) = delete;
    ~AgainstBaseline() {
        if (state_.iterations() == 0 || work_ <= 0) return;
        const double iterations = static_cast<double>(state_.iterations());
        state_.counters["baseline_ms"] = baseline_ * 1000 / iterations;
        state_.counters["ratio"] = work_ / baseline_;
        // CPU times only where both were measured in this process.
        if (workCpu_ > 0 && baselineCpu_ > 0) {
            state_.counters["cpu_ms"] = workCpu_ * 1000 / iterations;
            state_.counters["baseline_cpu_ms"] = baselineCpu_ * 1000 / iterations;
        }
    }

    template <class F>
    void Baseline(F&& f) {
        baseline_ += Seconds(f, baselineCpu_);
    }
    template <class F>
    void Work(F&& f) {
        Measured(Seconds(f, workCpu_));
    }

    // Work timed elsewhere, in another process (its CPU time is not counted here).
    void Measured(double seconds) {
        work_ += seconds;
        state_.SetIterationTime(seconds);
    }

  private:
    static double CpuSeconds() {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
    // The time on the clock that f takes; its CPU time is added to cpu.
    template <class F>
    static double Seconds(F& f, double& cpu) {
        const double cpuStart = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        f();
        const auto end = std::chrono::steady_clock::now();
        cpu += CpuSeconds() - cpuStart;
        return std::chrono::duration<double>(end - start).count();
    }

    benchmark::State& state_;
    double baseline_ = 0;
    double work_ = 0;
    double baselineCpu_ = 0;
    double workCpu_ = 0;
};

}  // namespace bench
