/*
 * Implements the memo's text editing, with the text held by the window once it exists.
 * TMemoStrings reads and changes lines through the window. TMemo sends code edits through
 * CodeReplace, which clips to kMemoCapacity and empties the undo list, and user edits from keys,
 * the clipboard and menu commands through UserReplace, which also honours ReadOnly and MaxLength
 * and records undo steps. Before the window exists, SetText keeps the text in the control, and
 * DestroyWnd copies the window's text back. Incoming text is first put in memo form by MemoForm,
 * and every clip cuts only at whole characters through Fitting.
 */
#include "forms/memo.h"

#include <algorithm>

#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "forms/toolkit.h"
#include "forms/utf8.h"
#include "rtl/exceptions.h"

namespace forms {

namespace {

// Appends the text as the memo holds it: up to the first NUL, every lone CR and lone LF a CR
// LF pair.
void AppendMemoForm(AnsiString& out, std::string_view text) {
    // When there is no NUL, find gives npos and substr(0, npos) keeps the whole text.
    text = text.substr(0, text.find('\0'));
    out.reserve(out.size() + text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t at = text.find_first_of("\r\n", i);
        if (at == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, at - i));
        out += "\r\n";
        // A CR LF pair is skipped as two bytes so it stays one break, not two; for example
        // "a\rb\nc\r\nd" becomes "a\r\nb\r\nc\r\nd".
        i = at + (text.compare(at, 2, "\r\n") == 0 ? 2 : 1);
    }
}

AnsiString MemoForm(std::string_view text) {
    AnsiString out;
    AppendMemoForm(out, text);
    return out;
}

// The largest position that fits a 16-bit half of EM_GETSEL's packed result.
constexpr int kLowWord = 0xFFFF;

// The bytes of the character at `at`: a CR LF break, a valid UTF-8 sequence, else one byte.
std::size_t CharLength(std::string_view s, std::size_t at) {
    // A break counts as one character, so cutting or deleting never splits CR from LF.
    if (s.compare(at, 2, "\r\n") == 0) return 2;
    return static_cast<std::size_t>(std::max(1, Utf8Length(s, at)));
}

// The bytes of the character that ends at `end`.
std::size_t CharLengthBefore(std::string_view s, std::size_t end) {
    if (end >= 2 && s.compare(end - 2, 2, "\r\n") == 0) return 2;
    // Tries 2 to 4 bytes back so a valid multibyte sequence ending at end is taken whole; k never
    // exceeds end, so end - k cannot wrap.
    for (std::size_t k = 2; k <= 4 && k <= end; ++k) {
        if (Utf8Length(s, end - k) == static_cast<int>(k)) return k;
    }
    return 1;
}

// The longest start of text, ending on a whole character, that takes at most room bytes.
std::size_t Fitting(std::string_view text, std::size_t room) {
    if (text.size() <= room) return text.size();
    std::size_t at = 0;
    while (at < text.size()) {
        // Steps by whole characters; for "ab\r\n" with room 3 it stops at 2, since taking the
        // break would need 4 bytes.
        const std::size_t next = at + CharLength(text, at);
        if (next > room) break;
        at = next;
    }
    return at;
}

}  // namespace

// --- TMemoStrings ------------------------------------------------------------------------------

int TMemoStrings::Count() const {
    TMemoWindow& window = memo_.Window();
    int count = window.LineCount();
    // A window line that is empty after a final break is not counted: "abc\r\n" has two window
    // lines but Count 1.
    if (count > 0 && window.Line(count - 1).empty()) --count;
    return count;
}

AnsiString TMemoStrings::Get(int index) const {
    return memo_.Window().Line(index);
}

void TMemoStrings::Put(int index, const AnsiString& s) {
    TMemoWindow& window = memo_.Window();
    const int start = window.LineIndex(index);
    // A line that does not exist is left alone.
    if (start < 0) return;
    // Selects the line's text without its break, so only the text is replaced and the line keeps
    // its break.
    window.SetSelection(start, start + static_cast<int>(window.Line(index).size()));
    memo_.CodeReplace(MemoForm(s));
}

