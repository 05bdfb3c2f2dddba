#include <gtest/gtest.h>

#include <filesystem>

#include "sandbox.h"
#include "win/drives.h"
#include "win/fileapi.h"

namespace win {
namespace {

class PathsTest : public testing::DriveSandbox {
  protected:
    void SetUp() override {
        DriveSandbox::SetUp();
        WriteText("c/Dir/File.txt", "x");
        MakeFolder("c/Work");
        WriteText("c/sub/d/Data/x.txt", "x");
        UseDrives("C=c;D=c/sub/d");
        ChangeTo("c/Work");
    }
};

TEST_F(PathsTest, WindowsPathsBecomeHostPaths) {
    const struct {
        const char* windows;
        std::optional<std::string> host;
    } cases[] = {
        {"C:\\", Host("c")},
        {"c:\\dir\\file.txt", Host("c/Dir/File.txt")},
        {"C:\\DIR\\FILE.TXT", Host("c/Dir/File.txt")},
        {"C:\\Dir\\File.txt", Host("c/Dir/File.txt")},
        {"C:\\dir\\New.Txt", Host("c/Dir/New.Txt")},       // a new name is kept as given
        {"C:\\Nope\\Deeper\\X", Host("c/Nope/Deeper/X")},  // so is all below a missing folder
        {"C:\\Dir\\..\\dir\\.\\file.TXT", Host("c/Dir/File.txt")},
        {"C:\\..\\..\\dir", Host("c/Dir")},  // ".." stops at the drive's root
        {"C:\\dir\\\\file.txt", Host("c/Dir/File.txt")},
        {"C:\\dir\\", Host("c/Dir")},
        {"file.txt", Host("c/Work/file.txt")},  // against the current directory
        {"..\\DIR", Host("c/Dir")},
        {"\\dir", Host("c/Dir")},  // the root of the current drive
        {"C:", Host("c/Work")},    // the current directory of drive C
        {"c:new", Host("c/Work/new")},
        {"D:data", Host("c/sub/d/Data")},  // D is not current: its root
        {"d:/DATA/X.TXT", Host("c/sub/d/Data/x.txt")},
        {"Q:\\x", std::nullopt},
        {"", std::nullopt},
        {"\\\\server\\share\\x", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ToHostPath(c.windows), c.host) << c.windows;
}

TEST_F(PathsTest, HostPathsBecomeWindowsPathsWithUpperCaseLetters) {
    const struct {
        std::string host;
        std::optional<std::string> windows;
    } cases[] = {
        {Host("c"), "C:\\"},
        {Host("c/"), "C:\\"},
        {Host("c/Dir/File.txt"), "C:\\Dir\\File.txt"},
        {Host("c/sub"), "C:\\sub"},
        {Host("c/sub/d"), "D:\\"},
        {Host("c/sub/d/Data/x.txt"), "D:\\Data\\x.txt"},
        {Host("c/sub/dx"), "C:\\sub\\dx"},
        {Host("c/Dir/../Work/./a"), "C:\\Work\\a"},
        {"rel/name", "C:\\Work\\rel\\name"},
        {Host("cx"), std::nullopt},
        {"/", std::nullopt},
        // Characters that a Windows name cannot hold stand in it as private-use characters.
        {Host("c/a\\b.txt"), "C:\\a\uF05Cb.txt"},
        {Host("c/a\\b/x.txt"), "C:\\a\uF05Cb\\x.txt"},
        {Host("c/c:passwd"), "C:\\c\uF03Apasswd"},
        {Host("c/what?*\"<>|"), "C:\\what\uF03F\uF02A\uF022\uF03C\uF03E\uF07C"},
        {Host("c/a\uF03Ab"), std::nullopt},  // its name would come back as "a:b"
        {Host("c/a\uF03Ab/x.txt"), std::nullopt},
        {Host("c/a\uF041b"), "C:\\a\uF041b"},  // a private-use character that stands for none
        // So do control characters and each byte that is not part of valid UTF-8.
        {Host("c/two\nlines.txt"), "C:\\two\uF00Alines.txt"},
        {Host("c/tab\there\x1F"), "C:\\tab\uF009here\uF01F"},
        {Host("c/caf\xE9.txt"), "C:\\caf\uF0E9.txt"},
        {Host("c/\xE2\x82 \xC3\xA9 \xC0\xAF \xED\xA0\x80"),
         "C:\\\uF0E2\uF082 \u00E9 \uF0C0\uF0AF \uF0ED\uF0A0\uF080"},
        {Host("c/a\uF00Ab"), std::nullopt},
        {Host("c/a\uF0E9b"), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ToWindowsPath(c.host), c.windows) << c.host;
}

TEST_F(PathsTest, NamesWithCharactersWindowsRefusesAreReachedThroughTheirStandIns) {
    for (const char* name :
         {"a\\b.txt", "c:passwd", "what?.txt", "\"q\"<>|*", "two\nlines.txt", "caf\xE9.txt"})
        WriteText(std::string("c/Dir/") + name, name);
    WriteText("c/passwd", "another file");
    const struct {
        const char* windows;
        std::optional<std::string> host;
    } cases[] = {
        {"C:\\Dir\\a\uF05Cb.txt", Host("c/Dir/a\\b.txt")},
        {"C:\\DIR\\A\uF05CB.TXT", Host("c/Dir/a\\b.txt")},
        {"C:\\Dir\\c\uF03Apasswd", Host("c/Dir/c:passwd")},
        {"C:\\Dir\\what\uF03F.txt", Host("c/Dir/what?.txt")},
        {"C:\\Dir\\\uF022q\uF022\uF03C\uF03E\uF07C\uF02A", Host("c/Dir/\"q\"<>|*")},
        {"C:\\Dir\\new\uF03F", Host("c/Dir/new?")},  // a new name too
        {"C:\\Dir\\two\uF00Alines.txt", Host("c/Dir/two\nlines.txt")},
        {"C:\\DIR\\CAF\uF0E9.TXT", Host("c/Dir/caf\xE9.txt")},
    };
    for (const auto& c : cases) EXPECT_EQ(ToHostPath(c.windows), c.host) << c.windows;
}

TEST_F(PathsTest, ANameWithACharacterWindowsRefusesIsInvalid) {
    for (const char* name :
         {"C:\\Dir\\c:passwd", "C:\\Dir\\what?.txt", "C:\\Dir\\a*b", "C:\\x\"y", "C:\\a<b",
          "C:\\a>b", "C:\\a|b", "C:\\Dir:\\File.txt",
          // Controls and stray bytes are written only as their stand-ins.
          "C:\\Dir\\two\nlines.txt", "C:\\Dir\\caf\xE9.txt", "C:\\Dir\\tab\tx",
          // Stand-ins of bytes that together make a character would be a second name for it.
          "C:\\Dir\\caf\uF0C3\uF0A9.txt"}) {
        SetLastError(0);
        EXPECT_EQ(ToHostPath(name), std::nullopt) << name;
        EXPECT_EQ(GetFileAttributesA(name), INVALID_FILE_ATTRIBUTES) << name;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME) << name;
    }
}

TEST_F(PathsTest, AFolderNamedThroughASymbolicLinkStillFindsItsDrive) {
    std::filesystem::create_directory_symlink(Host("c"), Host("link"));
    UseDrives("C=link");
    EXPECT_EQ(ToHostPath("C:\\Dir"), Host("c/Dir"));
    EXPECT_EQ(ToWindowsPath(Host("link/Dir")), "C:\\Dir");
    EXPECT_EQ(ToWindowsPath(Host("c/Dir")), "C:\\Dir");
}

TEST_F(PathsTest, AnExactMatchWinsOverOneThatDiffersInCase) {
    WriteText("c/Dir/file.txt", "y");  // beside File.txt, on a case-sensitive host folder
    EXPECT_EQ(ToHostPath("C:\\dir\\file.txt"), Host("c/Dir/file.txt"));
    EXPECT_EQ(ToHostPath("C:\\dir\\File.txt"), Host("c/Dir/File.txt"));
    // With no exact match, the least of the candidates in byte order, whatever the folder's order.
    EXPECT_EQ(ToHostPath("C:\\dir\\FILE.txt"), Host("c/Dir/File.txt"));
}

TEST_F(PathsTest, NonAsciiNamesMatchWithoutRegardToCase) {
    WriteText("c/Ärger/Öl.txt", "x");
    EXPECT_EQ(ToHostPath("C:\\äRGER\\öL.TXT"), Host("c/Ärger/Öl.txt"));
    EXPECT_EQ(ToHostPath("C:\\Arger"), Host("c/Arger"));  // no accent folding
}

TEST_F(PathsTest, FullPathNamesAreMadeAgainstTheCurrentDirectoryByTextAlone) {
    const struct {
        const char* name;
        const char* full;
        const char* filePart;  // nullptr: the full path ends in a separator or is a root
    } cases[] = {
        {"a.txt", "C:\\Work\\a.txt", "a.txt"},
        {"..\\Dir\\File.txt", "C:\\Dir\\File.txt", "File.txt"},
        {"c:\\x\\..\\y\\", "C:\\y\\", nullptr},
        {"C:\\dir\\.", "C:\\dir", "dir"},  // no lookup: the case stays as written
        {"c:", "C:\\Work", "Work"},
        {"d:", "D:\\", nullptr},
        {"d:x/y", "D:\\x\\y", "y"},
        {"Q:\\some\\path", "Q:\\some\\path", "path"},  // a drive need not exist
        {"\\top", "C:\\top", "top"},
    };
    for (const auto& c : cases) {
        char buffer[260];
        char* filePart = buffer;
        const DWORD length = GetFullPathNameA(c.name, sizeof buffer, buffer, &filePart);
        EXPECT_EQ(std::string(buffer, length), c.full) << c.name;
        EXPECT_EQ(filePart != nullptr ? std::string(filePart) : "(none)",
                  c.filePart != nullptr ? c.filePart : "(none)")
            << c.name;
        EXPECT_EQ(GetFullPathName(c.name), c.full) << c.name;
    }
}

TEST_F(PathsTest, FullPathNameReportsTheSizeNeededWhenTheBufferIsShort) {
    char buffer[8] = "unset";
    EXPECT_EQ(GetFullPathNameA("a.txt", sizeof buffer, buffer, nullptr),
              14u);  // "C:\Work\a.txt" + NUL
    EXPECT_STREQ(buffer, "unset");
    char exact[14];
    EXPECT_EQ(GetFullPathNameA("a.txt", sizeof exact, exact, nullptr), 13u);
    EXPECT_STREQ(exact, "C:\\Work\\a.txt");
}

TEST_F(PathsTest, RelativeNamesFailWhenTheCurrentDirectoryIsOnNoDrive) {
    MakeFolder("outside");
    ChangeTo("outside");
    char buffer[260];
    SetLastError(0);
    EXPECT_EQ(GetFullPathNameA("a.txt", sizeof buffer, buffer, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(ToHostPath("a.txt"), std::nullopt);
    EXPECT_EQ(ToHostPath("C:\\Dir"), Host("c/Dir"));
    EXPECT_EQ(GetFullPathName(""), "");
}

}  // namespace
}  // namespace win
