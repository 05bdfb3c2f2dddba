#pragma once
// TDriveComboBox: a drop-down list of the drives of the drive table, each entry beginning with
// the drive's letter in lower case and a colon. The list is made at the first operation that
// needs it (setting Drive or ItemIndex, reading ItemIndex or Items, or the box being shown);
// then it selects the process's current drive and raises OnChange. After that, OnChange comes
// whenever Drive changes, by the user's pick or by code; the same drive again raises nothing.

#include <vector>

#include "forms/wincontrol.h"
#include "rtl/classes.h"

namespace forms {

class TDriveComboBox : public TWinControl {
  public:
    explicit TDriveComboBox(TComponent* AOwner);

    // The selected drive's letter in lower case; 0 when none (the current directory lies on no
    // drive). Setting it takes either case.
    char Drive() const;
    void SetDrive(char value);

    // The entry shown; setting it moves the selection alone, without a change of Drive.
    int ItemIndex();
    void SetItemIndex(int value);
    const rtl::TStrings* Items();

    TNotifyEvent OnChange;

    // For the peer: the entries and the one shown, as they stand.
    const rtl::TStrings& Entries(TPeerKey) const { return items_; }
    int EntryIndex(TPeerKey) const { return itemIndex_; }
    // Input from the peer: the box is being shown (a box nobody asked for lists its drives
    // now); the user picked the entry at index.
    void WindowShown(TPeerKey) { ListNeeded(); }
    void UserPicked(TPeerKey, int index);

  protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    virtual void Change();

  private:
    // Makes the list if it is not made yet.
    void ListNeeded();
    int IndexOfDrive(char lower) const;

    rtl::TStringList items_;
    std::vector<char> letters_;  // lower case, one per entry
    bool listed_ = false;
    char drive_ = 0;
    int itemIndex_ = -1;
};

}  // namespace forms
