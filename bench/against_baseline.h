#pragma once
// A piece of work timed against its baseline in the same iteration, so that both meet the
// same load on a shared machine. The benchmark's time is the work's (manual time); its
// counters are the baseline's time per iteration in milliseconds and the ratio of the two.
// Register such a benchmark with ->UseManualTime().

#include <benchmark/benchmark.h>

#include <chrono>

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
    }

    template <class F>
    void Baseline(F&& f) {
        baseline_ += Seconds(f);
    }
    template <class F>
    void Work(F&& f) {
        Measured(Seconds(f));
    }

    // Work timed elsewhere, in another process.
    void Measured(double seconds) {
        work_ += seconds;
        state_.SetIterationTime(seconds);
    }

  private:
    template <class F>
    static double Seconds(F& f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    benchmark::State& state_;
    double baseline_ = 0;
    double work_ = 0;
};

}  // namespace bench
