// Sorting 100,000 names in the system's word sort: comparing through the collator each time,
// against sorting precomputed sort keys, against the plain byte order as the baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "win/collate.h"

namespace {

constexpr std::size_t kNames = 100'000;

// File names of the usual kinds: words in mixed case, some with hyphens, apostrophes, digits,
// spaces and accents, most with an extension. Fixed seed: every run sorts the same names.
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        const char* syllables[] = {"ka",
                                   "lo",
                                   "mi",
                                   "ne",
                                   "ru",
                                   "sta",
                                   "ver",
                                   "dor",
                                   "ex",
                                   "qua",
                                   "zen",
                                   "bri",
                                   "\xc3\xa9t",
                                   "\xc3\xbc"
                                   "ber",
                                   "o'",
                                   "-co",
                                   " de",
                                   "2"};
        const char* extensions[] = {"", ".txt", ".pas", ".exe", ".doc", ".TXT", ".bmp"};
        std::mt19937 random(42);
        std::vector<std::string> out;
        out.reserve(kNames);
        for (std::size_t i = 0; i < kNames; ++i) {
            std::string name;
            const int count = 1 + static_cast<int>(random() % 5);
            for (int k = 0; k < count; ++k) name += syllables[random() % std::size(syllables)];
            if (random() % 3 == 0 && name[0] >= 'a' && name[0] <= 'z')
                name[0] = static_cast<char>(name[0] - 32);
            if (random() % 8 == 0) name += std::to_string(random() % 1000);
            name += extensions[random() % std::size(extensions)];
            out.push_back(std::move(name));
        }
        return out;
    }();
    return names;
}

void BM_SortByBytes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> names = Names();
        state.ResumeTiming();
        std::sort(names.begin(), names.end());
        benchmark::DoNotOptimize(names.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kNames));
}
BENCHMARK(BM_SortByBytes)->Unit(benchmark::kMillisecond);

void BM_SortWithCompareNames(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> names = Names();
        state.ResumeTiming();
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return win::CompareNames(a, b) < 0;
        });
        benchmark::DoNotOptimize(names.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kNames));
}
BENCHMARK(BM_SortWithCompareNames)->Unit(benchmark::kMillisecond);

// Making the keys is part of the work: one collator pass per name, then byte comparisons.
void BM_SortWithSortKeys(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::pair<std::string, std::size_t>> keyed;
        keyed.reserve(kNames);
        const auto& names = Names();
        for (std::size_t i = 0; i < names.size(); ++i)
            keyed.emplace_back(win::NameSortKey(names[i]), i);
        std::sort(keyed.begin(), keyed.end());
        benchmark::DoNotOptimize(keyed.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kNames));
}
BENCHMARK(BM_SortWithSortKeys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