void TMemoStrings::Insert(int index, const AnsiString& s) {
    // A negative index changes nothing.
    if (index < 0) return;
    TMemoWindow& window = memo_.Window();
    int at = window.LineIndex(index);
    AnsiString text;
    if (at >= 0) {
        // Before an existing line, the new text and a break push that line down.
        text = MemoForm(s) + "\r\n";
    } else {
        // Past the last line: a new line after the end of the one before.
        at = window.LineIndex(index - 1);
        if (at < 0) return;
        at += static_cast<int>(window.Line(index - 1).size());
        text = "\r\n" + MemoForm(s);
    }
    window.SetSelection(at, at);
    memo_.CodeReplace(text);
}

int TMemoStrings::DoAdd(const AnsiString& s) {
    TMemoWindow& window = memo_.Window();
    const int length = window.Length();
    // An empty last line (an empty text, or one ending in a break) is where the new line goes;
    // after a last line with text, a break starts the new one.
    const bool onEmptyLine = window.EndsOnEmptyLine();
    // For "a\r\n" the new line is index 1 and "s\r\n" goes in; for "a" it is also index 1 but
    // "\r\ns" goes in.
    const int index = window.LineCount() - (onEmptyLine ? 1 : 0);
    AnsiString text = onEmptyLine ? AnsiString() : AnsiString("\r\n");
    AppendMemoForm(text, s);
    if (onEmptyLine) text += "\r\n";
    // As code replacing an empty selection at the end: up to the capacity, and what the user
    // did before can no longer be undone.
    memo_.undo_.clear();
    // The room left before the capacity; a line that does not fit whole is cut at a character, and
    // its index is still returned.
    const auto room = static_cast<std::size_t>(std::max(0, kMemoCapacity - length));
    window.Append(std::string_view(text).substr(0, Fitting(text, room)));
    return index;
}

void TMemoStrings::Delete(int index) {
    TMemoWindow& window = memo_.Window();
    const int start = window.LineIndex(index);
    if (start < 0) return;
    int end = window.LineIndex(index + 1);
    if (end < 0) end = start + static_cast<int>(window.Line(index).size());
    window.SetSelection(start, end);
    memo_.CodeReplace({});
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
    // nullptr while there is no peer, or when the peer is not a memo window.
    return dynamic_cast<TMemoWindow*>(OwnPeer());
}

TMemoWindow& TMemo::Window() {
    HandleNeeded();
    TMemoWindow* window = WindowIfMade();
    // HandleNeeded may still leave no memo window; the routines that need one raise rather than go
    // on.
    if (window == nullptr) throw rtl::EInvalidOperation("Control has no window");
    return *window;
}

const AnsiString& TMemo::GetText() const {
    if (const TMemoWindow* window = WindowIfMade()) {
        // The method returns a reference, so the window's text is copied into a mutable member; it
        // stays valid until the next GetText.
        shownText_ = window->Text();
        return shownText_;
    }
    return TWinControl::GetText();
}

void TMemo::SetText(const AnsiString& value) {
    AnsiString text = MemoForm(value);
    // Checked after normalising, so lone CRs and LFs that become two bytes count toward the
    // capacity; nothing changes when it raises.
    if (text.size() > static_cast<std::size_t>(kMemoCapacity))
        throw rtl::EInvalidOperation(AnsiString(SMemoCapacity));
    undo_.clear();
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
    // A negative value becomes 0, which means the capacity.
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
    TMemoWindow& window = Window();
    // The end is kept within the text: with Length 10 and SelStart 7, a value of 5 selects 3
    // bytes, and a negative value selects none.
    window.SetSelection(start, start + std::clamp(value, 0, window.Length() - start));
}

AnsiString TMemo::SelText() {
    int start = 0, end = 0;
    TMemoWindow& window = Window();
    window.GetSelection(start, end);
    return window.Slice(start, end);
}

void TMemo::SetSelText(const AnsiString& value) {
    CodeReplace(MemoForm(value));
}

void TMemo::CodeReplace(const AnsiString& text) {
    undo_.clear();
    TMemoWindow& window = Window();
    int start = 0, end = 0;
    window.GetSelection(start, end);
    // The room is the capacity less the bytes outside the selection, since the selection itself is
    // replaced.
    const auto room =
        static_cast<std::size_t>(std::max(0, kMemoCapacity - (window.Length() - (end - start))));
    window.ReplaceSelection(std::string_view(text).substr(0, Fitting(text, room)));
}

