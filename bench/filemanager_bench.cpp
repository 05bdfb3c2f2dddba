// Pointing the file manager's file list at a folder of 100,000 files (search, sort in the
// system's order of names, the list's model and its repaint), against the disk's part of it in
// the same run: readdir and one fstatat per entry.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "Ddfman.h"
#include "Ddmemo.h"
#include "against_baseline.h"
#include "folder_scan.h"
#include "forms/application.h"
#include "forms/library_access.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 100'000;

// Drive C: with a folder "big" of kFiles small files of assorted names and an empty folder.
const bench::TempFolder& Drive() {
    static const bench::TempFolder drive;
    static const bool made = [] {
        const char* stems[] = {"Report", "notes", "IMG_", "readme", "Setup", "data-", "x"};
        const char* tails[] = {".txt", ".pas", ".exe", "", ".TXT", ".html", "-old.c"};
        fs::create_directories(drive.Path() / "big");
        fs::create_directories(drive.Path() / "empty");
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = std::string(stems[i % std::size(stems)]) + std::to_string(i) +
                                     tails[(i / 7) % std::size(tails)];
            std::ofstream(drive.Path() / "big" / name)
                << std::string(static_cast<std::size_t>(i % 500), 'k');
        }
        return true;
    }();
    benchmark::DoNotOptimize(made);
    return drive;
}

// Each iteration points the list at the empty folder (not timed), then at the big one and lets
// the window show it.
void BM_FileListDirectory(benchmark::State& state) {
    const bench::TempFolder& drive = Drive();
    drive.BecomeDriveC();
    forms::Application->CreateForm(Ddfman::Form1);
    forms::Application->CreateForm(Ddmemo::MemoForm);
    forms::Application->BeginRun();
    forms::Application->ProcessMessages();
    forms::TFileListBox& list = *Ddfman::Form1->FileListBox1;
    const std::string big = (drive.Path() / "big").string();
    {
        bench::AgainstBaseline timing(state);
        for (auto _ : state) {
            list.SetDirectory("C:\\empty");
            forms::Application->ProcessMessages();
            timing.Baseline([&] {
                if (bench::ScanFolder(big) != kFiles) state.SkipWithError("the folder lost files");
            });
            timing.Work([&] {
                list.SetDirectory("C:\\big");
                forms::Application->ProcessMessages();
            });
        }
    }
    if (list.Items()->Count() != kFiles) state.SkipWithError("the list does not show every file");
    state.SetItemsProcessed(state.iterations() * kFiles);
    forms::TLibraryAccess::ResetApplication();
    fs::current_path(fs::temp_directory_path());
}
BENCHMARK(BM_FileListDirectory)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
