/*
 * Tests TStringList's LoadFromFile and SaveToFile against files on the temporary drive C:. Loading
 * splits at CR, LF or CR LF, ends at the first NUL, replaces the list only when it succeeds, and
 * fails while any other handle is open on the file. Saving writes CR LF after every line. When
 * creating or writing fails, saving raises a distinct exception and keeps the old file.
 */
#include <gtest/gtest.h>

#include <vector>

#include "file_size_limit.h"
#include "rtl/classes.h"
#include "rtl/exceptions.h"
#include "rtl/files.h"
#include "temp_drive.h"

namespace rtl {
namespace {

using Lines = std::vector<std::string>;

// Copies a list into a vector so that whole lists compare with EXPECT_EQ and print readably on
// failure.
Lines LinesOf(const TStrings& list) {
    Lines lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
    return lines;
}

class TextFile : public tests::TempDriveTest {};

TEST_F(TextFile, LoadSplitsAtEveryLineEndAndStopsAtNul) {
    // "a\n\rb" gives an empty middle line because LF then CR are two line ends, while a single
    // trailing line end adds no empty line.
    const struct {
        std::string bytes;
        Lines lines;
    } table[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\n\n", {"a", ""}},
        {"a\r", {"a"}},
        {"a\n\rb", {"a", "", "b"}},
        {std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
        {" x \t\r\n\r\n", {" x \t", ""}},
        {"", {}},
    };
    for (const auto& row : table) {
        WriteText("Iconbar.sav", row.bytes);
        TStringList list;
        // The list holds "old" before each load, so every row also checks that loading replaces
        // the list instead of appending to it.
        list.Add("old");
        list.LoadFromFile("Iconbar.sav");
        EXPECT_EQ(LinesOf(list), row.lines) << testing::PrintToString(row.bytes);
    }
}

TEST_F(TextFile, LoadFailsForMissingOrSharedFile) {
    TStringList list;
    list.Add("kept");
    try {
        list.LoadFromFile("Iconbar.sav");
        ADD_FAILURE();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file Iconbar.sav");
    }
    // A failed load leaves the list as it was.
    EXPECT_EQ(LinesOf(list), Lines{"kept"});

    // The load shares the file with nobody, so any open handle keeps it out.
    WriteText("Iconbar.sav", "x\r\n");
    const THandle held = FileOpen("C:\\Iconbar.sav", fmOpenRead | fmShareDenyNone);
    ASSERT_NE(held, win::INVALID_HANDLE_VALUE);
    EXPECT_THROW(list.LoadFromFile("C:\\Iconbar.sav"), EFOpenError);
    FileClose(held);
    // Once the other handle is closed, the same load succeeds and replaces "kept".
    list.LoadFromFile("C:\\Iconbar.sav");
    EXPECT_EQ(LinesOf(list), Lines{"x"});
}

TEST_F(TextFile, SaveEndsEveryLineWithCrLfAndReplacesTheFile) {
    WriteText("Iconbar.sav", "a much longer old content\r\n");
    TStringList list;
    for (const char* line : {"C:\\a b.exe", "", "last"}) list.Add(line);
    list.SaveToFile("Iconbar.sav");
    // The shorter new text replaces the old wholly; no tail of the longer old content remains.
    EXPECT_EQ(ReadText("Iconbar.sav"), "C:\\a b.exe\r\n\r\nlast\r\n");

    TStringList empty;
    // An empty list saves an empty file, and the upper-case name reaches the same file.
    empty.SaveToFile("C:\\ICONBAR.SAV");
    EXPECT_EQ(ReadText("Iconbar.sav"), "");
}

TEST_F(TextFile, SaveFailsToCreateAndLeavesTheOldFile) {
    TStringList list;
    list.Add("new");
    // A folder under the name makes creating the file fail with EFCreateError.
    MakeFolder("Iconbar.sav");
    try {
        list.SaveToFile("Iconbar.sav");
        ADD_FAILURE();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file Iconbar.sav");
    }

    WriteText("other.sav", "old\r\n");
    const THandle held = FileOpen("C:\\other.sav", fmOpenRead | fmShareDenyWrite);
    ASSERT_NE(held, win::INVALID_HANDLE_VALUE);
    // A handle that denies writes makes the save fail at creation, and the old bytes stay.
    EXPECT_THROW(list.SaveToFile("C:\\other.sav"), EFCreateError);
    FileClose(held);
    EXPECT_EQ(ReadText("other.sav"), "old\r\n");
}

TEST_F(TextFile, SaveRaisesWriteErrorWhenTheDiskIsFullAndLeavesTheOldFile) {
    WriteText("Iconbar.sav", "C:\\old.exe\r\n");
    TStringList list;
    list.Add("line");
    // A limit of 0 still lets the file be created but stores no byte, so the failure comes at
    // writing, as EWriteError rather than EFCreateError.
    tests::FileSizeLimit full(0);
    try {
        list.SaveToFile("Iconbar.sav");
        ADD_FAILURE();
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), "Stream write error");
    }
    EXPECT_EQ(ReadText("Iconbar.sav"), "C:\\old.exe\r\n");
}

}  // namespace
}  // namespace rtl
