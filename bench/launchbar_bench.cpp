// Dropping many files on the launch bar: each becomes a button with its icon at the bar's left
// end. A drop of 10,000 files is timed against a drop of 1,000 in the same run, so that the
// ratio shows how the cost grows with the number of buttons (10 for linear growth). The bar's
// memory per button is reported too.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Tarvelunit.h"
#include "against_baseline.h"
#include "errordlgunit.h"
#include "forms/application.h"
#include "forms/library_access.h"
#include "shell/dragdrop_host.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBaselineFiles = 1'000;
constexpr int kFiles = 10'000;

// Drive C: with an empty saved bar and a folder of kFiles small files of a few types.
const bench::TempFolder& Drive() {
    static const bench::TempFolder drive;
    static const bool made = [] {
        const char* tails[] = {".txt", ".html", ".c", ".png", ".sh", ""};
        fs::create_directories(drive.Path() / "files");
        for (int i = 0; i < kFiles; ++i) {
            std::ofstream(drive.Path() / "files" /
                          ("file" + std::to_string(i) + tails[i % std::size(tails)]))
                << "x";
        }
        std::ofstream(drive.Path() / "Iconbar.sav");
        return true;
    }();
    benchmark::DoNotOptimize(made);
    return drive;
}

std::vector<std::string> Names(int count) {
    const char* tails[] = {".txt", ".html", ".c", ".png", ".sh", ""};
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("C:\\files\\file" + std::to_string(i) + tails[i % std::size(tails)]);
    return names;
}

// The bar, shown with its saved (empty) row of buttons.
void OpenBar() {
    forms::Application->CreateForm(Tarvelunit::Form1);
    forms::Application->CreateForm(errordlgunit::ErrorDlg);
    forms::Application->BeginRun();
    forms::Application->ProcessMessages();
}

void CloseBar() {
    forms::TLibraryAccess::ResetApplication();
    forms::Application->ProcessMessages();
}

// The desktop's drop of the names on the bar, until the bar shows its new buttons.
void DropOnBar(const std::vector<std::string>& names) {
    forms::PostMessage(Tarvelunit::Form1->Handle(), forms::WM_DROPFILES,
                       reinterpret_cast<forms::WPARAM>(shell::CreateDrop(names)), 0);
    forms::Application->ProcessMessages();
}

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_DropManyFilesOnTheBar(benchmark::State& state) {
    Drive().BecomeDriveC();
    const std::vector<std::string> few = Names(kBaselineFiles);
    const std::vector<std::string> many = Names(kFiles);
    double bytesPerButton = 0;
    {
        bench::AgainstBaseline timing(state);
        for (auto _ : state) {
            OpenBar();
            timing.Baseline([&] { DropOnBar(few); });
            CloseBar();
            OpenBar();
            const std::size_t before = HeapInUse();
            timing.Work([&] { DropOnBar(many); });
            bytesPerButton = static_cast<double>(HeapInUse() - before) / kFiles;
            if (Tarvelunit::Form1->HorzScrollBar().Range() != kFiles * 100)
                state.SkipWithError("the bar does not hold every file");
            CloseBar();
        }
    }
    state.counters["bytes_per_button"] = bytesPerButton;
    state.SetItemsProcessed(state.iterations() * kFiles);
    fs::current_path(fs::temp_directory_path());
}
BENCHMARK(BM_DropManyFilesOnTheBar)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
