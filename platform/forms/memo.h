#pragma once
// TMemo: several lines of editable text. Lengths, positions and line starts count bytes of the
// 8-bit text with a hard line break as its two bytes CR LF. Its lines are the lines shown: with
// WordWrap on, a paragraph that wraps is one line per piece, and a break made by wrapping
// counts as no byte.
//
// Until the memo has its window the control keeps the text; from then on the text lives in the
// window, which alone knows how lines wrap. The line and selection routines make the window when
// it is missing, as the original control does. What a key does to the text (typed characters,
// Backspace, Delete, the clipboard, undo, MaxLength) the control decides; the window moves the
// caret, lays out, paints and answers.

#include <memory>
#include <string_view>
#include <vector>

#include "forms/wincontrol.h"
#include "rtl/classes.h"

namespace forms {

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
using enum TScrollStyle;

// The most bytes a memo holds (32 MiB). A text set or loaded beyond it raises
// "Text exceeds memo capacity"; typing, pasting and adding lines stop at it.
inline constexpr int kMemoCapacity = 32 * 1024 * 1024;
inline constexpr std::string_view SMemoCapacity = "Text exceeds memo capacity";

// What the memo's window answers, in the memo's bytes and lines; its peer implements it.
class TMemoWindow {
  public:
    virtual ~TMemoWindow() = default;
    virtual AnsiString Text() const = 0;
    virtual void SetText(std::string_view text) = 0;  // normalised: breaks are CR LF, no NUL
    virtual int Length() const = 0;                   // bytes
    virtual AnsiString Slice(int start, int end) const = 0;
    virtual int LineCount() const = 0;
    virtual int LineFromChar(int index) const = 0;  // the last line for an index past the end
    virtual int LineIndex(int line) const = 0;      // -1 past the last line
    virtual AnsiString Line(int line) const = 0;    // without its break; "" past the last line
    virtual void GetSelection(int& start, int& end) const = 0;
    virtual int Caret() const = 0;
    virtual void SetSelection(int start, int end) = 0;
    // Replaces the selection with text, leaving the caret after it.
    virtual void ReplaceSelection(std::string_view text) = 0;
    // Whether the text is empty or ends in a break.
    virtual bool EndsOnEmptyLine() const = 0;
    // Adds text after the end, leaving the caret after it: what ReplaceSelection does at the
    // end, without finding the end again.
    virtual void Append(std::string_view text) = 0;
};

class TMemo;

// The commands of the edit menu that the memo's window offers on a right click.
enum class TMemoCommand { Undo, Cut, Copy, Paste, Delete, SelectAll };

// A memo's Lines: the lines it shows, read and changed in its text.
class TMemoStrings : public rtl::TStrings {
  public:
    explicit TMemoStrings(TMemo& memo) : memo_(memo) {}

    // The last line counts only when it holds text: "abc" CR LF is one line.
    int Count() const override;
    AnsiString Get(int index) const override;  // "" for a line that does not exist
    void Put(int index, const AnsiString& s) override;
    TObject* GetObject(int) const override { return nullptr; }
    void PutObject(int, TObject*) override {}
    // Inserts s and a break before line index; at Count, starts a new last line after the
    // text, even when the text does not end in a break.
    void Insert(int index, const AnsiString& s) override;
    void Delete(int index) override;
    void Clear() override;

    // The memo's text exactly, and setting it whole (so loading a file replaces it at once).
    AnsiString Text() const override;
    void SetText(const AnsiString& text) override;

  protected:
    std::size_t TextCapacity() const override { return kMemoCapacity; }
    // Insert at Count, found from the end of the text: filling a memo line by line must not
    // look every line up again.
    int DoAdd(const AnsiString& s) override;

  private:
    TMemo& memo_;
};

class TMemo : public TWinControl {
  public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;

    rtl::TStrings* Lines() { return lines_.get(); }

    const AnsiString& Text() const { return GetText(); }
    const AnsiString& GetText() const override;
    // Every CR LF, lone CR and lone LF becomes a CR LF break; the text ends at its first NUL.
    // Raises EInvalidOperation "Text exceeds memo capacity" beyond kMemoCapacity bytes.
    void SetText(const AnsiString& value) override;
    void Clear() { SetText({}); }

    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // The most bytes the user may type or paste; 0 for the capacity. A typed character that
    // does not fit is refused, a pasted text is cut after its last whole character that fits.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    // For the peer: wrapping as the window does it (a horizontal scroll bar turns it off).
    bool WrapsLines(TPeerKey) const {
        return wordWrap_ && scrollBars_ != ssHorizontal && scrollBars_ != ssBoth;
    }

    int SelStart();
    void SetSelStart(int value);
    int SelLength();
    void SetSelLength(int value);
    AnsiString SelText();
    // Replaces the selection; the caret ends after the new text.
    void SetSelText(const AnsiString& value);

    // From the peer: whether a command of the edit menu can run now, and running it.
    bool CommandEnabled(TPeerKey, TMemoCommand command);
    void RunCommand(TPeerKey, TMemoCommand command);

    // EM_GETSEL, EM_LINEFROMCHAR, EM_LINEINDEX and EM_GETLINECOUNT, as an edit control answers
    // them.
    void WndProc(TMessage& message) override;

  protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void DestroyWnd() override;
    bool WantsReturns() const override { return true; }
    // Delete, Shift+Del, Ctrl+Ins and Shift+Ins.
    bool KeyDown(WORD& key, TShiftState shift) override;
    // Typed characters: text, 8 (Backspace), 10 and 13 (a break), and the clipboard's and undo's
    // control codes (3 copy, 22 paste, 24 cut, 26 undo, 1 select all).
    bool KeyPress(char& key) override;

  private:
    friend class TMemoStrings;
    // A change the user can undo: the bytes at `start` that `inserted` replaced.
    struct TUndoStep {
        int start = 0;
        AnsiString removed;
        AnsiString inserted;
        bool typed = false;
    };

    // The window's answers, making the window when it is missing.
    TMemoWindow& Window();
    TMemoWindow* WindowIfMade() const;
    // The user's changes: the selection replaced by as much of text as MaxLength leaves room
    // for (all or nothing for a typed character); false when nothing could go in.
    bool UserReplace(const AnsiString& text, bool typed);
    void Backspace();
    void DeleteForward();
    void Copy();
    void Cut();
    void Paste();
    void Undo();
    // Code replaces the selection, up to the capacity; what the user did before can no longer
    // be undone.
    void CodeReplace(const AnsiString& text);

    std::unique_ptr<TMemoStrings> lines_;
    mutable AnsiString shownText_;  // what GetText last read from the window
    bool wordWrap_ = true;
    TScrollStyle scrollBars_ = ssNone;
    bool readOnly_ = false;
    int maxLength_ = 0;
    std::vector<TUndoStep> undo_;
    AnsiString typing_;  // the first bytes of a character being typed
};

}  // namespace forms