// --- what keys do to the text
// ---------------------------------------------------------------------

bool TMemo::UserReplace(const AnsiString& text, bool typed) {
    if (readOnly_) return false;
    TMemoWindow& window = Window();
    int start = 0, end = 0;
    window.GetSelection(start, end);
    // MaxLength 0 means the capacity; a larger MaxLength is still held to the capacity.
    const int limit = maxLength_ > 0 ? std::min(maxLength_, kMemoCapacity) : kMemoCapacity;
    const auto room =
        static_cast<std::size_t>(std::max(0, limit - (window.Length() - (end - start))));
    const std::size_t kept = Fitting(text, room);
    // A typed character or typed break goes in whole or not at all; when nothing fits and nothing
    // is selected there is no change. A selection with empty text is still deleted, which
    // Backspace and Delete rely on.
    if ((typed && kept < text.size()) || (kept == 0 && start == end)) return false;
    const AnsiString inserted = text.substr(0, kept);
    AnsiString removed = window.Slice(start, end);
    // Characters typed one after the other are undone together.
    if (typed && removed.empty() && !undo_.empty() && undo_.back().typed &&
        undo_.back().start + static_cast<int>(undo_.back().inserted.size()) == start) {
        undo_.back().inserted += inserted;
    } else {
        undo_.push_back({start, std::move(removed), inserted, typed});
    }
    window.ReplaceSelection(inserted);
    return true;
}

void TMemo::Backspace() {
    if (readOnly_) return;
    TMemoWindow& window = Window();
    int start = 0, end = 0;
    window.GetSelection(start, end);
    if (start == end) {
        if (start == 0) return;
        // Four bytes back are enough for the longest UTF-8 sequence or a CR LF, so the character
        // before the caret is selected whole.
        const AnsiString before = window.Slice(std::max(0, start - 4), start);
        window.SetSelection(start - static_cast<int>(CharLengthBefore(before, before.size())),
                            start);
    }
    // Empty text deletes the selection as an undoable user change.
    UserReplace({}, false);
}

void TMemo::DeleteForward() {
    if (readOnly_) return;
    TMemoWindow& window = Window();
    int start = 0, end = 0;
    window.GetSelection(start, end);
    if (start == end) {
        const AnsiString after = window.Slice(start, start + 4);
        // At the end of the text there is nothing to delete.
        if (after.empty()) return;
        window.SetSelection(start, start + static_cast<int>(CharLength(after, 0)));
    }
    UserReplace({}, false);
}

void TMemo::Copy() {
    const AnsiString selected = SelText();
    if (!selected.empty()) Toolkit().SetClipboardText(selected);
}

void TMemo::Cut() {
    // Copied first, while the selection still holds the text.
    if (readOnly_ || SelLength() == 0) return;
    Copy();
    UserReplace({}, false);
}

void TMemo::Paste() {
    // The clipboard text is put in memo form; UserReplace may shorten it to fit MaxLength.
    const AnsiString text = MemoForm(Toolkit().ClipboardText());
    if (!text.empty()) UserReplace(text, false);
}

void TMemo::Undo() {
    if (readOnly_ || undo_.empty()) return;
    // Steps are undone last first, since each start refers to the text as it was after the later
    // steps were undone. An undo is not recorded, so it cannot be redone.
    const TUndoStep step = std::move(undo_.back());
    undo_.pop_back();
    TMemoWindow& window = Window();
    window.SetSelection(step.start, step.start + static_cast<int>(step.inserted.size()));
    window.ReplaceSelection(step.removed);
}

bool TMemo::CommandEnabled(TPeerKey, TMemoCommand command) {
    // SelLength makes the window when it is missing.
    const bool selected = SelLength() > 0;
    switch (command) {
        case TMemoCommand::Undo:
            return !readOnly_ && !undo_.empty();
        case TMemoCommand::Cut:
        case TMemoCommand::Delete:
            return !readOnly_ && selected;
        case TMemoCommand::Copy:
            return selected;
        case TMemoCommand::Paste:
            return !readOnly_;
        case TMemoCommand::SelectAll:
            return true;
    }
    return false;
}

