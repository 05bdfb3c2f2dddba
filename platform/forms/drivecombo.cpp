/*
 * Fills a drive drop-down from the drive table only when it is first needed, and keeps the chosen
 * letter, the shown row and OnChange in step. ListNeeded builds items_ and the matching letters_
 * once, on the first call from a getter, a setter or WindowShown. It then selects the current
 * drive and raises OnChange. After that, SetDrive and UserPicked change drive_ and raise OnChange
 * only when the letter differs.
 */
#include "forms/drivecombo.h"

#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "forms/toolkit.h"
#include "win/ascii.h"
#include "win/drives.h"

namespace forms {

TDriveComboBox::TDriveComboBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
}

char TDriveComboBox::Drive() const {
    // Before the list exists, this const getter answers from the process's current drive without
    // building the list.
    return listed_ ? drive_ : win::AsciiLower(win::CurrentDrive());
}

void TDriveComboBox::SetDrive(char value) {
    ListNeeded();  // the first listing raises its own change, for the current drive
    const char lower = win::AsciiLower(value);
    // Setting the drive that the first listing just selected returns here, so only the listing's
    // own OnChange is raised.
    if (lower == drive_) return;
    drive_ = lower;
    // A letter not in the table is still stored in drive_, with the row at -1.
    itemIndex_ = IndexOfDrive(lower);
    PeerChanged(TPeerChange::State);
    Change();
}

int TDriveComboBox::ItemIndex() {
    ListNeeded();
    return itemIndex_;
}

void TDriveComboBox::SetItemIndex(int value) {
    ListNeeded();
    // A value out of range becomes -1; drive_ is left as it was.
    if (value < -1 || value >= items_.Count()) value = -1;
    itemIndex_ = value;
    PeerChanged(TPeerChange::State);
}

const rtl::TStrings* TDriveComboBox::Items() {
    ListNeeded();
    return &items_;
}

void TDriveComboBox::UserPicked(TPeerKey, int index) {
    if (index < 0 || index >= items_.Count()) return;
    itemIndex_ = index;
    const char lower = letters_[static_cast<size_t>(index)];
    if (lower == drive_) return;
    drive_ = lower;
    Change();
}

void TDriveComboBox::ListNeeded() {
    if (listed_) return;
    listed_ = true;
    HandleNeeded();
    items_.Clear();
    letters_.clear();
    for (const win::Drive& d : win::Drives()) {
        const char lower = win::AsciiLower(d.letter);
        // The host folder stands where Windows shows a volume's label.
        items_.Add(AnsiString{lower, ':'} + " [" + d.root + "]");
        letters_.push_back(lower);
    }
    drive_ = win::AsciiLower(win::CurrentDrive());
    itemIndex_ = IndexOfDrive(drive_);
    PeerChanged(TPeerChange::State);
    Change();
}

std::unique_ptr<TControlPeer> TDriveComboBox::CreatePeer() {
    return MakePeer(*this);
}

void TDriveComboBox::Change() {
    if (OnChange) OnChange(this);
}

int TDriveComboBox::IndexOfDrive(char lower) const {
    // A drive of 0 (a directory on no drive) matches no entry.
    if (lower == 0) return -1;
    for (size_t i = 0; i < letters_.size(); ++i)
        if (letters_[i] == lower) return static_cast<int>(i);
    return -1;
}

void RegisterDriveComboBoxClasses() {
    TClassRegistrar<TDriveComboBox>("TDriveComboBox", "TWinControl")
        .Event("OnChange", &TDriveComboBox::OnChange);
}

}  // namespace forms
