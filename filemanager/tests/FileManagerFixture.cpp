/*
 * Builds the test drive and gives the tests ways to start the forms and to read what they show.
 * SetUp makes c holding work, with Docs, Empty and three text files, maps drive C to c and enters
 * c/work, so forms created by Start open on C:\work. Row and On find a shown file-list entry by
 * name, Entries reads any list's items, and BoxTexts gathers the texts of the message boxes shown
 * so far.
 */
#include "FileManagerFixture.h"

#include <algorithm>
#include <filesystem>

#include "forms/application.h"
#include "testing/driver.h"

namespace filemanagertest {

void FileManager::SetUp() {
    DriveSandbox::SetUp();
    // The sandbox root gets every permission bit, as each folder made through Folder does.
    std::filesystem::permissions(Host(""), std::filesystem::perms(0777));
    for (const char* folder : {"c", "c/work", "c/work/Docs", "c/work/Empty"}) Folder(folder);
    WriteText("c/work/notes.txt", "one\ntwo");
    // Unlike notes.txt, this file ends its line with CR LF.
    WriteText("c/work/Unit1.pas", "unit Unit1;\r\n");
    WriteText("c/work/Docs/guide.txt", "read me");
    UseDrives("C=c");
    ChangeTo("c/work");
}

void FileManager::Start() {
    forms::Application->CreateForm(Ddfman::Form1);
    forms::Application->CreateForm(Ddmemo::MemoForm);
    driver::StartApplication();
}

void FileManager::Folder(const std::string& relative) const {
    MakeFolder(relative);
    std::filesystem::permissions(Host(relative), std::filesystem::perms(0777));
}

int FileManager::Row(const std::string& name) const {
    const Texts rows = driver::ShownRows(*Ddfman::Form1->FileListBox1);
    const auto found = std::find(rows.begin(), rows.end(), name);
    // Throwing here fails whichever test asked for a name the list does not show.
    if (found == rows.end()) throw std::runtime_error(name + " is not listed");
    // The position among the shown rows is the list index, e.g. Unit1.pas in C:\work is row 1.
    return static_cast<int>(found - rows.begin());
}

forms::TPoint FileManager::On(const std::string& name) const {
    return driver::RowPoint(*Ddfman::Form1->FileListBox1, Row(name));
}

Texts FileManager::Entries(forms::TCustomListBox& box) {
    const rtl::TStrings& items = *box.Items();
    Texts texts;
    for (int i = 0; i < items.Count(); ++i) texts.push_back(items[i]);
    return texts;
}

Texts FileManager::BoxTexts() {
    Texts texts;
    for (const driver::BoxRecord& box : driver::Boxes()) texts.push_back(box.info.Text);
    return texts;
}

}  // namespace filemanagertest
