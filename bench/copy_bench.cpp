// Copying a 1 GiB file with CopyFileTo against a plain copy_file_range loop between the same
// files in the same run. The file lies in a temporary folder on disk and goes at the end.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FileOps.h"
#include "against_baseline.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMiB = 1 << 20;
constexpr std::size_t kFileMiB = 1024;

// The file, in a folder that is drive C:.
class BigFile {
  public:
    BigFile() {
        std::vector<char> chunk(kMiB);
        for (std::size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = static_cast<char>(i * 7 + i / 251);
        const int fd = ::open(Source().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (std::size_t i = 0; i < kFileMiB; ++i)
            if (fd < 0 ||
                ::write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size()))
                std::abort();
        ::close(fd);
        folder_.BecomeDriveC();
    }

    const fs::path& Folder() const { return folder_.Path(); }
    fs::path Source() const { return folder_.Path() / "source.bin"; }

  private:
    bench::TempFolder folder_;
};

void KernelCopy(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    while (::copy_file_range(in, nullptr, out, nullptr, std::size_t{1} << 30, 0) > 0) {
    }
    ::close(out);
    ::close(in);
}

void BM_CopyFileTo(benchmark::State& state) {
    const BigFile file;
    const fs::path copy = file.Folder() / "copy.bin";
    const auto baseline = [&] {
        KernelCopy(file.Source(), copy);
        fs::remove(copy);
    };
    const auto work = [&] {
        FileOps::CopyFileTo("C:\\source.bin", "C:\\copy.bin");
        if (fs::file_size(copy) != kFileMiB * kMiB) state.SkipWithError("the copy is not whole");
        fs::remove(copy);
    };
    bench::AgainstBaseline timing(state);
    bool baselineFirst = true;  // taking turns, so that neither always follows the other
    for (auto _ : state) {
        if (baselineFirst) timing.Baseline(baseline);
        timing.Work(work);
        if (!baselineFirst) timing.Baseline(baseline);
        baselineFirst = !baselineFirst;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileMiB * kMiB));
}
BENCHMARK(BM_CopyFileTo)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
