#include "Tarvelunit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "errordlgunit.h"
#include "forms/application.h"
#include "forms/button.h"
#include "forms/dialogs.h"
#include "rtl/files.h"
#include "shell/dragdrop.h"
#include "shell/icons.h"
#include "shell/shellexecute.h"

namespace Tarvelunit {

TForm1* Form1 = nullptr;

namespace {

constexpr const char* kSaveFile = "Iconbar.sav";
// The file index that asks a drop for its number of names.
constexpr win::UINT kDropCountQuery = 0xFFFFFFFF;
// The name buffer holds 256 characters; the shell is told of 255, its NUL included.
constexpr win::UINT kNameBufferSize = 255;
// The shell may write a path back into the buffer it takes an icon's path in.
constexpr std::size_t kMaxPath = 260;
constexpr int kButtonWidth = 100;
constexpr int kGlyphSize = 32;
constexpr int kBarHeight = 100;
constexpr int kBarHeightWithScrollBar = 125;

forms::TBitBtn* ButtonAt(const rtl::TStringList& list, int index) {
    return static_cast<forms::TBitBtn*>(list.Objects(index));
}

}  // namespace

const forms::TFormClass* TForm1::FormClass() const {
    static const forms::TFormDescription<TForm1> description(
        "TForm1", ":/Tarvelunit.form",
        {{"MainMenu1", &TForm1::MainMenu1},
         {"FileMenu", &TForm1::FileMenu},
         {"SaveMenuItem", &TForm1::SaveMenuItem},
         {"ReloadMenuItem", &TForm1::ReloadMenuItem},
         {"ClearAllMenuItem", &TForm1::ClearAllMenuItem},
         {"N1", &TForm1::N1},
         {"ExitMenuItem", &TForm1::ExitMenuItem}},
        {{"FormCreate", &TForm1::FormCreate},
         {"FormShow", &TForm1::FormShow},
         {"SaveMenuItemClick", &TForm1::SaveMenuItemClick},
         {"ReloadMenuItemClick", &TForm1::ReloadMenuItemClick},
         {"ClearAllMenuItemClick", &TForm1::ClearAllMenuItemClick},
         {"ExitMenuItemClick", &TForm1::ExitMenuItemClick}});
    return &description;
}

void TForm1::FormCreate(forms::TObject*) {
    shell::DragAcceptFiles(Handle(), win::TRUE);
    forms::Application->OnMessage = [this](forms::TMsg& Msg, bool& Handled) {
        HandleAppMessage(Msg, Handled);
    };
    ButtonList = std::make_unique<rtl::TStringList>();
}

void TForm1::HandleAppMessage(forms::TMsg& Msg, bool& Handled) {
    if (Msg.message != forms::WM_DROPFILES) return;
    const auto drop = reinterpret_cast<shell::HDROP>(Msg.wParam);
    const win::UINT count = shell::DragQueryFileA(drop, kDropCountQuery, nullptr, kNameBufferSize);
    char name[256];
    try {
        for (win::UINT index = 0; index < count; ++index) {
            shell::DragQueryFileA(drop, index, name, kNameBufferSize);
            AddButton(name);
        }
    } catch (...) {
        // The drop is released and its batch ended also when a button cannot be made; the
        // error box reports why.
        shell::DragFinish(drop);
        errordlgunit::ErrorDlg->ErrMemo->Clear();
        throw;
    }
    shell::DragFinish(drop);
    Handled = true;
    ShowLoadErrors();
    AdjustBarSize();
}

void TForm1::AddButton(const forms::AnsiString& FileName) {
    // The shell gets the whole path: a prefix of it might name another file.
    std::vector<char> iconPath(std::max(FileName.size() + 1, kMaxPath), '\0');
    std::copy(FileName.begin(), FileName.end(), iconPath.begin());
    win::WORD iconIndex = 0;
    if (!rtl::FileExists(FileName)) {
        AddLoadError("Load error: Can't locate " + FileName);
        return;
    }
    // The shell's icons come from its theme, not from the program's own module.
    Icon().SetHandle(shell::ExtractAssociatedIconA(nullptr, iconPath.data(), &iconIndex));

    ButtonList->AddObject(FileName, new forms::TBitBtn(this));
    forms::TBitBtn* button = ButtonAt(*ButtonList, ButtonList->Count() - 1);
    button->Glyph().SetWidth(kGlyphSize);
    button->Glyph().SetHeight(kGlyphSize);
    if (!Icon().Empty()) button->Glyph().Canvas().Draw(0, 0, Icon());
    button->SetWidth(kButtonWidth);
    button->SetLayout(forms::blGlyphTop);
    button->Font().SetName("Arial");
    button->Font().SetSize(8);
    button->SetCaption(rtl::ExtractFileName(FileName));
    button->SetAlign(forms::alLeft);
    button->SetParent(this);
    button->OnClick = [this](forms::TObject* Sender) { ButtonClick(Sender); };
}

void TForm1::AddLoadError(const forms::AnsiString& Text) {
    errordlgunit::ErrorDlg->ErrMemo->Lines()->Add(Text);
}

void TForm1::ShowLoadErrors() {
    if (!errordlgunit::ErrorDlg->ErrMemo->Text().empty()) errordlgunit::ErrorDlg->ShowModal();
    errordlgunit::ErrorDlg->ErrMemo->Clear();
}

void TForm1::AdjustBarSize() {
    const int width = ButtonList->Count() * kButtonWidth;
    SetHeight(width > ClientWidth() ? kBarHeightWithScrollBar : kBarHeight);
    HorzScrollBar().SetRange(width);
}

void TForm1::ClearButtons() {
    // The buttons stay with the form, which releases them when it goes.
    for (int index = 0; index < ButtonList->Count(); ++index) {
        ButtonAt(*ButtonList, index)->SetParent(nullptr);
    }
    ButtonList->Clear();
}

void TForm1::ButtonClick(forms::TObject* Sender) {
    const forms::AnsiString Path = ButtonList->Strings(ButtonList->IndexOfObject(Sender));
    const forms::AnsiString Folder = rtl::ExtractFilePath(Path);
    const auto result =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(LaunchProgram(Path, Folder)));
    if (result > 32) return;
    forms::AnsiString text;
    switch (result) {
        case shell::SE_ERR_FNF:
            text = Path + " not found!";
            break;
        case shell::SE_ERR_PNF:
            text = "Path to " + Path + "not found!";
            break;
        case shell::SE_ERR_NOASSOC:
            text = "There is no application associated with " + Path + "!";
            break;
        default:
            text = "Couldn't run " + Path;
            break;
    }
    forms::ShowMessage("ERROR!: " + text);
}

