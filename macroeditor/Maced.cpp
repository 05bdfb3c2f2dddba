#include "Maced.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "Macrec.h"
#include "forms/application.h"
#include "rtl/exceptions.h"
#include "rtl/files.h"
#include "rtl/recordfile.h"
#include "rtl/strutils.h"
#include "shell/dragdrop.h"

namespace Maced {

TMainForm* MainForm = nullptr;
AnsiString CurrentFileName;
rtl::TStringList* MacroList = nullptr;

namespace {

// The drop's name buffer holds 256 characters; the shell is told of 255, its NUL included.
constexpr win::UINT kNameBufferSize = 255;

// Macros.mac: records of 256 bytes, a length byte and then up to 255 characters of an entry.
constexpr char kMacroFileName[] = "Macros.mac";
constexpr int kMacroRecordSize = 256;
constexpr std::size_t kMacroRecordText = kMacroRecordSize - 1;

// How much of an entry a record takes: at most kMacroRecordText bytes, cut back to the start of
// a UTF-8 character that the limit would split, so that a loaded entry ends on a whole
// character. Bytes that are no part of a valid sequence count one each.
std::size_t RecordLength(std::string_view entry) {
    if (entry.size() <= kMacroRecordText) return entry.size();
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(entry[i]); };
    const auto continues = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
    // Only a sequence that goes on past the limit is cut; its lead byte lies within the 3
    // bytes before the limit.
    if (!continues(kMacroRecordText)) return kMacroRecordText;
    std::size_t lead = kMacroRecordText - 1;
    while (lead > kMacroRecordText - 3 && continues(lead)) --lead;
    const unsigned char first = byte(lead);
    const std::size_t length = first >= 0xF0 && first <= 0xF4   ? 4
                               : first >= 0xE0 && first <= 0xEF ? 3
                               : first >= 0xC2 && first <= 0xDF ? 2
                                                                : 0;
    if (length == 0 || lead + length <= kMacroRecordText || lead + length > entry.size())
        return kMacroRecordText;
    // The second byte's range narrows for some leads (no overlong forms, no surrogates, nothing
    // past U+10FFFF); every other byte of the sequence is a continuation byte.
    const unsigned char second = byte(lead + 1);
    const unsigned char low = first == 0xE0 ? 0xA0 : first == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = first == 0xED ? 0x9F : first == 0xF4 ? 0x8F : 0xBF;
    if (second < low || second > high) return kMacroRecordText;
    for (std::size_t i = lead + 2; i < lead + length; ++i)
        if (!continues(i)) return kMacroRecordText;
    return lead;
}

// The virtual-key code of the R key, which opens the macro recorder with Ctrl.
constexpr char kRecordKey = 'R';

}  // namespace

const forms::TFormClass* TMainForm::FormClass() const {
    static const forms::TFormDescription<TMainForm> description(
        "TMainForm", ":/Maced.form",
        {{"MainMenu1", &TMainForm::MainMenu1},
         {"EditorMemo", &TMainForm::EditorMemo},
         {"OpenDialog1", &TMainForm::OpenDialog1},
         {"SaveDialog1", &TMainForm::SaveDialog1},
         {"FileMnu", &TMainForm::FileMnu},
         {"FileNew", &TMainForm::FileNew},
         {"FileSave", &TMainForm::FileSave},
         {"FileLoad", &TMainForm::FileLoad},
         {"N1", &TMainForm::N1},
         {"FileExit", &TMainForm::FileExit},
         {"FileSaveAs", &TMainForm::FileSaveAs},
         {"StatusPanel", &TMainForm::StatusPanel},
         {"Macros1", &TMainForm::Macros1},
         {"SaveMac", &TMainForm::SaveMac},
         {"LoadMac", &TMainForm::LoadMac},
         {"ClearMac", &TMainForm::ClearMac},
         {"RecordMac", &TMainForm::RecordMac},
         {"DisplayMac", &TMainForm::DisplayMac}},
        {{"FormCreate", &TMainForm::FormCreate},
         {"FormDestroy", &TMainForm::FormDestroy},
         {"FormActivate", &TMainForm::FormActivate},
         {"FileNewClick", &TMainForm::FileNewClick},
         {"FileSaveClick", &TMainForm::FileSaveClick},
         {"FileSaveAsClick", &TMainForm::FileSaveAsClick},
         {"FileLoadClick", &TMainForm::FileLoadClick},
         {"FileExitClick", &TMainForm::FileExitClick},
         {"EditorMemoKeyDown", &TMainForm::EditorMemoKeyDown},
         {"EditorMemoKeyPress", &TMainForm::EditorMemoKeyPress},
         {"EditorMemoKeyUp", &TMainForm::EditorMemoKeyUp},
         {"SaveMacClick", &TMainForm::SaveMacClick},
         {"LoadMacClick", &TMainForm::LoadMacClick},
         {"ClearMacClick", &TMainForm::ClearMacClick},
         {"RecordMacClick", &TMainForm::RecordMacClick},
         {"DisplayMacClick", &TMainForm::DisplayMacClick}});
    return &description;
}

