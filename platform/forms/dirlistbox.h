#pragma once
// TDirectoryListBox: the folders of the current drive as a path and its branches: the drive's
// root, each folder down to the current one with an open-folder picture, indented one step per
// level, then the current folder's subfolders (hidden and system ones left out) with a
// closed-folder picture, in the system's order of names. The current folder's entry is the
// selected one. Opening an entry (a double click on it, or Enter) makes its folder the
// process's current directory, reads the list again and then raises OnChange; a folder that
// cannot be entered or read raises its error before anything changes.

#include "forms/listbox.h"

namespace forms {

class TDirectoryListBox : public TCustomListBox {
  public:
    explicit TDirectoryListBox(TComponent* AOwner);

    // In Windows form ("C:\dir", "C:\"); empty when the current directory lies on no drive.
    const AnsiString& Directory() const { return directory_; }
    // Makes the folder current and reads the list again, without OnChange. Raises EInOutError
    // when the folder cannot be entered or read; nothing changes then.
    void SetDirectory(const AnsiString& value);
    // The folder an entry stands for.
    AnsiString EntryDirectory(int index);
    // Opens the entry at index: its folder becomes the directory, then OnChange.
    void OpenEntry(int index);

    TNotifyEvent OnChange;

    int EntryIndent(TPeerKey, int index) const override;
    TListBoxGlyph EntryGlyph(TPeerKey, int index) const override;

  protected:
    // A double click or Enter on an entry opens it.
    void DblClick() override;
    bool KeyPress(char& key) override;
    void ReadEntries() override;
    virtual void Change();

  private:
    AnsiString directory_;
    int pathEntries_ = 0;  // the root and the folders down to the current one
};

}  // namespace forms
