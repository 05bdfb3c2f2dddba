/*
 * Shows a folder's path and subfolders in a list box, and moves the process's current directory
 * when an entry is opened. ReadEntries splits directory_ into the root and one entry per path
 * component, and counts them in pathEntries_. It then appends the subfolders found by a directory
 * search, sorted, and selects the last path entry. EntryDirectory rebuilds a folder from those
 * entries. OpenEntry passes that folder to SetDirectory, which checks that it can be read before
 * changing directory, and then raises OnChange.
 */
#include "forms/dirlistbox.h"

#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "rtl/exceptions.h"
#include "rtl/files.h"
#include "win/drives.h"

namespace forms {

namespace {

bool IsDotEntry(const AnsiString& name) {
    return name == "." || name == "..";
}

// Raises the error that keeps a folder from being listed, if any.
void CheckReadable(const AnsiString& folder) {
    rtl::TSearchRec sr;
    const int result =
        rtl::FindFirst(rtl::IncludeTrailingBackslash(folder) + "*.*", rtl::faAnyFile, sr);
    // Closed before the result is checked, so a throw below leaves no search open.
    rtl::FindClose(sr);
    // An empty folder (a root has no "." entries) reads as "no file found".
    if (result != 0 && result != static_cast<int>(win::ERROR_FILE_NOT_FOUND))
        throw rtl::EInOutError(result);
}

}  // namespace

TDirectoryListBox::TDirectoryListBox(TComponent* AOwner)
    : TCustomListBox(AOwner), directory_(win::GetCurrentDirectory()) {}

void TDirectoryListBox::SetDirectory(const AnsiString& value) {
    // Checked first, so a folder that cannot be read raises its error before the current directory
    // moves.
    CheckReadable(value);
    if (!win::SetCurrentDirectory(value))
        throw rtl::EInOutError(static_cast<int>(win::GetLastError()));
    // Read back from the system rather than copied from value, so a relative value is stored as a
    // full path.
    directory_ = win::GetCurrentDirectory();
    ReadEntries();
}

AnsiString TDirectoryListBox::EntryDirectory(int index) {
    const rtl::TStrings& entries = *Items();
    // An index out of range gives an empty path, which OpenEntry takes as nothing to open.
    if (index < 0 || index >= entries.Count()) return {};
    AnsiString path = entries[0];  // the root, "C:\"
    // With C:\a\b current and subfolders x and y, the entries are C:\, a, b, x, y and pathEntries_
    // is 3. Index 2 joins C:\, a and b into C:\a\b; index 3 joins the same and then adds x, giving
    // C:\a\b\x.
    const int last = index < pathEntries_ ? index : pathEntries_ - 1;
    for (int i = 1; i <= last; ++i) path = rtl::IncludeTrailingBackslash(path) + entries[i];
    if (index >= pathEntries_) path = rtl::IncludeTrailingBackslash(path) + entries[index];
    return path;
}

void TDirectoryListBox::OpenEntry(int index) {
    const AnsiString folder = EntryDirectory(index);
    if (folder.empty()) return;
    SetDirectory(folder);
    Change();
}

int TDirectoryListBox::EntryIndent(TPeerKey, int index) const {
    // Path entries are indented by their depth; every subfolder shares one indent, a step below
    // the current folder.
    return index < pathEntries_ ? index : pathEntries_;
}

TListBoxGlyph TDirectoryListBox::EntryGlyph(TPeerKey, int index) const {
    return index < pathEntries_ ? TListBoxGlyph::OpenFolder : TListBoxGlyph::ClosedFolder;
}

void TDirectoryListBox::DblClick() {
    // Only a double click that landed on an entry opens it; the inherited handler runs after the
    // directory has changed.
    if (PressedOnEntry()) OpenEntry(ItemIndex());
    TCustomListBox::DblClick();
}

bool TDirectoryListBox::KeyPress(char& key) {
    // Enter is acted on only when the base KeyPress returns true, and the result is then true.
    if (!TCustomListBox::KeyPress(key)) return false;
    if (key == '\r' && ItemIndex() >= 0) OpenEntry(ItemIndex());
    return true;
}

void TDirectoryListBox::ReadEntries() {
    std::vector<AnsiString> entries;
    pathEntries_ = 0;
    if (!directory_.empty()) {
        // "C:\a\b": the root "C:\", then "a" and "b".
        const auto rootEnd = directory_.find('\\');
        entries.push_back(directory_.substr(0, rootEnd + 1));
        for (auto at = rootEnd + 1; at < directory_.size();) {
            auto end = directory_.find('\\', at);
            if (end == AnsiString::npos) end = directory_.size();
            // The test end > at skips empty components, such as one from a doubled backslash.
            if (end > at) entries.push_back(directory_.substr(at, end - at));
            at = end + 1;
        }
        // Taken before the subfolders are appended, so it counts the root and the path components
        // alone.
        pathEntries_ = static_cast<int>(entries.size());

        // Folders only; hidden and system ones are not named, so the search leaves them out.
        std::vector<AnsiString> folders;
        rtl::TSearchRec sr;
        // A faDirectory search still returns plain files, so the attribute is tested again for
        // each entry.
        if (rtl::FindFirst(rtl::IncludeTrailingBackslash(directory_) + "*.*", rtl::faDirectory,
                           sr) == 0) {
            do {
                if ((sr.Attr & rtl::faDirectory) != 0 && !IsDotEntry(sr.Name))
                    folders.push_back(sr.Name);
            } while (rtl::FindNext(sr) == 0);
            rtl::FindClose(sr);
        }
        for (AnsiString& folder : SortedByName(std::move(folders)))
            entries.push_back(std::move(folder));
    }
    // The current folder is the last path entry; with an empty directory_ this is -1, so nothing
    // is selected.
    const int selected = pathEntries_ - 1;
    SetEntries(std::move(entries), selected);
}

void TDirectoryListBox::Change() {
    if (OnChange) OnChange(this);
}

void RegisterDirectoryListBoxClasses() {
    TClassRegistrar<TDirectoryListBox>("TDirectoryListBox", "TCustomListBox")
        .Event("OnChange", &TDirectoryListBox::OnChange);
}

}  // namespace forms
