#pragma once
// TFileListBox: the ordinary files of a folder (no hidden, system or folder entries), one bare
// name per entry as the file system stores it, in the system's order of names, no pictures.
// It starts on the process's current directory and reads it when its window is made. Setting
// Directory to another folder makes that folder the process's current directory and reads it
// again, with no entry selected; a folder equal to the present one, in any letter case, is
// ignored.

#include "forms/listbox.h"

namespace forms {

class TFileListBox : public TCustomListBox {
  public:
    explicit TFileListBox(TComponent* AOwner);

    // In Windows form ("C:\dir", "C:\").
    const AnsiString& Directory() const { return directory_; }
    // Raises EInOutError when the folder cannot be made current; nothing changes then.
    void SetDirectory(const AnsiString& value);
    const AnsiString& Mask() const { return mask_; }

  protected:
    void ReadEntries() override;

  private:
    AnsiString directory_;
    AnsiString mask_ = "*.*";
};

}  // namespace forms
