/*
 * Builds the description of a message box from a message, a type and a set of buttons, and shows
 * it through an installed hook or the toolkit's own box. MessageBoxInfo orders the buttons and
 * picks the caption and the Enter and Escape results. Run offers that info to the hook first and,
 * when the hook gives no answer, runs the toolkit's box with a TModalLoop held. ButtonCaption,
 * ButtonResult and AccessLetter also serve MessageBoxKeyResult, which maps a pressed key to a
 * button's result.
 */
#include "forms/dialogs.h"

#include "forms/application.h"
#include "forms/library_access.h"
#include "forms/toolkit.h"

namespace forms {

namespace {

// A function-local static, so the hook exists before any box is shown; it stays empty until
// SetMessageBoxHook sets it, and it can be replaced at any time.
TMessageBoxHook& Hook() {
    static TMessageBoxHook hook;
    return hook;
}

// The left-to-right order MessageBoxInfo lays buttons out in, whatever order the caller listed
// them in.
constexpr TMsgDlgBtn kButtonOrder[] = {mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                       mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};

AnsiString TypeCaption(TMsgDlgType type) {
    switch (type) {
        case mtWarning:
            return "Warning";
        case mtError:
            return "Error";
        case mtInformation:
            return "Information";
        case mtConfirmation:
            return "Confirm";
        case mtCustom:
            break;
    }
    // mtCustom, and any value outside the enum, takes the application's title.
    return Application->Title();
}

TModalResult Run(const TMessageBoxInfo& info) {
    if (Hook()) {
        // A hook that returns no value lets the real box run; a result it returns stands in for
        // the user's press.
        if (auto answer = Hook()(info)) return *answer;
    }
    // Held for the whole of RunMessageBox and released when Run returns.
    const TLibraryAccess::TModalLoop loop;
    return Toolkit().RunMessageBox(info);
}

}  // namespace

AnsiString ButtonCaption(TMsgDlgBtn button) {
    switch (button) {
        case mbYes:
            return "&Yes";
        case mbNo:
            return "&No";
        case mbOK:
            return "OK";
        case mbCancel:
            return "Cancel";
        case mbAbort:
            return "&Abort";
        case mbRetry:
            return "&Retry";
        case mbIgnore:
            return "&Ignore";
        case mbAll:
            return "&All";
        case mbNoToAll:
            return "N&o to All";
        case mbYesToAll:
            return "Yes to &All";
        case mbHelp:
            return "&Help";
    }
    return {};
}

TModalResult ButtonResult(TMsgDlgBtn button) {
    switch (button) {
        case mbYes:
            return mrYes;
        case mbNo:
            return mrNo;
        case mbOK:
            return mrOk;
        case mbCancel:
            return mrCancel;
        case mbAbort:
            return mrAbort;
        case mbRetry:
            return mrRetry;
        case mbIgnore:
            return mrIgnore;
        case mbAll:
            return mrAll;
        case mbNoToAll:
            return mrNoToAll;
        case mbYesToAll:
            return mrYesToAll;
        case mbHelp:
            return mrNone;
    }
    return mrNone;
}

namespace {

// The letter after a caption's "&" ("&&" is a plain "&"), in upper case; 0 when it has none.
char AccessLetter(const AnsiString& caption) {
    // The bound i + 1 < size keeps the read of caption[i + 1] in range, so a trailing '&' has no
    // letter.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        const char c = caption[i + 1];
        if (c != '&') return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        // Steps over the second '&' of a "&&" pair so that it is not read as a new marker.
        ++i;
    }
    return 0;
}

}  // namespace

TModalResult MessageBoxKeyResult(const TMessageBoxInfo& info, WORD key, TShiftState shift) {
    // Ctrl with any key presses nothing; Shift and Alt are not checked, so they pass.
    if (shift.Contains(ssCtrl)) return mrNone;
    const bool letterOrDigit = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    if (!letterOrDigit) return mrNone;
    TModalResult result = mrNone;
    int found = 0;
    for (TMsgDlgBtn b : info.Buttons) {
        // A caption with no marker gives 0, which never equals a letter or digit key.
        if (AccessLetter(ButtonCaption(b)) != static_cast<char>(key)) continue;
        result = ButtonResult(b);
        ++found;
    }
    // Two buttons with the same letter make the key answer nothing: with the captions here, "&All"
    // and "Yes to &All" both give A.
    return found == 1 ? result : mrNone;
}

TMessageBoxInfo MessageBoxInfo(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
    TMessageBoxInfo info;
    info.Type = DlgType;
    info.Caption = TypeCaption(DlgType);
    info.Text = Msg;
    for (TMsgDlgBtn b : kButtonOrder) {
        if (Buttons.Contains(b)) info.Buttons.push_back(b);
    }
    // Example: {mbYes, mbNo, mbCancel} gives Enter mrYes and Escape mrCancel; {mbAbort, mbRetry}
    // gives Enter mrAbort, the first laid out, and Escape falls back to mrCancel.
    if (Buttons.Contains(mbOK))
        info.EnterResult = mrOk;
    else if (Buttons.Contains(mbYes))
        info.EnterResult = mrYes;
    else if (!info.Buttons.empty())
        info.EnterResult = ButtonResult(info.Buttons.front());
    if (Buttons.Contains(mbCancel))
        info.EscapeResult = mrCancel;
    else if (Buttons.Contains(mbNo))
        info.EscapeResult = mrNo;
    else if (Buttons.Contains(mbOK))
        info.EscapeResult = mrOk;
    else
        info.EscapeResult = mrCancel;
    return info;
}

void ShowMessage(const AnsiString& Msg) {
    Run(MessageBoxInfo(Msg, mtCustom, {mbOK}));
}

// The help context argument is not used.
int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
    return Run(MessageBoxInfo(Msg, DlgType, Buttons));
}

void ShowErrorBox(const AnsiString& text) {
    TMessageBoxInfo info = MessageBoxInfo(text, mtError, {mbOK});
    // The type stays mtError, but the caption "Error" is replaced with the application's title.
    info.Caption = Application->Title();
    Run(info);
}

void SetMessageBoxHook(TMessageBoxHook hook) {
    Hook() = std::move(hook);
}

}  // namespace forms
