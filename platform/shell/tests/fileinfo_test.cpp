#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/fileinfo.h"
#include "shell/imagelist.h"
#include "shell/qt/imagelist_qt.h"
#include "win/tests/sandbox.h"

namespace shell {
namespace {

constexpr win::UINT kFileListFlags = SHGFI_SYSICONINDEX | SHGFI_ATTRIBUTES | SHGFI_TYPENAME;

// Drive C: is a temporary folder.
class FileInfoTest : public win::testing::DriveSandbox {
  protected:
    void SetUp() override {
        DriveSandbox::SetUp();
        UseDrives("C=" + Base());
    }

    void Write(const std::string& name, const std::string& content) const {
        WriteText(name, content);
    }

    // What the disk browser asks for each listed file.
    static SHFILEINFOA Query(const std::string& windowsPath, DWORD_PTR* result = nullptr) {
        SHFILEINFOA info;
        std::memset(&info, 0x5A, sizeof info);  // the call must clear what it does not fill
        const DWORD_PTR got =
            SHGetFileInfoA(windowsPath.c_str(), 0, &info, sizeof info, kFileListFlags);
        if (result != nullptr) *result = got;
        return info;
    }
};

TEST_F(FileInfoTest, EmptyPathGivesTheSystemIconLists) {
    SHFILEINFOA info{};
    const DWORD_PTR small =
        SHGetFileInfoA("", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    const DWORD_PTR large = SHGetFileInfoA("", 0, &info, sizeof info, SHGFI_SYSICONINDEX);
    ASSERT_NE(small, 0u);
    ASSERT_NE(large, 0u);
    EXPECT_NE(small, large);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(small)->Width(), 16);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(large)->Width(), 32);
    EXPECT_EQ(SHGetFileInfoA("", 0, &info, sizeof info, SHGFI_TYPENAME), 0u);
}

struct TypeCase {
    const char* name;
    std::string content;
    const char* typeName;
    mode_t mode = 0644;
};

void PrintTo(const TypeCase& c, std::ostream* out) {
    *out << c.name;
}

class FileTypeNameTest : public FileInfoTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(FileTypeNameTest, TypeNameComesFromTheNameAlone) {
    const TypeCase& c = GetParam();
    Write(c.name, c.content);
    ASSERT_EQ(::chmod(Host(c.name).c_str(), c.mode), 0);
    DWORD_PTR result = 0;
    const SHFILEINFOA info = Query(std::string("C:\\") + c.name, &result);
    EXPECT_STREQ(info.szTypeName, c.typeName);
    EXPECT_EQ(result, SHGetFileInfoA("", 0, nullptr, 0, SHGFI_SYSICONINDEX));
    EXPECT_EQ(info.hIcon, nullptr);
    EXPECT_EQ(info.szDisplayName[0], '\0');
    EXPECT_NE(info.dwAttributes & SFGAO_STREAM, 0u);
    EXPECT_EQ(info.dwAttributes & SFGAO_FOLDER, 0u);
}

// The content never counts: a PNG picture under a text file's name is a text file, and a name
// that no pattern claims is a file of its extension, whatever it holds.
INSTANTIATE_TEST_SUITE_P(
    Files, FileTypeNameTest,
    ::testing::Values(TypeCase{"notes.txt", "hello\n", "plain text document"},
                      TypeCase{"picture.txt", "\x89PNG\r\n\x1a\n", "plain text document"},
                      TypeCase{"REPORT.PDF", "%PDF-1.4\n", "PDF document"},
                      TypeCase{"Makefile", "all:\n", "Makefile build file"},
                      TypeCase{"notes.zz9", "Plain words for a person to read.\n", "ZZ9 File"},
                      TypeCase{"backup.tar.Part1", "", "PART1 File"},
                      TypeCase{"image", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "File"},
                      TypeCase{"nothing", "", "File"},
                      // A program: a file that may be run, whose name no pattern claims.
                      TypeCase{"tool",
                               "\x7f"
                               "ELF",
                               "executable", 0755},
                      TypeCase{"run.sh", "#!/bin/sh\n", "shell script", 0755}));

TEST_F(FileInfoTest, FilesOfOneTypeShareAnIconIndex) {
    Write("a.txt", "a");
    Write("b.TXT", "b");
    Write("c", "plain text without a name pattern\n");
    Write("d.zz9", "x");
    MakeFolder("sub");
    const int a = Query("C:\\a.txt").iIcon;
    EXPECT_EQ(Query("C:\\b.TXT").iIcon, a);
    // Files of no known type show the icon of an unknown file, the first of the list.
    EXPECT_EQ(Query("C:\\c").iIcon, 0);
    EXPECT_EQ(Query("C:\\d.zz9").iIcon, 0);
    EXPECT_NE(a, 0);

    const SHFILEINFOA folder = Query("C:\\sub\\");
    EXPECT_STREQ(folder.szTypeName, "folder");
    EXPECT_NE(folder.dwAttributes & SFGAO_FOLDER, 0u);
    EXPECT_NE(folder.iIcon, a);

    const DWORD_PTR small = SHGetFileInfoA("", 0, nullptr, 0, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    const ImageList& list = *reinterpret_cast<HIMAGELIST>(small);
    EXPECT_LT(a, list.Count());
    EXPECT_LT(folder.iIcon, list.Count());
    EXPECT_FALSE(ImageListIcon(list, a).isNull());
    EXPECT_FALSE(ImageListIcon(list, folder.iIcon).isNull());
    EXPECT_TRUE(ImageListIcon(list, list.Count()).isNull());
}

// Types found by a name's extension are kept per extension: later names with it must still be
// typed by every pattern that claims the whole name, and letter case of the extension counts
// where the database says so.
TEST_F(FileInfoTest, NamesSharingAnExtensionShareATypeUnlessAnotherPatternClaimsTheName) {
    const struct {
        const char* name;
        const char* typeName;
    } cases[] = {{"notes.txt", "plain text document"},
                 {"notes.txt~", "backup file"},
                 {"other.txt", "plain text document"},
                 {"abc.vdr", "VDR File"},
                 {"001.vdr", "MPEG video"},
                 {"0001.vdr", "VDR File"},
                 {"clip.anim5", "ANIM animation"},
                 {"clip.anim0", "ANIM0 File"},
                 {"libz.so.1", "shared library"},
                 {"main.c", "C source code"},
                 {"main.C", "C++ source code"}};
    for (const auto& c : cases) Write(c.name, "x\n");
    for (const auto& c : cases)
        EXPECT_STREQ(Query(std::string("C:\\") + c.name).szTypeName, c.typeName) << c.name;
}

TEST_F(FileInfoTest, LookupIgnoresLetterCaseLikeWindows) {
    Write("Mixed.txt", "x");
    EXPECT_STREQ(Query("c:\\MIXED.TXT").szTypeName, "plain text document");
}

TEST_F(FileInfoTest, AttributesTellHiddenAndReadOnlyNames) {
    Write(".hidden.txt", "x");
    Write("locked.txt", "x");
    ::chmod(Host("locked.txt").c_str(), 0444);
    EXPECT_NE(Query("C:\\.hidden.txt").dwAttributes & SFGAO_HIDDEN, 0u);
    EXPECT_EQ(Query("C:\\locked.txt").dwAttributes & SFGAO_HIDDEN, 0u);
    if (::geteuid() != 0) {  // root may write anything
        EXPECT_NE(Query("C:\\locked.txt").dwAttributes & SFGAO_READONLY, 0u);
    }
}

TEST_F(FileInfoTest, UnknownPathLeavesTheRecordZeroed) {
    for (const char* path : {"C:\\missing.txt", "C:\\no\\such\\folder\\x.txt", "Q:\\x.txt"}) {
        DWORD_PTR result = 1;
        const SHFILEINFOA info = Query(path, &result);
        SHFILEINFOA zero;
        std::memset(&zero, 0, sizeof zero);
        EXPECT_EQ(result, 0u) << path;
        EXPECT_EQ(std::memcmp(&info, &zero, sizeof info), 0) << path;
    }
}

}  // namespace
}  // namespace shell
