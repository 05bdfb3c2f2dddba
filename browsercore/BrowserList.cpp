// The file list of the listed folder and the name of the file clicked last.
#include <cstring>
#include <unordered_map>

#include "BrowserCore.h"
#include "rtl/dates.h"
#include "rtl/strutils.h"

namespace BrowserCore {

using namespace forms;

namespace {

AnsiString AttributeLetters(int attr) {
    AnsiString letters;
    if (attr & rtl::faReadOnly) letters += 'R';
    if (attr & rtl::faHidden) letters += 'H';
    if (attr & rtl::faSysFile) letters += 'S';
    if (attr & rtl::faArchive) letters += 'A';
    return letters;
}

// Whole kilobytes, remainder dropped, and never less than 1.
AnsiString SizeText(std::int64_t bytes) {
    const std::int64_t kb = bytes / 1024;
    return std::to_string(kb == 0 ? 1 : kb) + "KB";
}

}  // namespace

shell::SHFILEINFOA GetShellFileInfo(const AnsiString& Path) {
    shell::SHFILEINFOA info{};
    shell::SHGetFileInfoA(
        Path.c_str(), 0, &info, sizeof info,
        shell::SHGFI_SYSICONINDEX | shell::SHGFI_ATTRIBUTES | shell::SHGFI_TYPENAME);
    return info;
}

void TBrowserForm::FillFileList() {
    TListItems* items = ListView1->Items();
    items->BeginUpdate();
    items->Clear();
    items->EndUpdate();

    rtl::TSearchRec sr;
    if (rtl::FindFirst(CurrentDir + "*.*", rtl::faAnyFile, sr) != 0) return;
    // The files of a folder share few distinct times: each date text is made once per fill.
    std::unordered_map<int, AnsiString> dateTexts;
    AnsiString path;  // each file's, in one buffer for the whole fill
    do {
        if (IsDirectoryEntry(sr)) continue;
        path.assign(CurrentDir).append(sr.Name);
        const shell::SHFILEINFOA info = GetShellFileInfo(path);
        const AnsiString typeName(info.szTypeName,
                                  ::strnlen(info.szTypeName, sizeof info.szTypeName));
        TListItem* item = items->Add();
        item->SetCaption(rtl::LowerCase(sr.Name));  // only A to Z are folded
        item->SetImageIndex(info.iIcon);
        item->SubItems()->Add(SizeText(sr.Size));
        item->SubItems()->Add(typeName);
        item->SubItems()->Add(AttributeLetters(sr.Attr));
        auto [date, isNew] = dateTexts.try_emplace(sr.Time);
        if (isNew) date->second = rtl::DateTimeToStr(rtl::FileDateToDateTime(sr.Time));
        item->SubItems()->Add(date->second);
    } while (rtl::FindNext(sr) == 0);
    rtl::FindClose(sr);
}

void TBrowserForm::ListView1Click(TObject* /*Sender*/) {
    TListItem* selected = ListView1->Selected();
    SelectedName = selected != nullptr ? selected->Caption() : AnsiString();
    StatusBar1->Panels()->Items(1)->SetText(SelectedName);
}

}  // namespace BrowserCore