void TForm1::LoadButtons() {
    // The file is read whole before the bar is touched: one that cannot be read keeps the bar.
    rtl::TStringList saved;
    saved.LoadFromFile(kSaveFile);
    ClearButtons();
    for (int index = 0; index < saved.Count(); ++index) AddButton(saved[index]);
    ShowLoadErrors();
    AdjustBarSize();
}

void TForm1::FormShow(forms::TObject*) {
    if (rtl::FileExists(kSaveFile)) {
        LoadButtons();
    } else {
        forms::ShowMessage("Config file Iconbar.sav not found! Loading an empty Tarvel bar");
    }
}

void TForm1::SaveMenuItemClick(forms::TObject*) {
    ButtonList->SaveToFile(kSaveFile);
}

void TForm1::ReloadMenuItemClick(forms::TObject*) {
    if (rtl::FileExists(kSaveFile)) {
        LoadButtons();
    } else {
        forms::ShowMessage("Can't load buttons. Config file Iconbar.sav not found!");
    }
}

void TForm1::ClearAllMenuItemClick(forms::TObject*) {
    ClearButtons();
    AdjustBarSize();
}

void TForm1::ExitMenuItemClick(forms::TObject*) {
    Close();
}

win::HINSTANCE LaunchProgram(const forms::AnsiString& FileName,
                             const forms::AnsiString& Directory) {
    // Whole paths: a name cut short might reach another file.
    return shell::ShellExecuteA(Form1->Handle(), nullptr, FileName.c_str(), nullptr,
                                Directory.c_str(), shell::SW_SHOW);
}

}  // namespace Tarvelunit
