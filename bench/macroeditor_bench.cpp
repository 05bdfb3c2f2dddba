// One keystroke in the macro editor as the user meets it: a character typed into the memo and
// the key release's refresh of the caret status (line and column of the caret among the
// displayed lines), with the caret at the end and in the middle of a text of wrapped
// paragraphs. The baseline, in the same run, is the same keystroke in a text of 20 KB; the
// measure is the same in a text of 20 MB. A keystroke whose cost grows with the text shows as
// a ratio far above 1.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "Maced.h"
#include "Macrec.h"
#include "forms/application.h"
#include "forms/library_access.h"
#include "temp_folder.h"
#include "testing/driver.h"

namespace {

// Paragraphs of words, each wrapping over several displayed lines, up to size bytes.
std::string WrappedParagraphs(std::size_t size) {
    const char* words[] = {"macro", "editor", "keystroke", "wraps",  "the",   "paragraph",
                           "of",    "line",   "column",    "status", "caret", "text"};
    std::string text;
    text.reserve(size + 64);
    std::size_t word = 0;
    while (text.size() < size) {
        for (int i = 0; i < 90 && text.size() < size; ++i, ++word) {
            text += words[word % std::size(words)];
            text += ' ';
        }
        text += "\r\n";
    }
    return text;
}

// Arguments: the text's size in kilobytes, and where the caret stands (0 the end, 1 the middle).
void BM_KeystrokeWithStatus(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0)) * 1000;
    const bool middle = state.range(1) != 0;
    const bench::TempFolder folder;
    std::ofstream(folder.Path() / "text.txt", std::ios::binary) << WrappedParagraphs(size);
    folder.BecomeDriveC();
    forms::Application->CreateForm(Maced::MainForm);
    forms::Application->CreateForm(Macrec::MacroForm);
    driver::StartApplication();
    Maced::MainForm->LoadFile("C:\\text.txt");
    forms::TMemo& memo = *Maced::MainForm->EditorMemo;
    driver::Focus(memo);
    const int length = static_cast<int>(memo.Text().size());
    memo.SetSelStart(middle ? length / 2 : length);
    driver::Type("x");  // the first refresh lays the text out
    for (auto _ : state) {
        driver::Type("x");
        // The text goes back to what it was, so that every keystroke meets the same text.
        state.PauseTiming();
        driver::PressKey(forms::VK_BACK);
        state.ResumeTiming();
    }
    if (driver::ShownText(*Maced::MainForm->StatusPanel).find(" Line: ") != 0)
        state.SkipWithError("the status shows no caret position");
    forms::TLibraryAccess::ResetApplication();
}
BENCHMARK(BM_KeystrokeWithStatus)
    ->ArgNames({"KB", "middle"})
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({20'000, 0})
    ->Args({20'000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
