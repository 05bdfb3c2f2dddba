// Listing a folder of 100,000 files in the disk browser's file list (search, shell type and
// icon, date text, caption-sorted list and its repaint), against a bare scan of the same folder
// in the same run: readdir and one fstatat per entry. Two folders: files whose names settle
// their type, and files whose type only their content tells (the shell reads each of them).
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dbrowse.h"
#include "forms/application.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 100'000;

// A folder of kFiles small files with names of the usual kinds, made once per run; with
// extensions false, names that no file-type pattern claims.
class Folder {
public:
  explicit Folder(bool extensions) {
      const char* stems[] = {"Report", "notes", "IMG_", "readme", "Setup", "data-", "x"};
      const char* known[] = {".txt", ".pas", ".exe", ".doc", ".bmp", ".TXT", ".html", ".c"};
      const char* unknown[] = {"", ".0", "-log", ".part1", "_v2", ".zz9", ".bak2", ".qq"};
      const char* const* tails = extensions ? known : unknown;
      for (int i = 0; i < kFiles; ++i) {
          const std::string name = std::string(stems[i % std::size(stems)]) + std::to_string(i) +
                                   tails[(i / 7) % std::size(known)];
          std::ofstream(folder_.Path() / name)
              << std::string(static_cast<std::size_t>(i % 3000), 'k');
      }
  }

  const bench::TempFolder& Place() const { return folder_; }
  const fs::path& Path() const { return folder_.Path(); }

private:
  bench::TempFolder folder_;
};

const Folder& TheFolder(bool extensions) {
    static const Folder named(true);
    static const Folder unnamed(false);
    return extensions ? named : unnamed;
}

void BM_ReadDirAndFstatat(benchmark::State& state) {
    const std::string path = TheFolder(state.range(0) != 0).Path().string();
    for (auto _ : state) {
        DIR* dir = ::opendir(path.c_str());
        const int fd = ::dirfd(dir);
        std::int64_t bytes = 0;
        int files = 0;
        while (const dirent* entry = ::readdir(dir)) {
            struct stat st {};
            if (::fstatat(fd, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
            bytes += st.st_size;
            ++files;
        }
        ::closedir(dir);
        benchmark::DoNotOptimize(bytes);
        if (files != kFiles) state.SkipWithError("the folder lost files");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ReadDirAndFstatat)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The window lists drive C, the folder of files; every iteration refills the list and lets the
// window show it.
void BM_FillFileList(benchmark::State& state) {
    TheFolder(state.range(0) != 0).Place().BecomeDriveC();
    forms::Application->CreateForm(dbrowse::Form1);
    forms::Application->BeginRun();
    forms::Application->ProcessMessages();
    for (auto _ : state) {
        dbrowse::Form1->FillFileList();
        forms::Application->ProcessMessages();
    }
    if (dbrowse::Form1->ListView1->Items()->Count() != kFiles)
        state.SkipWithError("the list does not show every file");
    state.SetItemsProcessed(state.iterations() * kFiles);
    forms::Application->Reset();
}
BENCHMARK(BM_FillFileList)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    forms::Application->Initialize();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
