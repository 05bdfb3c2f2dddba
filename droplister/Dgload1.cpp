/*
 * Implements the dropped-file lister's window. FormCreate registers the window for dropped files
 * and installs an application message hook. Each WM_DROPFILES then goes to one of two listers,
 * chosen by the check box at that moment. Both copy names into a local buffer, add them to the
 * memo, release the drop and mark the message handled.
 */
#include "Dgload1.h"

#include <cstdint>

#include "forms/application.h"
#include "shell/dragdrop.h"

namespace Dgload1 {

TForm1* Form1 = nullptr;

namespace {

// The file index that asks a drop for its number of names.
constexpr win::UINT kDropCountQuery = 0xFFFFFFFF;
// The name buffer holds 256 characters; the shell is told of 255, its NUL included.
constexpr win::UINT kNameBufferSize = 255;

}  // namespace

const forms::TFormClass* TForm1::FormClass() const {
    // Binds the form's stored layout and component names to members and to the FormCreate handler.
    static const forms::TFormDescription<TForm1> description(
        "TForm1", ":/Dgload1.form",
        {{"Memo1", &TForm1::Memo1}, {"Panel1", &TForm1::Panel1}, {"CheckBox1", &TForm1::CheckBox1}},
        {{"FormCreate", &TForm1::FormCreate}});
    return &description;
}

void TForm1::FormCreate(forms::TObject*) {
    shell::DragAcceptFiles(Form1->Handle(), win::TRUE);
    forms::Application->OnMessage = [this](forms::TMsg& Msg, bool& Handled) {
        HandleAppMessage(Msg, Handled);
    };
}

void TForm1::HandleAppMessage(forms::TMsg& Msg, bool& Handled) {
    if (CheckBox1->Checked())
        ListDroppedFiles(Msg, Handled);
    else
        ListFirstDroppedFile(Msg, Handled);
}

void TForm1::ListDroppedFiles(forms::TMsg& Msg, bool& Handled) {
    if (Msg.message != forms::WM_DROPFILES) return;
    const auto drop = reinterpret_cast<shell::HDROP>(Msg.wParam);
    char name[256];
    // Index kDropCountQuery makes the call return the number of names instead of copying one.
    const auto count = static_cast<std::uint16_t>(
        shell::DragQueryFileA(drop, kDropCountQuery, nullptr, kNameBufferSize));
    for (std::uint16_t index = 0; index < count; ++index) {
        shell::DragQueryFileA(drop, index, name, kNameBufferSize);
        Memo1->Lines()->Add(name);
    }
    shell::DragFinish(drop);
    Handled = true;
}

void TForm1::ListFirstDroppedFile(forms::TMsg& Msg, bool& Handled) {
    if (Msg.message != forms::WM_DROPFILES) return;
    const auto drop = reinterpret_cast<shell::HDROP>(Msg.wParam);
    char name[256];
    shell::DragQueryFileA(drop, 0, name, kNameBufferSize);
    // The name is already in the buffer, so the drop can be released before it is added.
    shell::DragFinish(drop);
    Handled = true;
    Memo1->Lines()->Add(name);
}

}  // namespace Dgload1
