#include "forms/filelistbox.h"

#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "rtl/exceptions.h"
#include "rtl/files.h"
#include "rtl/strutils.h"
#include "win/drives.h"

namespace forms {

TFileListBox::TFileListBox(TComponent* AOwner)
    : TCustomListBox(AOwner), directory_(win::GetCurrentDirectory()) {}

void TFileListBox::SetDirectory(const AnsiString& value) {
    if (rtl::UpperCase(value) == rtl::UpperCase(directory_)) return;
    if (!win::SetCurrentDirectory(value))
        throw rtl::EInOutError(static_cast<int>(win::GetLastError()));
    directory_ = win::GetCurrentDirectory();
    ReadEntries();
}

void TFileListBox::ReadEntries() {
    std::vector<AnsiString> names;
    if (!directory_.empty()) {
        // No attribute named: ordinary files only. A symbolic link that points nowhere is no
        // file, and is left out as a file that is not there.
        const AnsiString folder = rtl::IncludeTrailingBackslash(directory_);
        rtl::TSearchRec sr;
        if (rtl::FindFirst(folder + mask_, 0, sr) == 0) {
            do {
                if (rtl::FileExists(folder + sr.Name)) names.push_back(sr.Name);
            } while (rtl::FindNext(sr) == 0);
            rtl::FindClose(sr);
        }
    }
    SetEntries(SortedByName(std::move(names)), -1);
}

void RegisterFileListBoxClasses() {
    TClassRegistrar<TFileListBox>("TFileListBox", "TCustomListBox");
}

}  // namespace forms
