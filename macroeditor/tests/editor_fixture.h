#pragma once
// The macro editor as a user meets it: both forms made as the main block makes them, the main
// window shown, drive C: on a temporary folder that is also the current directory.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Maced.h"
#include "Macrec.h"
#include "forms/application.h"
#include "testing/driver.h"
#include "win/tests/sandbox.h"

namespace macroeditor_tests {

using forms::AnsiString;

class Editor : public win::testing::DriveSandbox {
  protected:
    void SetUp() override {
        DriveSandbox::SetUp();
        MakeFolder("c");
        UseDrives("C=c");
        ChangeTo("c");
        forms::Application->CreateForm(Maced::MainForm);
        forms::Application->CreateForm(Macrec::MacroForm);
        driver::StartApplication();
    }

    static Maced::TMainForm& Main() { return *Maced::MainForm; }
    static Macrec::TMacroForm& Dialog() { return *Macrec::MacroForm; }
    static forms::TMemo& Memo() { return *Maced::MainForm->EditorMemo; }
    static AnsiString Text() { return Memo().Text(); }
    static AnsiString Caption() { return driver::WindowCaption(*Maced::MainForm); }
    static AnsiString Status() { return driver::ShownText(*Maced::MainForm->StatusPanel); }
    static AnsiString StatusAt(int line, int col) {
        return " Line: " + std::to_string(line) + ", Col: " + std::to_string(col);
    }
    static void Choose(forms::TMenuItem* item) { driver::ChooseMainMenuItem(*item); }
    static void TypeInMemo(std::string_view text) {
        driver::Focus(Memo());
        driver::Type(text);
    }
    // The text of the last message box, "" when none came up.
    static AnsiString LastBox() {
        return driver::Boxes().empty() ? AnsiString() : driver::Boxes().back().info.Text;
    }
    // Loads a file through File > Load, the name given as the user types it.
    static void Load(const AnsiString& name) {
        driver::AnswerNextFileDialog(name);
        Choose(Main().FileLoad);
    }
    // Saves through File > Save As under the name given, answering the overwrite question,
    // when one is expected, with answer.
    static void SaveAs(const AnsiString& name, std::optional<forms::TModalResult> answer = {}) {
        driver::AnswerNextFileDialog(name);
        if (answer) driver::AnswerNextBox(*answer);
        Choose(Main().FileSaveAs);
    }
    // Records a macro as the user does: Ctrl+R in the edit area, the key typed in the dialog,
    // then the text, then Ok.
    static void Record(std::string_view key, std::string_view text) {
        driver::WhenModal([key, text] {
            driver::ProcessEvents();  // the dialog takes the focus

            driver::Type(key);
            driver::Type(text);
            driver::Click(*Macrec::MacroForm->OKBtn);
        });
        driver::Focus(Memo());
        driver::PressKey('R', forms::ssCtrl);
    }
    static void Play(char letter) { driver::PressKey(letter, forms::ssCtrl | forms::ssAlt); }
    static std::vector<AnsiString> Macros() {
        std::vector<AnsiString> entries;
        for (int i = 0; i < Maced::MacroList->Count(); ++i)
            entries.push_back(Maced::MacroList->Strings(i));
        return entries;
    }
};

}  // namespace macroeditor_tests
