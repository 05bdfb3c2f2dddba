#pragma once
// TCustomListBox: a list of text entries with at most one selected, each entry one row of
// ItemHeight pixels. The entries come from the derived list (a folder's files, its path and
// subfolders), read at the first operation that needs them or when the window is made. A left
// press on an entry selects it before OnMouseDown runs; other buttons leave the selection.
// The arrow keys, Home, End, Page Up and Page Down move the selection.

#include <memory>
#include <vector>

#include "forms/wincontrol.h"
#include "rtl/classes.h"

namespace forms {

// The picture an entry shows before its text.
enum class TListBoxGlyph { None, OpenFolder, ClosedFolder };

// What the list's window answers; its peer implements it.
class TListBoxPeer {
  public:
    virtual ~TListBoxPeer() = default;
    // The entry at a point of the client area; -1 outside it. Below the last entry: -1 when
    // existing, else the number of entries.
    virtual int ItemAtPos(TPoint pos, bool existing) = 0;
    // How many whole entries the window shows at once (at least 1).
    virtual int VisibleRows() = 0;
};

class TCustomListBox : public TWinControl {
  public:
    explicit TCustomListBox(TComponent* AOwner);

    const rtl::TStrings* Items();
    // The selected entry, -1 for none; setting it outside the entries selects none.
    int ItemIndex();
    void SetItemIndex(int value);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int value);
    int ItemAtPos(TPoint Pos, bool Existing);

    // For the peer: the entries as they stand, and how each is drawn.
    const rtl::TStrings& Entries(TPeerKey) const { return entries_; }
    int EntryIndex(TPeerKey) const { return itemIndex_; }
    virtual int EntryIndent(TPeerKey, int /*index*/) const { return 0; }  // in steps
    virtual TListBoxGlyph EntryGlyph(TPeerKey, int /*index*/) const { return TListBoxGlyph::None; }
    // Changes whenever the entries are read again.
    unsigned Generation(TPeerKey) const { return generation_; }

    // Input from the peer: a left press on an entry (-1: on no entry).
    void UserPressed(TPeerKey, int index);

  protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    // The window is made: the entries are read if nobody has asked for them yet.
    void CreateWnd() override { ListNeeded(); }
    // The arrow keys, Home, End, Page Up and Page Down move the selection.
    bool KeyDown(WORD& key, TShiftState shift) override;
    // Reads the entries afresh, through SetEntries.
    virtual void ReadEntries() = 0;
    void SetEntries(std::vector<AnsiString> entries, int selected);
    // Names in the system's order of names (lstrcmpA).
    static std::vector<AnsiString> SortedByName(std::vector<AnsiString> names);
    // Whether the last left press was on an entry.
    bool PressedOnEntry() const { return pressedOnEntry_; }

  private:
    TListBoxPeer* ListPeer();
    // Reads the entries if nobody has asked for them yet.
    void ListNeeded();
    // Moves the selection by rows (clamped to the entries) or to an entry.
    void UserMoved(int rows);
    void UserMovedTo(int index);

    rtl::TStringList entries_;
    int itemIndex_ = -1;
    int itemHeight_ = 16;
    unsigned generation_ = 0;
    bool listed_ = false;
    bool pressedOnEntry_ = false;
};

}  // namespace forms