// --- start-up and the File menu ----------------------------------------------------------------

void TMainForm::FormCreate(forms::TObject*) {
    CurrentFileName.clear();
    MacroList = new rtl::TStringList;
    shell::DragAcceptFiles(MainForm->Handle(), win::TRUE);
    forms::Application->OnMessage = [this](forms::TMsg& Msg, bool& Handled) {
        HandleAppMessage(Msg, Handled);
    };
}

void TMainForm::FormDestroy(forms::TObject*) {
    delete MacroList;
    MacroList = nullptr;
}

void TMainForm::LoadFile(const AnsiString& Name) {
    if (!rtl::FileExists(Name)) {
        forms::MessageDlg("Sorry. Can't load this file. " + Name + " does not exist!",
                          forms::mtInformation, {forms::mbOK}, 0);
        return;
    }
    // A load that fails raises before the text changes, and the rest follows only a load.
    EditorMemo->Lines()->LoadFromFile(Name);
    SetCaption("Text Editor - " + rtl::ExtractFileName(Name));
    CurrentFileName = Name;
}

bool TMainForm::ConfirmOverwrite(const AnsiString& Name) {
    return forms::MessageDlg(Name + " already exists. Save anyway?", forms::mtConfirmation,
                             {forms::mbYes, forms::mbNo, forms::mbCancel}, 0) == forms::mrYes;
}

void TMainForm::FileNewClick(forms::TObject*) {
    EditorMemo->Clear();
    CurrentFileName.clear();
    OpenDialog1->SetFileName("*.*");
    SetCaption("Text Editor - [Untitled]");
}

void TMainForm::FileSaveClick(forms::TObject* Sender) {
    if (!CurrentFileName.empty())
        EditorMemo->Lines()->SaveToFile(CurrentFileName);
    else
        FileSaveAsClick(Sender);
}

void TMainForm::FileSaveAsClick(forms::TObject*) {
    if (!SaveDialog1->Execute()) return;
    const AnsiString F = SaveDialog1->FileName();
    if (rtl::FileExists(F) && !ConfirmOverwrite(F)) return;
    EditorMemo->Lines()->SaveToFile(F);
    SetCaption("Text Editor - " + rtl::ExtractFileName(F));
    CurrentFileName = F;
}

void TMainForm::FileLoadClick(forms::TObject*) {
    if (OpenDialog1->Execute()) LoadFile(OpenDialog1->FileName());
}

void TMainForm::FileExitClick(forms::TObject*) {
    Close();
}

// --- files dropped from the desktop ------------------------------------------------------------

bool TMainForm::HasTextExtension(const AnsiString& Name) {
    const AnsiString extension = rtl::UpperCase(rtl::ExtractFileExt(Name));
    return extension == ".TXT" || extension == ".PAS";
}

void TMainForm::HandleAppMessage(forms::TMsg& Msg, bool& Handled) {
    if (Msg.message != forms::WM_DROPFILES) return;
    const auto drop = reinterpret_cast<shell::HDROP>(Msg.wParam);
    char name[kNameBufferSize + 1] = {};
    shell::DragQueryFileA(drop, 0, name, kNameBufferSize);
    shell::DragFinish(drop);
    Handled = true;
    const AnsiString Name = name;
    if (HasTextExtension(Name))
        LoadFile(Name);
    else
        forms::MessageDlg(
            "Sorry. Cannot load files with the extension " + rtl::ExtractFileExt(Name) + "!",
            forms::mtInformation, {forms::mbOK}, 0);
}

// --- caret status and key filter ---------------------------------------------------------------

void TMainForm::GetLineCol(int& Line, int& Col) {
    const win::HWND memo = EditorMemo->Handle();
    win::DWORD start = 0;
    win::DWORD end = 0;
    forms::SendMessageA(memo, forms::EM_GETSEL, reinterpret_cast<forms::WPARAM>(&start),
                        reinterpret_cast<forms::LPARAM>(&end));
    const auto P = static_cast<int>(start);
    Line = static_cast<int>(forms::SendMessageA(memo, forms::EM_LINEFROMCHAR, P, 0));
    Col = P - static_cast<int>(forms::SendMessageA(memo, forms::EM_LINEINDEX, Line, 0));
}

void TMainForm::ShowLineCol() {
    int Line = 0;
    int Col = 0;
    GetLineCol(Line, Col);
    StatusPanel->SetCaption(" Line: " + rtl::IntToStr(Line) + ", Col: " + rtl::IntToStr(Col));
}

void TMainForm::FormActivate(forms::TObject*) {
    ShowLineCol();
}

