/*
 * Keeps a one-line edit's text, selection and limits in the control and reconciles them with the
 * peer widget. The setters clamp the selection to the text's byte length and tell the peer through
 * PeerChanged. TextEdited and SelectionMoved take the widget's input back; TextEdited first cuts
 * an insertion that would exceed MaxLength characters. Both SetText and TextEdited end in Change,
 * which raises OnChange, but SetText skips it while the component is loading.
 */
#include "forms/edit.h"

#include <algorithm>

#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "forms/toolkit.h"
#include "forms/utf8.h"

namespace forms {

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
}

void TEdit::SetText(const AnsiString& value) {
    // An unchanged text raises no OnChange and keeps the selection as it is.
    if (value == GetText()) return;
    TWinControl::SetText(value);
    // The caret keeps its byte position while that still lies within the new text; otherwise it
    // moves to the end.
    selStart_ = std::min<int>(selStart_, static_cast<int>(value.size()));
    selLength_ = 0;
    if (!Loading()) Change();
}

void TEdit::SetMaxLength(int value) {
    // A negative value becomes 0, which means no limit.
    maxLength_ = std::max(0, value);
    PeerChanged(TPeerChange::State);
}

void TEdit::SetReadOnly(bool value) {
    readOnly_ = value;
    PeerChanged(TPeerChange::State);
}

void TEdit::SetPasswordChar(char value) {
    passwordChar_ = value;
    PeerChanged(TPeerChange::State);
}

void TEdit::SetSelStart(int value) {
    selStart_ = std::clamp(value, 0, static_cast<int>(Text().size()));
    selLength_ = 0;
    PeerChanged(TPeerChange::State);
}

void TEdit::SetSelLength(int value) {
    // The length ranges from 0 up to the bytes after SelStart: for "hello" with SelStart 3, it is
    // capped at 2.
    selLength_ = std::clamp(value, 0, static_cast<int>(Text().size()) - selStart_);
    PeerChanged(TPeerChange::State);
}

AnsiString TEdit::SelText() const {
    return Text().substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_));
}

namespace {

bool Continues(const AnsiString& text, std::size_t at) {
    // True for a UTF-8 continuation byte (10xxxxxx), which cannot begin a character, so cutting
    // there would split one.
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

}  // namespace

// What the user typed or pasted goes in as far as MaxLength leaves room: the edit's new text is
// its old one with one run of characters replaced, and the new run is cut after its last whole
// character that fits.
void TEdit::TextEdited(TPeerKey, const AnsiString& text) {
    const AnsiString old = GetText();
    if (text == old) return;
    AnsiString kept = text;
    const int count = CharacterCount(text);
    // Only an edit that raises the character count past the limit is cut; text that code made
    // over-long may still shrink or be edited without growing.
    if (maxLength_ > 0 && count > maxLength_ && count > CharacterCount(old)) {
        std::size_t prefix = 0;
        while (prefix < old.size() && prefix < text.size() && old[prefix] == text[prefix]) ++prefix;
        while (prefix > 0 && Continues(text, prefix)) --prefix;
        std::size_t suffix = 0;
        // Both bounds subtract prefix, so the suffix never overlaps the prefix in either string.
        while (suffix < old.size() - prefix && suffix < text.size() - prefix &&
               old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix])
            ++suffix;
        while (suffix > 0 && Continues(text, text.size() - suffix)) --suffix;
        const std::string_view inserted(text.data() + prefix, text.size() - prefix - suffix);
        const std::string_view outside(text.data(), prefix);
        const std::string_view after(text.data() + text.size() - suffix, suffix);
        // MaxLength 5, old "abcd", new "abXYZcd": prefix 2 (ab), suffix 2 (cd), inserted XYZ, room
        // 5 - 2 - 2 = 1, so only X is kept, giving "abXcd" with the caret at byte 3.
        int room = maxLength_ - CharacterCount(outside) - CharacterCount(after);
        std::size_t cut = 0;
        while (cut < inserted.size() && room > 0) {
            const int n = Utf8Length(inserted, cut);
            // A byte that begins no valid sequence counts as a one-byte character.
            cut += static_cast<std::size_t>(n > 0 ? n : 1);
            --room;
        }
        kept = AnsiString(outside) + AnsiString(inserted.substr(0, cut)) + AnsiString(after);
        selStart_ = static_cast<int>(prefix + cut);
        selLength_ = 0;
        // The widget shows what it was given; it shows what was kept instead.
        TControl::SetTextSilently(kept);
        PeerChanged(TPeerChange::Text);
        PeerChanged(TPeerChange::State);
        // When nothing of the insertion fits, the text returns to the old one and no OnChange
        // follows, though the peer has been told to redraw.
        if (kept == old) return;
    } else {
        // The widget already shows it; only the state and the event follow.
        TControl::SetTextSilently(kept);
    }
    // Only the user's edits set Modified; SetText leaves it as it is.
    modified_ = true;
    Change();
}

void TEdit::SelectionMoved(TPeerKey, int start, int length) {
    selStart_ = start;
    // Taken as the widget reports it, without clamping or telling the peer.
    selLength_ = length;
}

void TEdit::Change() {
    if (OnChange) OnChange(this);
}

std::unique_ptr<TControlPeer> TEdit::CreatePeer() {
    return MakePeer(*this);
}

void RegisterEditClasses() {
    TClassRegistrar<TEdit>("TEdit", "TWinControl")
        .String("Text", &TEdit::SetText)
        .Int("MaxLength", &TEdit::SetMaxLength)
        .Bool("ReadOnly", &TEdit::SetReadOnly)
        .Property("PasswordChar",
                  [](TEdit& e, const TPropValue& v, TReader&) {
                      const AnsiString s = ValueAsString(v);
                      // Only the first character of the stored value is used; an empty value
                      // clears the password character.
                      e.SetPasswordChar(s.empty() ? 0 : s[0]);
                  })
        .Event("OnChange", &TEdit::OnChange);
}

}  // namespace forms
