// Adding lines to a shown, wrapping memo through Lines.Add, as the dropped-file lister lists a
// drop, against QPlainTextEdit::appendPlainText of the same lines on a shown edit of the same
// size; and a desktop drop of 10,000 files on the lister with its box ticked, against the
// same append of the names it lists. Adding lines must cost time in proportion to their number.
#include <benchmark/benchmark.h>

#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Dgload1.h"
#include "against_baseline.h"
#include "errordlgunit.h"
#include "forms/application.h"
#include "forms/checkbox.h"
#include "forms/form.h"
#include "forms/library_access.h"
#include "forms/memo.h"
#include "temp_folder.h"
#include "testing/desktop_drop.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 641;
constexpr int kHeight = 344;

// File names of the usual lengths, a few long enough to wrap and a few not in ASCII.
std::vector<std::string> Names(int count, const std::string& folder) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string name = folder + "IMG_" + std::to_string(i);
        if (i % 10 == 0) name += "_r\xC3\xA9sum\xC3\xA9";
        if (i % 25 == 0) name += std::string(120, 'w') + " trip to the coast";
        names.push_back(name + ".jpg");
    }
    return names;
}

// The baseline: the same lines appended to a plain edit of the same size, shown.
void AppendToPlainEdit(const std::vector<std::string>& lines) {
    QPlainTextEdit edit;
    edit.resize(kWidth, kHeight);
    edit.show();
    forms::Application->ProcessMessages();
    for (const std::string& line : lines) edit.appendPlainText(QString::fromStdString(line));
    forms::Application->ProcessMessages();
}

void BM_MemoLinesAdd(benchmark::State& state) {
    const std::vector<std::string> lines =
        Names(static_cast<int>(state.range(0)), "C:\\home\\ann\\photos\\");
    bench::AgainstBaseline timing(state);
    for (auto _ : state) {
        timing.Baseline([&] { AppendToPlainEdit(lines); });
        forms::TForm* form = nullptr;
        forms::Application->CreateForm(form);
        form->SetBounds(0, 0, kWidth, kHeight);
        auto* memo = new forms::TMemo(form);
        memo->SetParent(form);
        memo->SetAlign(forms::alClient);
        forms::Application->BeginRun();
        forms::Application->ProcessMessages();
        timing.Work([&] {
            for (const std::string& line : lines) memo->Lines()->Add(line);
            forms::Application->ProcessMessages();
        });
        if (memo->Lines()->Count() < static_cast<int>(lines.size()))
            state.SkipWithError("lines were lost");
        forms::TLibraryAccess::ResetApplication();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MemoLinesAdd)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// A folder of files to drop, made once per run and removed at its end.
class DropFolder {
  public:
    explicit DropFolder(int count) {
        for (const std::string& name : Names(count, "")) {
            std::ofstream(folder_.Path() / name);
            files_.push_back((folder_.Path() / name).string());
        }
    }

    const bench::TempFolder& Place() const { return folder_; }
    const std::vector<std::string>& Files() const { return files_; }

  private:
    bench::TempFolder folder_;
    std::vector<std::string> files_;
};

void BM_DropListerDrop(benchmark::State& state) {
    static const DropFolder folder(static_cast<int>(state.range(0)));
    folder.Place().BecomeDriveC();
    std::vector<std::string> listed;
    for (const std::string& file : folder.Files())
        listed.push_back("C:\\" + fs::path(file).filename().string());
    bench::AgainstBaseline timing(state);
    for (auto _ : state) {
        timing.Baseline([&] { AppendToPlainEdit(listed); });
        forms::Application->CreateForm(Dgload1::Form1);
        forms::Application->BeginRun();
        Dgload1::Form1->CheckBox1->SetChecked(true);
        forms::Application->ProcessMessages();
        timing.Work([&] {
            if (!driver::DropFiles(*Dgload1::Form1, folder.Files()))
                state.SkipWithError("the drop was refused");
            forms::Application->ProcessMessages();
        });
        if (Dgload1::Form1->Memo1->Lines()->Count() < static_cast<int>(listed.size()))
            state.SkipWithError("names were lost");
        forms::TLibraryAccess::ResetApplication();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DropListerDrop)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// The launch bar's error list filled a line at a time, as a load of an Iconbar.sav of missing
// paths fills it, then shown; against the same lines set as one text and shown. Lines added
// one by one must cost about what the whole text costs.
void BM_ErrorListLines(benchmark::State& state) {
    std::vector<std::string> lines;
    std::string whole;
    for (int i = 0; i < state.range(0); ++i) {
        lines.push_back("Load error: Can't locate C:\\Users\\ann\\Programs\\tool" +
                        std::to_string(i) + ".exe");
        whole += lines.back() + "\r\n";
    }
    const auto fill = [&](const std::function<void(forms::TMemo&)>& put) {
        forms::Application->CreateForm(errordlgunit::ErrorDlg);
        forms::Application->BeginRun();
        forms::Application->ProcessMessages();
        put(*errordlgunit::ErrorDlg->ErrMemo);
        errordlgunit::ErrorDlg->Show();
        forms::Application->ProcessMessages();
    };
    bench::AgainstBaseline timing(state);
    for (auto _ : state) {
        timing.Baseline([&] { fill([&](forms::TMemo& memo) { memo.SetText(whole); }); });
        forms::TLibraryAccess::ResetApplication();
        timing.Work([&] {
            fill([&](forms::TMemo& memo) {
                for (const std::string& line : lines) memo.Lines()->Add(line);
            });
        });
        if (errordlgunit::ErrorDlg->ErrMemo->Text() != whole)
            state.SkipWithError("lines were lost");
        forms::TLibraryAccess::ResetApplication();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ErrorListLines)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