void TMainForm::EditorMemoKeyUp(forms::TObject*, forms::WORD&, forms::TShiftState) {
    ShowLineCol();
}

void TMainForm::EditorMemoKeyPress(forms::TObject*, char& Key) {
    const auto code = static_cast<unsigned char>(Key);
    const bool passes =
        code == 8 || code == 10 || code == 13 || code == 16 || (code >= 32 && code <= 126);
    if (!passes) Key = 0;
}

// --- macro store and playback ------------------------------------------------------------------

void TMainForm::EditorMemoKeyDown(forms::TObject*, forms::WORD& Key, forms::TShiftState Shift) {
    if (!Shift.Contains(forms::ssCtrl)) return;
    const auto letter = static_cast<char>(Key & 0xFF);
    if (!Shift.Contains(forms::ssAlt)) {
        if (letter == kRecordKey) RecordMacro();
        return;
    }
    if (letter < 'A' || letter > 'Z') return;

    const AnsiString T = GetMacroText(letter);
    if (T.empty()) return;
    // Inserted at the selection's start, which drops the selection. The memo takes the text as
    // it holds text (up to a NUL, a lone CR or LF as a line break), and the caret ends after
    // what it took.
    EditorMemo->SetSelStart(EditorMemo->SelStart());
    EditorMemo->SetSelText(T);
}

void TMainForm::RecordMacro() {
    if (Macrec::MacroForm->ShowModal() != forms::mrOk) return;
    const AnsiString key = Macrec::MacroForm->KeyCharEdit->Text();
    if (key.empty()) return;
    const char K = rtl::UpCase(key[0]);
    const AnsiString T = Macrec::MacroForm->MacroMemo->Text();
    const int index = FindMacro(K);
    if (index >= 0) MacroList->Delete(index);
    MacroList->Add(K + T);
}

void TMainForm::ClearMacros() {
    MacroList->Clear();
}

int TMainForm::FindMacro(char Key) {
    const char U = rtl::UpCase(Key);
    for (int i = 0; i < MacroList->Count(); ++i) {
        const AnsiString entry = MacroList->Strings(i);
        if (!entry.empty() && entry[0] == U) return i;
    }
    return -1;
}

AnsiString TMainForm::GetMacroText(char Key) {
    const int index = FindMacro(Key);
    return index >= 0 ? MacroList->Strings(index).substr(1) : AnsiString();
}

void TMainForm::ClearMacClick(forms::TObject*) {
    ClearMacros();
}

void TMainForm::RecordMacClick(forms::TObject*) {
    RecordMacro();
}

void TMainForm::DisplayMacClick(forms::TObject*) {
    for (int i = 0; i < MacroList->Count(); ++i) EditorMemo->Lines()->Add(MacroList->Strings(i));
}

// --- the macro file ----------------------------------------------------------------------------

void TMainForm::SaveMacClick(forms::TObject*) {
    if (MacroList->Count() == 0) {
        forms::ShowMessage("There are no macros to save!");
        return;
    }
    if (rtl::FileExists(kMacroFileName) && !ConfirmOverwrite(kMacroFileName)) return;
    rtl::TRecordFile file(kMacroRecordSize);
    file.AssignFile(kMacroFileName);
    try {
        file.Rewrite();
    } catch (const rtl::EInOutError& e) {
        // A file held open without sharing writes is refused like a read-only one.
        if (e.ErrorCode() != static_cast<int>(win::ERROR_SHARING_VIOLATION)) throw;
        throw rtl::EInOutError(static_cast<int>(win::ERROR_ACCESS_DENIED));
    }
    for (int i = 0; i < MacroList->Count(); ++i) {
        const AnsiString entry = MacroList->Strings(i);
        std::array<char, kMacroRecordSize> record{};
        const std::size_t length = RecordLength(entry);
        record[0] = static_cast<char>(length);
        std::copy_n(entry.begin(), length, record.begin() + 1);
        file.Write(record.data());
    }
    file.CloseFile();
}

void TMainForm::LoadMacClick(forms::TObject*) {
    if (!rtl::FileExists(kMacroFileName)) {
        forms::MessageDlg("Sorry. Macro file \"Macros.mac\" does not exist!", forms::mtInformation,
                          {forms::mbOK}, 0);
        return;
    }
    // Opened for reading only, before the macros in memory go: a file that cannot be read
    // takes nothing away.
    rtl::TRecordFile file(kMacroRecordSize);
    file.AssignFile(kMacroFileName);
    file.Reset(rtl::fmOpenRead);
    MacroList->Clear();
    while (!file.Eof()) {
        std::array<char, kMacroRecordSize> record{};
        file.Read(record.data());
        const auto length = static_cast<unsigned char>(record[0]);
        MacroList->Add(AnsiString(record.data() + 1, length));
    }
    file.CloseFile();
}

}  // namespace Maced