void TMemo::RunCommand(TPeerKey key, TMemoCommand command) {
    // A command the menu would show disabled does nothing, even when asked for.
    if (!CommandEnabled(key, command)) return;
    switch (command) {
        case TMemoCommand::Undo:
            Undo();
            break;
        case TMemoCommand::Cut:
            Cut();
            break;
        case TMemoCommand::Copy:
            Copy();
            break;
        case TMemoCommand::Paste:
            Paste();
            break;
        case TMemoCommand::Delete:
            UserReplace({}, false);
            break;
        case TMemoCommand::SelectAll:
            Window().SetSelection(0, Window().Length());
            break;
    }
}

bool TMemo::KeyDown(WORD& key, TShiftState shift) {
    // A key the base class takes is not handled here.
    if (!TWinControl::KeyDown(key, shift)) return false;
    const bool ctrl = shift.Contains(ssCtrl);
    const bool shifted = shift.Contains(ssShift);
    // Any Alt combination leaves the text alone.
    if (shift.Contains(ssAlt)) return true;
    if (key == VK_DELETE && !ctrl) {
        if (shifted)
            Cut();
        else
            DeleteForward();
    } else if (key == VK_INSERT && ctrl != shifted) {
        if (ctrl)
            Copy();
        else
            Paste();
    }
    return true;
}

bool TMemo::KeyPress(char& key) {
    if (!TWinControl::KeyPress(key)) {
        // A refused key drops any partly typed character.
        typing_.clear();
        return false;
    }
    const auto c = static_cast<unsigned char>(key);
    // A lead byte (not 10xxxxxx) starts a new character; a continuation byte is kept only after a
    // lead, so stray ones are dropped.
    if (c >= 0x80) {
        // A character of several bytes comes a byte at a time; it goes in once whole.
        if ((c & 0xC0) != 0x80)
            typing_.assign(1, key);
        else if (!typing_.empty())
            typing_ += key;
        const auto lead = typing_.empty() ? 0 : static_cast<unsigned char>(typing_[0]);
        // The lead byte sets the length: 0xF0 and above 4 bytes, 0xE0 and above 3, else 2. For a
        // stray continuation byte typing_ is empty, so it waits with need 2 and nothing is added.
        const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (typing_.size() < need) return true;
        const AnsiString typed = std::move(typing_);
        typing_.clear();
        // Only a valid sequence goes in; anything else is dropped silently.
        if (Utf8Length(typed, 0) == static_cast<int>(need)) UserReplace(typed, true);
        return true;
    }
    // A single-byte key abandons a partly typed character.
    typing_.clear();
    switch (c) {
        case 1:
            Window().SetSelection(0, Window().Length());
            break;
        case 3:
            Copy();
            break;
        case 8:
            Backspace();
            break;
        case 10:
        case 13:
            // Both LF and CR type a CR LF break, merged into the same undo step as the typing
            // before it.
            UserReplace("\r\n", true);
            break;
        case 22:
            Paste();
            break;
        case 24:
            Cut();
            break;
        case 26:
            Undo();
            break;
        default:
            // Other control characters type nothing.
            if (c >= 0x20 && c != 0x7F) UserReplace(AnsiString(1, key), true);
            break;
    }
    return true;
}

void TMemo::WndProc(TMessage& message) {
    // A line or index of -1 in wParam asks about the selection's start or the caret's line.
    const auto signedParam = static_cast<LPARAM>(message.WParam);
    switch (message.Msg) {
        case EM_GETSEL: {
            int start = 0, end = 0;
            Window().GetSelection(start, end);
            // Each position is also written through the pointer given, when one is given.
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
                // GetSelection writes the selection's start into index.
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
            // With -1, the caret's line is used.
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
                      // Lines.Strings must be a list.
                      if (v.kind != TPropValue::Kind::List)
                          ValueError(v, "a list of strings is expected");
                      AnsiString text;
                      // Every line ends in a break, so by Count's rule Count equals the list's
                      // size; SetText also applies the capacity check.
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
