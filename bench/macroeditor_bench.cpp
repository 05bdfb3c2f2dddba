// The keystrokes a macro editor user waits for, each against a plain QPlainTextEdit shown at the
// same size with the same text, in the same run:
// - the first key after a text is loaded: a character typed into the memo and the key release's
//   refresh of the caret status (line and column among the displayed lines);
// - the first key after the window is made 100 pixels wider, with that resize;
// - a text whose one paragraph is a long line, letters without a blank or words, loaded, shown
//   and typed into: against our own memo with the same bytes in lines of 80, so that the ratio
//   says what the long line costs beyond its bytes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <fstream>
#include <string>

#include "Maced.h"
#include "Macrec.h"
#include "against_baseline.h"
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

// One line of size bytes: letters without a blank, or words.
std::string LongLine(std::size_t size, bool words) {
    std::string text;
    text.reserve(size);
    while (text.size() < size) text += words ? "long line " : "abcdefghij";
    text.resize(size);
    return text;
}

// The same bytes with a break after every 80.
std::string InLinesOf80(const std::string& line) {
    std::string text;
    for (std::size_t at = 0; at < line.size(); at += 80) text += line.substr(at, 80) + "\r\n";
    return text;
}

// The editor's window shown with the text loaded from a file, the memo focused.
class ShownEditor {
  public:
    ShownEditor(const bench::TempFolder& folder, const std::string& text) {
        std::ofstream(folder.Path() / "text.txt", std::ios::binary) << text;
        forms::Application->CreateForm(Maced::MainForm);
        forms::Application->CreateForm(Macrec::MacroForm);
        driver::StartApplication();
        driver::Focus(*Maced::MainForm->EditorMemo);
        Maced::MainForm->LoadFile("C:\\text.txt");
        driver::ProcessEvents();
    }
    ~ShownEditor() { forms::TLibraryAccess::ResetApplication(); }
    ShownEditor(const ShownEditor&) = delete;
    ShownEditor& operator=(const ShownEditor&) = delete;

    static void Key() {
        driver::Type("x");
        driver::ProcessEvents();
    }
    static bool ShowsStatus() {
        return driver::ShownText(*Maced::MainForm->StatusPanel).find(" Line: ") == 0;
    }
    static void Widen() {
        Maced::TMainForm& form = *Maced::MainForm;
        driver::ResizeWindow(form, form.ClientWidth() + 100, form.ClientHeight());
    }
};

// The baseline: a plain edit of the editor's memo size, shown, with the same text.
class PlainEdit {
  public:
    explicit PlainEdit(const std::string& text) {
        edit_.resize(427, 256);
        edit_.show();
        edit_.setPlainText(QString::fromStdString(text));
        edit_.activateWindow();
        edit_.setFocus();
        QApplication::processEvents();
    }
    void Key() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&edit_, &press);
        QApplication::sendEvent(&edit_, &release);
        QApplication::processEvents();
    }
    // The text is ASCII: a byte is a position.
    void PutCaret(int position) {
        QTextCursor cursor = edit_.textCursor();
        cursor.setPosition(position);
        edit_.setTextCursor(cursor);
        QApplication::processEvents();
    }
    void Widen() {
        edit_.resize(edit_.width() + 100, edit_.height());
        QApplication::processEvents();
    }

  private:
    QPlainTextEdit edit_;
};

// Arguments: the text's size in megabytes, and where the caret stands: where the load leaves
// it (0, the start) or put in the middle by code before the key (1).
void BM_FirstKeyAfterLoad(benchmark::State& state) {
    const std::string text = WrappedParagraphs(static_cast<std::size_t>(state.range(0)) << 20);
    const bool middle = state.range(1) != 0;
    const bench::TempFolder folder;
    folder.BecomeDriveC();
    bench::AgainstBaseline timing(state);
    for (auto _ : state) {
        {
            PlainEdit plain(text);
            if (middle) plain.PutCaret(static_cast<int>(text.size() / 2));
            timing.Baseline([&] { plain.Key(); });
        }
        const ShownEditor editor(folder, text);
        if (middle) Maced::MainForm->EditorMemo->SetSelStart(static_cast<int>(text.size() / 2));
        timing.Work([&] { ShownEditor::Key(); });
        if (!ShownEditor::ShowsStatus()) state.SkipWithError("the status shows no caret position");
    }
}
BENCHMARK(BM_FirstKeyAfterLoad)
    ->ArgNames({"MB", "middle"})
    ->Args({20, 0})
    ->Args({30, 0})
    ->Args({20, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_FirstKeyAfterResize(benchmark::State& state) {
    const std::string text = WrappedParagraphs(static_cast<std::size_t>(state.range(0)) << 20);
    const bench::TempFolder folder;
    folder.BecomeDriveC();
    bench::AgainstBaseline timing(state);
    for (auto _ : state) {
        {
            PlainEdit plain(text);
            plain.Key();
            timing.Baseline([&] {
                plain.Widen();
                plain.Key();
            });
        }
        const ShownEditor editor(folder, text);
        ShownEditor::Key();
        timing.Work([&] {
            ShownEditor::Widen();
            ShownEditor::Key();
        });
        if (!ShownEditor::ShowsStatus()) state.SkipWithError("the status shows no caret position");
    }
}
BENCHMARK(BM_FirstKeyAfterResize)
    ->ArgName("MB")
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// Arguments: the line's size in megabytes, and whether it is words (1) or letters (0). Timed:
// the load, the window showing it, a first key and a second one.
void BM_LongLine(benchmark::State& state) {
    const std::string line =
        LongLine(static_cast<std::size_t>(state.range(0)) << 20, state.range(1) != 0);
    const std::string lines = InLinesOf80(line);
    const bench::TempFolder folder;
    folder.BecomeDriveC();
    bench::AgainstBaseline timing(state);
    for (auto _ : state) {
        timing.Baseline([&] {
            const ShownEditor editor(folder, lines);
            ShownEditor::Key();
            ShownEditor::Key();
        });
        timing.Work([&] {
            const ShownEditor editor(folder, line);
            ShownEditor::Key();
            ShownEditor::Key();
        });
    }
}
BENCHMARK(BM_LongLine)
    ->ArgNames({"MB", "words"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

// Twenty keys in the middle of a long line once it is shown, against twenty in the middle of
// the same bytes in lines of 80: what a key costs there.
void BM_KeysInALongLine(benchmark::State& state) {
    const std::string line =
        LongLine(static_cast<std::size_t>(state.range(0)) << 20, state.range(1) != 0);
    const bench::TempFolder folder;
    folder.BecomeDriveC();
    constexpr int kKeys = 20;
    const auto keys = [&](bench::AgainstBaseline& timing, const std::string& text, bool baseline) {
        const ShownEditor editor(folder, text);
        Maced::MainForm->EditorMemo->SetSelStart(static_cast<int>(text.size() / 2));
        ShownEditor::Key();
        const auto typing = [] {
            for (int i = 0; i < kKeys; ++i) ShownEditor::Key();
        };
        if (baseline)
            timing.Baseline(typing);
        else
            timing.Work(typing);
    };
    bench::AgainstBaseline timing(state);
    for (auto _ : state) {
        keys(timing, InLinesOf80(line), true);
        keys(timing, line, false);
    }
}
BENCHMARK(BM_KeysInALongLine)
    ->ArgNames({"MB", "words"})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
