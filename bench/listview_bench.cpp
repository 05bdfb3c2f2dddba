// Filling a list view with 100,000 files as the disk browser fills it (an item, its caption,
// its image and four sub-items, one after another, the list kept in caption order) and reading
// it back sorted, with and without a window; against the baseline of building the same rows in
// a plain vector with the same sort keys and sorting it once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/library_access.h"
#include "forms/listview.h"
#include "win/collate.h"

namespace {

constexpr int kFiles = 100'000;

struct File {
    std::string name;
    int image;
    std::string sub[4];
};

// Lower-case file names of the usual kinds, in the order a folder search returns them (none).
// Fixed seed: every run fills the same rows.
const std::vector<File>& Files() {
    static const std::vector<File> files = [] {
        const char* syllables[] = {"ka",        "lo",  "mi",  "ne",  "ru",  "sta",
                                   "ver",       "dor", "ex",  "qua", "zen", "bri",
                                   "\xc3\xa9t", "-co", " de", "2",   "o'"};
        const char* extensions[] = {"", ".txt", ".pas", ".exe", ".doc", ".bmp"};
        std::mt19937 random(7);
        std::vector<File> out;
        out.reserve(kFiles);
        for (int i = 0; i < kFiles; ++i) {
            File f;
            const int count = 1 + static_cast<int>(random() % 5);
            for (int k = 0; k < count; ++k) f.name += syllables[random() % std::size(syllables)];
            f.name += std::to_string(i % 97) + extensions[random() % std::size(extensions)];
            f.image = static_cast<int>(random() % 12);
            f.sub[0] = std::to_string(1 + random() % 4000) + "KB";
            f.sub[1] = "plain text document";
            f.sub[2] = "A";
            f.sub[3] = "12/17/2026 3:45:12 AM";
            out.push_back(std::move(f));
        }
        return out;
    }();
    return files;
}

void Fill(forms::TListView& view) {
    for (const File& f : Files()) {
        forms::TListItem* item = view.Items()->Add();
        item->SetCaption(f.name);
        item->SetImageIndex(f.image);
        for (const std::string& s : f.sub) item->SubItems()->Add(s);
    }
    benchmark::DoNotOptimize(view.Items()->Item(0));  // reading the order sorts it
}

void BM_BaselineVectorSort(benchmark::State& state) {
    struct Row {
        std::string caption;
        std::string key;
        int image;
        std::vector<std::string> sub;
    };
    for (auto _ : state) {
        std::vector<Row> rows;
        for (const File& f : Files()) {
            Row row{f.name, win::NameSortKey(f.name), f.image, {}};
            for (const std::string& s : f.sub) row.sub.push_back(s);
            rows.push_back(std::move(row));
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a.key < b.key; });
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_BaselineVectorSort)->Unit(benchmark::kMillisecond);

void BM_FillListViewWithoutWindow(benchmark::State& state) {
    forms::TListView view(nullptr);
    view.SetSortType(forms::stText);
    for (auto _ : state) {
        state.PauseTiming();
        view.Items()->Clear();
        state.ResumeTiming();
        Fill(view);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_FillListViewWithoutWindow)->Unit(benchmark::kMillisecond);

// The same on a shown window, until the widget has taken the new rows and painted them.
void BM_FillShownListView(benchmark::State& state) {
    auto* form = new forms::TForm(nullptr);
    auto* view = new forms::TListView(form);
    view->SetParent(form);
    view->SetAlign(forms::alClient);
    view->SetViewStyle(forms::vsReport);
    view->SetSortType(forms::stText);
    for (const char* caption : {"Name", "Size", "Type", "Attrs", "Modified"}) {
        view->Columns()->Add()->SetCaption(caption);
    }
    form->Show();
    forms::Application->ProcessMessages();
    for (auto _ : state) {
        state.PauseTiming();
        view->Items()->BeginUpdate();
        view->Items()->Clear();
        view->Items()->EndUpdate();
        forms::Application->ProcessMessages();
        state.ResumeTiming();
        Fill(*view);
        forms::Application->ProcessMessages();
        view->Update();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    delete form;
}
BENCHMARK(BM_FillShownListView)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    forms::Application->Initialize();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    forms::TLibraryAccess::ResetApplication();
    return 0;
}
