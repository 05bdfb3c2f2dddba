#include "forms/memo.h"

#include <algorithm>

#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "forms/toolkit.h"
#include "rtl/exceptions.h"

namespace forms {

namespace {

// The text as the memo holds it: up to the first NUL, every lone CR and lone LF a CR LF pair.
AnsiString MemoForm(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    AnsiString out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

constexpr int kLowWord = 0xFFFF;

}  // namespace

// --- TMemoStrings ------------------------------------------------------------------------------

int TMemoStrings::Count() const {
    TMemoWindow& window = memo_.Window();
    int count = window.LineCount();
    if (count > 0 && window.Line(count - 1).empty()) --count;
    return count;
}

AnsiString TMemoStrings::Get(int index) const {
    return memo_.Window().Line(index);
}

void TMemoStrings::Put(int index, const AnsiString& s) {
    TMemoWindow& window = memo_.Window();
    const int start = window.LineIndex(index);
    if (start < 0) return;
    window.SetSelection(start, start + static_cast<int>(window.Line(index).size()));
    window.ReplaceSelection(MemoForm(s));
}

void TMemoStrings::Insert(int index, const AnsiString& s) {
    if (index < 0) return;
    TMemoWindow& window = memo_.Window();
    int at = window.LineIndex(index);
    AnsiString text;
    if (at >= 0) {
        text = MemoForm(s) + "\r\n";
    } else {
        // Past the last line: a new line after the end of the one before.
        at = window.LineIndex(index - 1);
        if (at < 0) return;
        at += static_cast<int>(window.Line(index - 1).size());
        text = "\r\n" + MemoForm(s);
    }
    window.SetSelection(at, at);
    window.ReplaceSelection(text);
}

void TMemoStrings::Delete(int index) {
    TMemoWindow& window = memo_.Window();
    const int start = window.LineIndex(index);
    if (start < 0) return;
    int end = window.LineIndex(index + 1);
    if (end < 0) end = start + static_cast<int>(window.Line(index).size());
    window.SetSelection(start, end);
    window.ReplaceSelection({});
}

void TMemoStrings::Clear() {
    memo_.SetText({});
}

AnsiString TMemoStrings::Text() const {
    return memo_.Text();
}

void TMemoStrings::SetText(const AnsiString& text) {
    memo_.SetText(text);
}

// --- TMemo -------------------------------------------------------------------------------------

TMemo::TMemo(TComponent* AOwner)
    : TWinControl(AOwner), lines_(std::make_unique<TMemoStrings>(*this)) {
    SetBounds(0, 0, 185, 89);
    SetColor(clWindow);
}

TMemo::~TMemo() = default;

TMemoWindow* TMemo::WindowIfMade() const {
    return dynamic_cast<TMemoWindow*>(peer_.get());
}

TMemoWindow& TMemo::Window() {
    HandleNeeded();
    TMemoWindow* window = WindowIfMade();
    if (window == nullptr) throw rtl::EInvalidOperation("Control has no window");
    return *window;
}

const AnsiString& TMemo::GetText() const {
    if (const TMemoWindow* window = WindowIfMade()) {
        shownText_ = window->Text();
        return shownText_;
    }
    return TWinControl::GetText();
}

void TMemo::SetText(const AnsiString& value) {
    AnsiString text = MemoForm(value);
    if (text.size() > static_cast<std::size_t>(kMemoCapacity))
        throw rtl::EInvalidOperation(AnsiString(SMemoCapacity));
    if (TMemoWindow* window = WindowIfMade())
        window->SetText(text);
    else
        SetTextSilently(std::move(text));
}

void TMemo::DestroyWnd() {
    // The window goes; the control keeps its text.
    if (const TMemoWindow* window = WindowIfMade()) SetTextSilently(window->Text());
    TWinControl::DestroyWnd();
}

void TMemo::SetWordWrap(bool value) {
    wordWrap_ = value;
    PeerChanged(TPeerChange::State);
}

void TMemo::SetScrollBars(TScrollStyle value) {
    scrollBars_ = value;
    PeerChanged(TPeerChange::State);
}

void TMemo::SetReadOnly(bool value) {
    readOnly_ = value;
    PeerChanged(TPeerChange::State);
}

void TMemo::SetMaxLength(int value) {
    maxLength_ = std::max(0, value);
    PeerChanged(TPeerChange::State);
}

int TMemo::SelStart() {
    int start = 0, end = 0;
    Window().GetSelection(start, end);
    return start;
}

void TMemo::SetSelStart(int value) {
    Window().SetSelection(value, value);
}

int TMemo::SelLength() {
    int start = 0, end = 0;
    Window().GetSelection(start, end);
    return end - start;
}

void TMemo::SetSelLength(int value) {
    const int start = SelStart();
    Window().SetSelection(start, start + std::max(0, value));
}

AnsiString TMemo::SelText() {
    int start = 0, end = 0;
    Window().GetSelection(start, end);
    return Text().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

void TMemo::SetSelText(const AnsiString& value) {
    Window().ReplaceSelection(MemoForm(value));
}

void TMemo::WndProc(TMessage& message) {
    // A line or index of -1 in wParam asks about the selection's start or the caret's line.
    const auto signedParam = static_cast<LPARAM>(message.WParam);
    switch (message.Msg) {
        case EM_GETSEL: {
            int start = 0, end = 0;
            Window().GetSelection(start, end);
            if (message.WParam != 0)
                *reinterpret_cast<win::DWORD*>(message.WParam) = static_cast<win::DWORD>(start);
            if (message.LParam != 0)
                *reinterpret_cast<win::DWORD*>(message.LParam) = static_cast<win::DWORD>(end);
            // Both in one result only while each fits in 16 bits.
            message.Result = start > kLowWord || end > kLowWord ? -1 : (end << 16) | start;
            return;
        }
        case EM_LINEFROMCHAR: {
            TMemoWindow& window = Window();
            int index = static_cast<int>(signedParam);
            if (signedParam < 0) {
                int end = 0;
                window.GetSelection(index, end);
            }
            message.Result = window.LineFromChar(index);
            return;
        }
        case EM_GETLINECOUNT:
            message.Result = Window().LineCount();
            return;
        case EM_LINEINDEX: {
            TMemoWindow& window = Window();
            const int line = signedParam < 0 ? window.LineFromChar(window.Caret())
                                             : static_cast<int>(signedParam);
            message.Result = window.LineIndex(line);
            return;
        }
        default:
            TWinControl::WndProc(message);
    }
}

std::unique_ptr<TControlPeer> TMemo::CreatePeer() {
    return MakePeer(*this);
}

void RegisterMemoClasses() {
    TClassRegistrar<TMemo>("TMemo", "TWinControl")
        .Property("Lines.Strings",
                  [](TMemo& memo, const TPropValue& v, TReader&) {
                      if (v.kind != TPropValue::Kind::List)
                          ValueError(v, "a list of strings is expected");
                      AnsiString text;
                      for (const TPropValue& line : v.list) text += ValueAsString(line) + "\r\n";
                      memo.SetText(text);
                  })
        .Bool("WordWrap", &TMemo::SetWordWrap)
        .Bool("ReadOnly", &TMemo::SetReadOnly)
        .Int("MaxLength", &TMemo::SetMaxLength)
        .Enum<TScrollStyle>("ScrollBars", &TMemo::SetScrollBars,
                            {{"ssNone", ssNone},
                             {"ssHorizontal", ssHorizontal},
                             {"ssVertical", ssVertical},
                             {"ssBoth", ssBoth}});
}

}  // namespace forms
