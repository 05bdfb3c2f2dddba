// The disk browser on big folders, each against the bare work of the disk in the same run:
// listing a folder of 100,000 files (search, shell type and icon, date text, caption-sorted
// list and its repaint) against readdir and one fstatat per entry, for files whose names tell
// their type and for files whose names tell nothing, both as a refill and as the first fill of
// a fresh process; expanding a tree node of 10,000 subfolders against the same scan of them;
// and the memory the window takes to hold 100,000 rows.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <time.h>

#include <chrono>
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
#include "win/drives.h"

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

// The first fill is what a user waits for when the browser has just started: nothing of the
// process is warm yet (file types, icons, the heap). Each is made in a process of its own, this
// program run again for the one benchmark below, which opens the window on a drive holding the
// folder as "big", clicks its node and then fills the list once more; it writes both times to
// the file that KESTROW_FIRST_FILL_REPORT names.
constexpr const char* kReportVariable = "KESTROW_FIRST_FILL_REPORT";
constexpr const char* kDriveVariable = "KESTROW_FIRST_FILL_DRIVE";

// The time a piece of work takes, on the clock and in the process's CPU (which the machine's
// other load changes less).
struct Took {
    double wall = 0;
    double cpu = 0;
};

double CpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

template <class F>
Took Time(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    f();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            CpuSeconds() - cpu};
}

void FirstFillInThisProcess(benchmark::State& state) {
    const fs::path drive = std::getenv(kDriveVariable);
    for (auto _ : state) {
        ::setenv("KESTROW_DRIVES", ("C=" + drive.string()).c_str(), 1);
        win::ReloadDrives();
        fs::current_path(drive);
        forms::Application->CreateForm(dbrowse::Form1);
        forms::Application->BeginRun();
        forms::Application->ProcessMessages();
        forms::TTreeNode* big = dbrowse::Form1->TreeView1->Items()->GetFirstNode()->Item(0);
        big->SetSelected(true);
        const Took first = Time([] {
            dbrowse::Form1->TreeView1Click(nullptr);
            forms::Application->ProcessMessages();
        });
        const int listed = dbrowse::Form1->ListView1->Items()->Count();
        const Took refill = Time([] {
            dbrowse::Form1->FillFileList();
            forms::Application->ProcessMessages();
        });
        std::ofstream(std::getenv(kReportVariable))
            << listed << ' ' << first.wall << ' ' << refill.wall << ' ' << first.cpu << ' '
            << refill.cpu;
        CloseWindow();
    }
}
[[maybe_unused]] const bool kFirstFillChild =
    std::getenv(kReportVariable) != nullptr &&
    benchmark::RegisterBenchmark("FirstFillInThisProcess", FirstFillInThisProcess)->Iterations(1) !=
        nullptr;

// A drive holding the folder of files as "big".
const TempFolder& DriveWithFiles(bool extensions) {
    static const auto make = [](bool known) {
        auto drive = std::make_unique<TempFolder>();
        fs::create_directory_symlink(Files(known).Path(), drive->Path() / "big");
        return drive;
    };
    static const auto withExtensions = make(true);
    static const auto without = make(false);
    return extensions ? *withExtensions : *without;
}

void BM_FirstFillFileList(benchmark::State& state) {
    const TempFolder& folder = Files(state.range(0) != 0);
    const TempFolder& drive = DriveWithFiles(state.range(0) != 0);
    const std::string path = folder.Path().string();
    const fs::path report = drive.Path() / "report";
    const std::string command = std::string(kReportVariable) + "='" + report.string() + "' " +
                                kDriveVariable + "='" + drive.Path().string() + "' " +
                                fs::read_symlink("/proc/self/exe").string() +
                                " --benchmark_filter='^FirstFillInThisProcess/' >/dev/null 2>&1";
    bench::AgainstBaseline timing(state);
    Took firsts;
    Took refills;
    for (auto _ : state) {
        timing.Baseline([&] {
            if (bench::ScanFolder(path) != kFiles) state.SkipWithError("the folder lost files");
        });
        fs::remove(report);
        int listed = 0;
        Took first;
        Took refill;
        if (std::system(command.c_str()) != 0 || !(std::ifstream(report) >> listed >> first.wall >>
                                                   refill.wall >> first.cpu >> refill.cpu))
            state.SkipWithError("the first fill did not run");
        if (listed != kFiles) state.SkipWithError("the list does not show every file");
        timing.Measured(first.wall);
        firsts.wall += first.wall;
        firsts.cpu += first.cpu;
        refills.wall += refill.wall;
        refills.cpu += refill.cpu;
    }
    if (refills.wall > 0 && refills.cpu > 0) {
        state.counters["first_to_refill"] = firsts.wall / refills.wall;
        state.counters["first_to_refill_cpu"] = firsts.cpu / refills.cpu;
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_FirstFillFileList)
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
