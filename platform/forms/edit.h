#pragma once
// TEdit: one line of editable text. Positions count bytes of the 8-bit text; MaxLength counts
// characters (a valid UTF-8 sequence, or a byte that is part of none), as an 8-bit code page
// counts an accented letter as one: a field of one character takes one accented letter, which
// its program can then refuse with its own message.
// OnChange follows every change of the text, typed or set.

#include "forms/wincontrol.h"

namespace forms {

class TEdit : public TWinControl {
  public:
    explicit TEdit(TComponent* AOwner);

    const AnsiString& Text() const { return GetText(); }
    void SetText(const AnsiString& value) override;
    void Clear() { SetText({}); }

    // The most characters the user may type or paste (an accented letter is one); 0 for no
    // limit. Typing beyond it is refused; a paste is cut after its last whole character that
    // fits. Code may set a longer text.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char value);

    int SelStart() const { return selStart_; }
    void SetSelStart(int value);
    int SelLength() const { return selLength_; }
    void SetSelLength(int value);
    AnsiString SelText() const;

    bool Modified() const { return modified_; }
    void SetModified(bool value) { modified_ = value; }

    TNotifyEvent OnChange;

    // From the peer: the user has changed the text / moved the selection.
    void TextEdited(TPeerKey, const AnsiString& text);
    void SelectionMoved(TPeerKey, int start, int length);

  protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    virtual void Change();

  private:
    int maxLength_ = 0;
    bool readOnly_ = false;
    char passwordChar_ = 0;
    int selStart_ = 0;
    int selLength_ = 0;
    bool modified_ = false;
};

}  // namespace forms
