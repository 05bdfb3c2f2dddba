// The disk browser on big folders, each against the bare work of the disk in the same run:
// listing a folder of 100,000 files (search, shell type and icon, date text, caption-sorted
// list and its repaint) against readdir and one fstatat per entry, for files whose names tell
// their type and for files whose names tell nothing; expanding a tree node of 10,000 subfolders
// against the same scan of them; and the memory the window takes to hold 100,000 rows.
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "against_baseline.h"
#include "dbrowse.h"
#include "folder_scan.h"
#include "forms/application.h"
#include "forms/library_access.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 100'000;
constexpr int kSubfolders = 10'000;

using bench::TempFolder;

// kFiles small files with names of the usual kinds; with extensions false, names that no
// file-type pattern claims.
const TempFolder& Files(bool extensions) {
    static const auto make = [](bool known) {
        auto folder = std::make_unique<TempFolder>();
        const char* stems[] = {"Report", "notes", "IMG_", "readme", "Setup", "data-", "x"};
        const char* named[] = {".txt", ".pas", ".exe", ".doc", ".bmp", ".TXT", ".html", ".c"};
        const char* unnamed[] = {"", ".0", "-log", ".part1", "_v2", ".zz9", ".bak2", ".qq"};
        const char* const* tails = known ? named : unnamed;
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = std::string(stems[i % std::size(stems)]) + std::to_string(i) +
                                     tails[(i / 7) % std::size(named)];
            std::ofstream(folder->Path() / name)
                << std::string(static_cast<std::size_t>(i % 3000), 'k');
        }
        return folder;
    };
    static const auto withExtensions = make(true);
    static const auto without = make(false);
    return extensions ? *withExtensions : *without;
}

// A folder "big" of kSubfolders folders, every tenth holding a folder of its own.
const TempFolder& Subfolders() {
    static const TempFolder folder;
    static const bool made = [] {
        for (int i = 0; i < kSubfolders; ++i) {
            const fs::path sub = folder.Path() / "big" / ("Folder " + std::to_string(i));
            fs::create_directories(i % 10 == 0 ? sub / "inner" : sub);
        }
        return true;
    }();
    benchmark::DoNotOptimize(made);
    return folder;
}

// The window shows drive C, the folder.
void OpenWindowOn(const TempFolder& folder) {
    folder.BecomeDriveC();
    forms::Application->CreateForm(dbrowse::Form1);
    forms::Application->BeginRun();
    forms::Application->ProcessMessages();
}

void CloseWindow() {
    forms::TLibraryAccess::ResetApplication();
    fs::current_path(fs::temp_directory_path());
}

// The resident and the peak memory of the process, in bytes.
std::int64_t StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::atoll(line.c_str() + field.size() + 1) * 1024;
    return 0;
}

// Memory comes first, while the process has held no other big list.
void BM_MemoryOfRows(benchmark::State& state) {
    const TempFolder& folder = Files(true);
    for (auto _ : state) {
        const std::int64_t before = StatusBytes("VmRSS");
        OpenWindowOn(folder);
        const std::int64_t after = StatusBytes("VmRSS");
        state.counters["peak_MiB"] = static_cast<double>(StatusBytes("VmHWM")) / (1 << 20);
        state.counters["bytes_per_row"] = static_cast<double>(after - before) / kFiles;
        if (dbrowse::Form1->ListView1->Items()->Count() != kFiles)
            state.SkipWithError("the list does not show every file");
        CloseWindow();
    }
}
BENCHMARK(BM_MemoryOfRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FillFileList(benchmark::State& state) {
    const TempFolder& folder = Files(state.range(0) != 0);
    OpenWindowOn(folder);
    const std::string path = folder.Path().string();
    bench::AgainstBaseline timing(state);
    for (auto _ : state) {
        timing.Baseline([&] {
            if (bench::ScanFolder(path) != kFiles) state.SkipWithError("the folder lost files");
        });
        timing.Work([&] {
            dbrowse::Form1->FillFileList();
            forms::Application->ProcessMessages();
        });
    }
    if (dbrowse::Form1->ListView1->Items()->Count() != kFiles)
        state.SkipWithError("the list does not show every file");
    state.SetItemsProcessed(state.iterations() * kFiles);
    CloseWindow();
}
BENCHMARK(BM_FillFileList)
    ->ArgName("names_tell_type")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The node of "big" is emptied and expanded again: its folders are read, each looked into for
// a folder of its own, and sorted.
void BM_ExpandTreeNode(benchmark::State& state) {
    const TempFolder& folder = Subfolders();
    OpenWindowOn(folder);
    forms::TTreeNode* big = dbrowse::Form1->TreeView1->Items()->GetFirstNode()->Item(0);
    const std::string path = (folder.Path() / "big").string();
    bench::AgainstBaseline timing(state);
    for (auto _ : state) {
        big->Collapse(false);
        big->DeleteChildren();
        big->SetHasChildren(true);
        forms::Application->ProcessMessages();
        timing.Baseline([&] {
            DIR* dir = ::opendir(path.c_str());
            while (const dirent* entry = ::readdir(dir))
                if (entry->d_name[0] != '.') bench::ScanFolder(path + "/" + entry->d_name, true);
            ::closedir(dir);
            if (bench::ScanFolder(path) != kSubfolders)
                state.SkipWithError("the folder lost folders");
        });
        timing.Work([&] {
            big->Expand(false);
            forms::Application->ProcessMessages();
        });
        if (big->Count() != kSubfolders) state.SkipWithError("the node lacks folders");
    }
    state.SetItemsProcessed(state.iterations() * kSubfolders);
    CloseWindow();
}
BENCHMARK(BM_ExpandTreeNode)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
