#pragma once
// Message boxes: ShowMessage and MessageDlg, modal and centred on the screen. While a box is
// up, the application's posted messages and its OnMessage hook still run.

#include <initializer_list>
#include <vector>

#include "forms/types.h"

namespace forms {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
using enum TMsgDlgType;

enum class TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};
using enum TMsgDlgBtn;

class TMsgDlgButtons {
  public:
    TMsgDlgButtons() = default;
    TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
        for (TMsgDlgBtn b : buttons) *this << b;
    }
    TMsgDlgButtons& operator<<(TMsgDlgBtn b) {
        bits_ |= 1u << static_cast<unsigned>(b);
        return *this;
    }
    bool Contains(TMsgDlgBtn b) const { return (bits_ & (1u << static_cast<unsigned>(b))) != 0; }
    bool operator==(const TMsgDlgButtons&) const = default;

  private:
    unsigned bits_ = 0;
};

inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

// Shows text with an OK button, captioned with the application's title.
void ShowMessage(const AnsiString& Msg);
// Shows text with the icon of its type and the buttons asked for; returns the result of the
// button pressed (mrYes, mrNo, mrOk, mrCancel...). Enter presses OK when the box has it, else
// Yes; Esc and the close box give Cancel when the box has it, else No, else OK.
int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
// The application's error box (used by its default exception handler).
void ShowErrorBox(const AnsiString& text);

// What a box shows, in order: the buttons as they stand left to right.
struct TMessageBoxInfo {
    TMsgDlgType Type = mtCustom;
    AnsiString Caption;
    AnsiString Text;
    std::vector<TMsgDlgBtn> Buttons;
    TModalResult EnterResult = mrNone;   // what Enter gives
    TModalResult EscapeResult = mrNone;  // what Esc and the close box give
};

// The text on a button ("OK", "Cancel", "&Yes", "&No"...) and the result it gives.
AnsiString ButtonCaption(TMsgDlgBtn button);
TModalResult ButtonResult(TMsgDlgBtn button);
// What a key pressed in the box answers: a button's underlined letter ("&Yes": Y) presses it,
// alone, with Shift or with Alt, when no other button of the box has that letter; mrNone for
// any other key.
TModalResult MessageBoxKeyResult(const TMessageBoxInfo& info, WORD key, TShiftState shift);
// The box that MessageDlg would show.
TMessageBoxInfo MessageBoxInfo(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);

}  // namespace forms
