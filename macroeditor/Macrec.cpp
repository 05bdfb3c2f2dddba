/*
 * Runs the macro dialog. The user types one key letter, which is checked and shown upper-cased.
 * The memo then unlocks with that key's existing text from the main form and shows a character
 * count on each key release. Activation resets the key edit and the memo but leaves both message
 * labels as they were. Ok ends with mrOk when the memo holds text, with mrCancel when no letter
 * was accepted, and otherwise only after the user confirms an empty macro.
 */
#include "Macrec.h"

#include "Maced.h"
#include "forms/dialogs.h"
#include "rtl/strutils.h"

namespace Macrec {

TMacroForm* MacroForm = nullptr;

namespace {

constexpr char kKeyLabel[] = "Macro Key CTRL-ALT-";
// The memo takes 255 characters; the count warns from 246 on.
constexpr int kMacroTextLimit = 255;
// A count above 245 warns. 246 to 254 give the near-limit warning, and exactly 255 gives the
// cannot-add warning.
constexpr int kNearLimit = 245;

// Upper-cases first, so both 'a' and 'A' pass. A digit, a space or '[' fails.
bool IsLetter(char c) {
    const char upper = rtl::UpCase(c);
    return upper >= 'A' && upper <= 'Z';
}

}  // namespace

const forms::TFormClass* TMacroForm::FormClass() const {
    // Built once, on the first call. It binds the resource's control names to the member pointers
    // and its event names to the handlers, so each string must match the resource.
    static const forms::TFormDescription<TMacroForm> description(
        "TMacroForm", ":/Macrec.form",
        {{"Panel1", &TMacroForm::Panel1},
         {"OKBtn", &TMacroForm::OKBtn},
         {"CancelBtn", &TMacroForm::CancelBtn},
         {"MacroMemo", &TMacroForm::MacroMemo},
         {"MsgLabel", &TMacroForm::MsgLabel},
         {"Panel2", &TMacroForm::Panel2},
         {"MacKeyLabel", &TMacroForm::MacKeyLabel},
         {"KeyCharEdit", &TMacroForm::KeyCharEdit},
         {"MacKeyMsg", &TMacroForm::MacKeyMsg}},
        {{"FormActivate", &TMacroForm::FormActivate},
         {"KeyCharEditChange", &TMacroForm::KeyCharEditChange},
         {"MacroMemoKeyUp", &TMacroForm::MacroMemoKeyUp},
         {"OKBtnClick", &TMacroForm::OKBtnClick},
         {"CancelBtnClick", &TMacroForm::CancelBtnClick}});
    return &description;
}

// Runs on each activation. MsgLabel and MacKeyMsg are left untouched, so a reopened dialog still
// shows the last count and any refusal message.
void TMacroForm::FormActivate(forms::TObject*) {
    MacroMemo->Clear();
    MacroMemo->SetReadOnly(true);
    MacKeyLabel->SetCaption(kKeyLabel);
    KeyCharEdit->Clear();
    KeyCharEdit->SetVisible(true);
    SetActiveControl(KeyCharEdit);
}

void TMacroForm::KeyCharEditChange(forms::TObject*) {
    const AnsiString text = KeyCharEdit->Text();
    // An emptied edit, as after a backspace, changes nothing and keeps the message.
    if (text.empty()) return;
    const char C = text[0];
    if (!IsLetter(C)) {
        MacKeyMsg->SetCaption("Key must be a letter.");
        return;
    }
    // Hiding the edit keeps the key fixed. Its text stays, and OKBtnClick reads it later.
    KeyCharEdit->SetVisible(false);
    MacKeyLabel->SetCaption(kKeyLabel + AnsiString(1, rtl::UpCase(C)));
    MacroMemo->SetReadOnly(false);
    // The letter goes to the main form as typed, not upper-cased.
    MacroMemo->SetText(Maced::MainForm->GetMacroText(C));
    SetActiveControl(MacroMemo);
}

void TMacroForm::MacroMemoKeyUp(forms::TObject*, forms::WORD&, forms::TShiftState) {
    const auto n = static_cast<int>(MacroMemo->Text().size());
    AnsiString caption = rtl::IntToStr(n) + " chars. ";
    // The exact limit is tested first. For example, 255 gives "Cannot add more text", while 250
    // falls to the near-limit warning.
    if (n == kMacroTextLimit)
        caption += "WARNING! Cannot add more text!";
    else if (n > kNearLimit)
        caption += "WARNING! Near to maximum size!";
    MsgLabel->SetCaption(caption);
}

void TMacroForm::OKBtnClick(forms::TObject*) {
    if (!MacroMemo->Text().empty()) {
        SetModalResult(forms::mrOk);
        return;
    }
    // An empty memo with no accepted key ends as Cancel without any question.
    const AnsiString key = KeyCharEdit->Text();
    if (key.empty() || !IsLetter(key[0])) {
        SetModalResult(forms::mrCancel);
        return;
    }
    // If the user refuses the question, no modal result is set and the dialog stays open.
    if (forms::MessageDlg("Assign no text to this macro key?", forms::mtConfirmation,
                          {forms::mbOK, forms::mbCancel}, 0) == forms::mrOk)
        SetModalResult(forms::mrOk);
}

void TMacroForm::CancelBtnClick(forms::TObject*) {
    SetModalResult(forms::mrCancel);
}

}  // namespace Macrec
