// Searching a big folder through FindFirst/FindNext against the bare readdir and fstatat loop
// that it is built on: the difference is the runtime's own cost per entry (pattern, attributes,
// local time).

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "rtl/files.h"
#include "win/drives.h"

namespace {

// This count is also each benchmark's items per iteration.
constexpr int kEntries = 20000;

// A folder of kEntries small files on drive C:, made once per process.
const std::filesystem::path& Folder() {
    // The folder is built by a static initializer, so setup happens once, on the first call.
    static const std::filesystem::path folder = [] {
        char pattern[] = "/tmp/kestrow-bench-XXXXXX";
        const std::filesystem::path root = mkdtemp(pattern);
        std::filesystem::create_directory(root / "big");
        for (int i = 0; i < kEntries; ++i)
            std::ofstream(root / "big" / ("file" + std::to_string(i) + ".txt")) << i;
        // The drive must be set before ReloadDrives rereads the mapping, so that C:\big names this
        // folder.
        setenv("KESTROW_DRIVES", ("C=" + root.string()).c_str(), 1);
        win::ReloadDrives();
        // The cleanup removes the mkdtemp root, which is the parent of big.
        std::atexit([] { std::filesystem::remove_all(Folder().parent_path()); });
        return root / "big";
    }();
    return folder;
}

void BM_ReaddirAndStat(benchmark::State& state) {
    const std::string path = Folder().string();
    for (auto _ : state) {
        DIR* dir = opendir(path.c_str());
        long long total = 0;
        // readdir also yields "." and "..", so each pass stats two more entries than kEntries.
        while (const dirent* entry = readdir(dir)) {
            struct stat st {};
            // Summing the mtimes gives the loop a result that DoNotOptimize keeps alive.
            if (fstatat(dirfd(dir), entry->d_name, &st, 0) == 0) total += st.st_mtime;
        }
        closedir(dir);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ReaddirAndStat)->Unit(benchmark::kMillisecond);

void BM_FindFirstAllFiles(benchmark::State& state) {
    // Building the folder here keeps its setup out of the timed loop.
    Folder();
    for (auto _ : state) {
        rtl::TSearchRec rec;
        long long total = 0;
        // FindFirst and FindNext return 0 while an entry was found; rec.Time is summed like
        // st_mtime above.
        for (int r = rtl::FindFirst("C:\\big\\*.*", rtl::faAnyFile, rec); r == 0;
             r = rtl::FindNext(rec))
            total += rec.Time;
        rtl::FindClose(rec);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_FindFirstAllFiles)->Unit(benchmark::kMillisecond);

void BM_FindFirstWithPattern(benchmark::State& state) {
    Folder();
    for (auto _ : state) {
        rtl::TSearchRec rec;
        int count = 0;
        for (int r = rtl::FindFirst("C:\\BIG\\FILE1*.TXT", rtl::faAnyFile, rec); r == 0;
             r = rtl::FindNext(rec))
            ++count;
        rtl::FindClose(rec);
        benchmark::DoNotOptimize(count);
    }
    // Items are counted per folder entry, not per match, so the rate compares directly with the
    // other two benchmarks.
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_FindFirstWithPattern)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
