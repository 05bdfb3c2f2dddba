/*
 * Tests name splitting, existence checks, renames, deletes, drive sizes and handle reads and
 * writes through the C: drive that TempDriveTest sets up over a host folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "rtl/files.h"
#include "temp_drive.h"

namespace rtl {
namespace {

TEST(FileNames, ExtensionIsFromTheLastDotOfTheNamePart) {
    // The name part starts after the last backslash or colon, so a dot in a folder or before a
    // drive colon never starts an extension, while a trailing dot alone gives ".".
    const std::pair<const char*, const char*> table[] = {
        {"notes.txt", ".txt"},      {"archive.tar.gz", ".gz"}, {"ends.", "."},
        {"C:\\src.d\\readme", ""},  {"Makefile", ""},          {"C:\\a\\Notes.Txt", ".Txt"},
        {"c:.profile", ".profile"}, {"c:x.d:y", ""},           {"", ""},
    };
    for (const auto& [name, ext] : table) EXPECT_EQ(ExtractFileExt(name), ext) << name;
}

TEST(FileNames, NameAndPathSplitAfterTheLastBackslashOrColon) {
    const struct {
        const char* full;
        const char* path;
        const char* name;
    } table[] = {
        {"C:\\dir\\sub\\a.txt", "C:\\dir\\sub\\", "a.txt"},
        {"C:a.txt", "C:", "a.txt"},
        {"a.txt", "", "a.txt"},
        {"C:\\dir\\", "C:\\dir\\", ""},
        {"C:\\d\xC3\xA9j\xC3\xA0\\\xC3\xA9t\xC3\xA9.txt", "C:\\d\xC3\xA9j\xC3\xA0\\",
         "\xC3\xA9t\xC3\xA9.txt"},
    };
    // The path keeps its final separator, so path plus name rebuilds the full text; multibyte
    // UTF-8 names split only at the backslash.
    for (const auto& row : table) {
        EXPECT_EQ(ExtractFilePath(row.full), row.path) << row.full;
        EXPECT_EQ(ExtractFileName(row.full), row.name) << row.full;
    }
}

class FilesOnDisk : public tests::TempDriveTest {};

// Lookup ignores case and resolves a relative name against the current directory; a folder, even
// one named like a file, and the empty name are not files.
TEST_F(FilesOnDisk, FileExistsIsTrueForFilesOnly) {
    WriteText("Report.txt", "x");
    MakeFolder("folder.txt");
    EXPECT_TRUE(FileExists("C:\\Report.txt"));
    EXPECT_TRUE(FileExists("c:\\REPORT.TXT"));
    EXPECT_TRUE(FileExists("Report.txt"));
    EXPECT_FALSE(FileExists("C:\\folder.txt"));
    EXPECT_FALSE(FileExists("C:\\missing.txt"));
    EXPECT_FALSE(FileExists(""));
}

// Links count by their target: a link to a file exists, and one to a folder or to nothing does
// not, whatever the case of its name.
TEST_F(FilesOnDisk, FileExistsFollowsSymbolicLinks) {
    WriteText("Report.txt", "x");
    MakeFolder("folder");
    std::filesystem::create_symlink(Host("Report.txt"), Host("link.txt"));
    std::filesystem::create_symlink(Host("missing.txt"), Host("dangling.txt"));
    std::filesystem::create_symlink(Host("folder"), Host("folderlink"));
    EXPECT_TRUE(FileExists("C:\\link.txt"));
    EXPECT_FALSE(FileExists("C:\\dangling.txt"));
    EXPECT_FALSE(FileExists("C:\\DANGLING.TXT"));
    EXPECT_FALSE(FileExists("C:\\folderlink"));
}

// A rename onto an existing name fails and leaves the target's content; a second delete fails
// because nothing is left.
TEST_F(FilesOnDisk, RenameRefusesAnExistingTargetAndDeleteRemoves) {
    WriteText("a.txt", "a");
    WriteText("b.txt", "b");
    EXPECT_FALSE(RenameFile("C:\\a.txt", "C:\\b.txt"));
    EXPECT_EQ(ReadText("b.txt"), "b");
    EXPECT_TRUE(RenameFile("C:\\a.txt", "C:\\c.txt"));
    EXPECT_EQ(ReadText("c.txt"), "a");
    EXPECT_TRUE(DeleteFile("C:\\c.txt"));
    EXPECT_FALSE(FileExists("C:\\c.txt"));
    EXPECT_FALSE(DeleteFile("C:\\c.txt"));
}

// Drive 0 means the current drive and the letters count from 1, so 3 is C: and 26 is Z:; 27 names
// no letter at all.
TEST_F(FilesOnDisk, DiskSizeOfPresentAndAbsentDrives) {
    EXPECT_GT(DiskSize(3), 0);            // C:
    EXPECT_EQ(DiskSize(0), DiskSize(3));  // the current directory is on C:
    EXPECT_EQ(DiskSize(26), -1);          // no drive Z:
    EXPECT_EQ(DiskSize(27), -1);
}

// fmShareDenyWrite on the open handle makes a later create, which needs write access, fail with a
// sharing violation, while a read-only open that shares everything is still allowed.
TEST_F(FilesOnDisk, HandlesReadWriteAndHonourSharing) {
    const THandle out = FileCreate("C:\\data.bin");
    ASSERT_NE(out, win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(FileWrite(out, "hello", 5), 5);
    FileClose(out);

    const THandle in = FileOpen("C:\\DATA.BIN", fmOpenRead | fmShareDenyWrite);
    ASSERT_NE(in, win::INVALID_HANDLE_VALUE);
    // Writing is denied while it is open: creating the file again fails.
    EXPECT_EQ(FileCreate("C:\\data.bin"), win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(win::GetLastError(), win::ERROR_SHARING_VIOLATION);
    // Reading is shared.
    const THandle second = FileOpen("C:\\data.bin", fmOpenRead | fmShareDenyNone);
    EXPECT_NE(second, win::INVALID_HANDLE_VALUE);
    FileClose(second);

    char buffer[8] = {};
    // The read returns only the 5 bytes that are there, and 0 once at the end; the zeroed buffer
    // ends the string.
    EXPECT_EQ(FileRead(in, buffer, 8), 5);
    EXPECT_EQ(std::string(buffer), "hello");
    EXPECT_EQ(FileRead(in, buffer, 8), 0);
    FileClose(in);

    EXPECT_EQ(FileOpen("C:\\missing.bin", fmOpenRead), win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FileOpen("C:\\data.bin", 0x03), win::INVALID_HANDLE_VALUE);
}

}  // namespace
}  // namespace rtl
