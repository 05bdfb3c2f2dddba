/*
 * Tests drop handles that hold a list of Windows file names, and the two steps that produce such
 * names: a text/uri-list becomes host paths, and host paths under a mapped drive folder become
 * Windows names. CreateDrop makes a handle. DragQueryFileA reads it, giving the count, a name's
 * length or a copy of the name. DragFinish releases it, after which LiveDrops falls back and the
 * handle answers nothing.
 */
#include "shell/dragdrop_host.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "win/tests/sandbox.h"

namespace {

using shell::CreateDrop;
using shell::DragFinish;
using shell::DragQueryFileA;

// An index of all ones asks for the number of names instead of one name, as the answer of 3 in the
// first test shows.
constexpr win::UINT kCount = 0xFFFFFFFF;

std::string Query(shell::HDROP drop, win::UINT index, win::UINT size) {
    char buffer[512];
    // Every byte starts as 'x', so the count the call returns must match the text up to the
    // terminator it wrote.
    std::memset(buffer, 'x', sizeof buffer);
    const win::UINT copied = DragQueryFileA(drop, index, buffer, size);
    std::string name(buffer);
    EXPECT_EQ(copied, name.size());
    return name;
}

class DropHandleTest : public ::testing::Test {
  protected:
    void TearDown() override { DragFinish(drop_); }
    shell::HDROP drop_ = CreateDrop({"C:\\a.txt", "C:\\docs\\b.pas", "D:\\"});
};

TEST_F(DropHandleTest, CountAndNamesInOrder) {
    EXPECT_EQ(DragQueryFileA(drop_, kCount, nullptr, 255), 3u);
    EXPECT_EQ(Query(drop_, 0, 255), "C:\\a.txt");
    EXPECT_EQ(Query(drop_, 1, 255), "C:\\docs\\b.pas");
    EXPECT_EQ(Query(drop_, 2, 255), "D:\\");
}

TEST_F(DropHandleTest, NullBufferGivesLengthNeeded) {
    // 13 is the length of C:\docs\b.pas without its terminator.
    EXPECT_EQ(DragQueryFileA(drop_, 1, nullptr, 0), 13u);
}

TEST_F(DropHandleTest, IndexPastTheEndGivesAnEmptyName) {
    EXPECT_EQ(Query(drop_, 3, 255), "");
}

// A name cut short could be another file's: one that does not fit is marked with '|', which no
// Windows name holds, and keeps its extension where that fits.
TEST_F(DropHandleTest, ANameThatDoesNotFitIsMarkedAsNoName) {
    // size counts the terminator. At 8 only 7 bytes are left, so 2 bytes of the name stay before
    // '|' and ".txt". At 5 the 5 bytes of "|.txt" no longer fit, so 3 stay before a bare '|'.
    EXPECT_EQ(Query(drop_, 0, 9), "C:\\a.txt");  // fits
    EXPECT_EQ(Query(drop_, 0, 8), "C:|.txt");
    EXPECT_EQ(Query(drop_, 0, 6), "|.txt");
    EXPECT_EQ(Query(drop_, 0, 5), "C:\\|");  // no room for the extension
    EXPECT_EQ(Query(drop_, 0, 2), "|");
    EXPECT_EQ(Query(drop_, 0, 1), "");
    // 13 leaves 12 bytes: 7 of the name, then '|' and ".pas", so "\b" is dropped.
    EXPECT_EQ(Query(drop_, 1, 13), "C:\\docs|.pas");
    char untouched = 'x';
    // A size of 0 writes nothing, not even a terminator, though a buffer is given.
    EXPECT_EQ(DragQueryFileA(drop_, 0, &untouched, 0), 0u);
    EXPECT_EQ(untouched, 'x');
}

TEST(DropHandle, ALongNameIsMarkedWithin254BytesWhenTold255) {
    const std::string name = "C:\\" + std::string(300, 'n') + ".txt";
    const shell::HDROP drop = CreateDrop({name});
    EXPECT_EQ(DragQueryFileA(drop, 0, nullptr, 255), 307u);
    // 307 is 3 + 300 + 4; the 254 bytes that 255 leaves hold 249 bytes of the name, '|' and
    // ".txt".
    EXPECT_EQ(Query(drop, 0, 255), name.substr(0, 249) + "|.txt");
    DragFinish(drop);
}

TEST(DropHandle, AMarkedNameNeverSplitsACharacter) {
    // "é" is two bytes; a cut after its first byte would leave half a character.
    const shell::HDROP drop = CreateDrop({"C:\\\xC3\xA9t\xC3\xA9"});
    // Size 6 leaves room for 4 bytes before '|', which would end inside the first é, so the cut
    // steps back to 3; size 7 fits the whole é.
    EXPECT_EQ(Query(drop, 0, 6), "C:\\|");
    EXPECT_EQ(Query(drop, 0, 7), "C:\\\xC3\xA9|");
    DragFinish(drop);
}

TEST(DropHandle, ReleasedOrUnknownHandleAnswersNothing) {
    // Counts are taken relative to this value, so handles alive before the test do not matter.
    const std::size_t before = shell::LiveDrops();
    const shell::HDROP drop = CreateDrop({"C:\\a.txt"});
    EXPECT_EQ(shell::LiveDrops(), before + 1);
    DragFinish(drop);
    EXPECT_EQ(shell::LiveDrops(), before);
    EXPECT_EQ(DragQueryFileA(drop, kCount, nullptr, 255), 0u);
    EXPECT_EQ(Query(drop, 0, 255), "");
    DragFinish(drop);  // twice: ignored
    DragFinish(nullptr);
    EXPECT_EQ(DragQueryFileA(nullptr, kCount, nullptr, 255), 0u);
    EXPECT_EQ(shell::LiveDrops(), before);
}

TEST(DropHandle, ANewDropNeverReusesAReleasedHandle) {
    const shell::HDROP first = CreateDrop({"C:\\one"});
    DragFinish(first);
    const shell::HDROP second = CreateDrop({"C:\\two"});
    // A released handle must not come back for a new drop, so a stale handle can never read
    // another drop's names.
    EXPECT_NE(first, second);
    EXPECT_EQ(DragQueryFileA(first, kCount, nullptr, 255), 0u);
    DragFinish(second);
}

TEST(UriList, LocalFilesArriveAsTheBytesOfTheirUris) {
    const std::string list =
        "file:///tmp/a%20b.txt\r\n"
        "# a comment\r\n"
        "file:///tmp/caf%E9.txt\r\n"           // Latin-1: not a text, a byte
        "file:///tmp/two%0Alines.txt\r\n"      // a line break in the name
        "file://localhost/tmp/x%2fy%zz%4\r\n"  // %2f is a byte; bad escapes stay
        "https://example.org/a.txt\r\n"
        "file://otherhost/tmp/b.txt\r\n"
        "file:///tmp/q.txt?query#part\n"
        "file:///tmp/nul%00.txt\r\n"
        "file:relative.txt\r\n"
        "\r\n"
        "FILE:/tmp/last.txt";
    // Only file URIs with no host or localhost and an absolute path come through, with escapes
    // decoded to raw bytes, query and fragment dropped, a bare \n taken as a line end and the
    // scheme matched in any case. Comments, empty lines, other schemes or hosts, a relative path
    // and a name that decodes to a NUL byte give nothing.
    EXPECT_EQ(shell::LocalFilesOfUriList(list),
              (std::vector<std::string>{"/tmp/a b.txt", "/tmp/caf\xE9.txt", "/tmp/two\nlines.txt",
                                        "/tmp/x/y%zz%4", "/tmp/q.txt", "/tmp/last.txt"}));
}

class DroppedFileNamesTest : public win::testing::DriveSandbox {
  protected:
    void SetUp() override {
        DriveSandbox::SetUp();
        MakeFolder("c/Docs");
        MakeFolder("d");
        // Drive C: is folder c and D: is folder d; the lower-case d in the map still gives D:.
        UseDrives("C=c;d=d");
    }
    std::string File(const std::string& relative) const { return Host(relative); }
};

TEST_F(DroppedFileNamesTest, LocalFilesBecomeWindowsNamesInOrder) {
    // The files need not exist: z.txt and a b.txt are never written, yet they map by where they
    // lie. The trailing slash of c/Docs/ is dropped, and the path under no drive folder is left
    // out, keeping the others in order.
    const auto names = shell::DroppedFileNames(
        {File("d/z.txt"), File("c/Docs/"), File("c/Docs/a b.txt"), "/nowhere/outside.txt"});
    EXPECT_EQ(names, (std::vector<std::string>{"D:\\z.txt", "C:\\Docs", "C:\\Docs\\a b.txt"}));
}

TEST_F(DroppedFileNamesTest, ANameWithCharactersWindowsRefusesArrivesWithTheirStandIns) {
    WriteText("c/Docs/a\\b.txt", "x");
    WriteText("c/Docs/c:passwd", "x");
    const auto names = shell::DroppedFileNames({File("c/Docs/a\\b.txt"), File("c/Docs/c:passwd")});
    // Each byte Windows refuses in a name becomes U+F000 plus that byte: '\\' (0x5C) gives U+F05C
    // and ':' (0x3A) gives U+F03A.
    EXPECT_EQ(names,
              (std::vector<std::string>{"C:\\Docs\\a\uF05Cb.txt", "C:\\Docs\\c\uF03Apasswd"}));
}

TEST_F(DroppedFileNamesTest, ANameWithAControlCharacterOrAStrayByteArrivesWithStandIns) {
    WriteText("c/Docs/two\nlines.txt", "x");
    WriteText("c/Docs/caf\xE9.txt", "x");
    const auto names =
        shell::DroppedFileNames({File("c/Docs/two\nlines.txt"), File("c/Docs/caf\xE9.txt")});
    // The same rule covers a line break, 0x0A to U+F00A, and 0xE9, which is not UTF-8, to U+F0E9.
    EXPECT_EQ(names, (std::vector<std::string>{"C:\\Docs\\two\uF00Alines.txt",
                                               "C:\\Docs\\caf\uF0E9.txt"}));
}

TEST_F(DroppedFileNamesTest, AFileOnNoDriveGivesNoName) {
    EXPECT_TRUE(shell::DroppedFileNames({"/nowhere/outside.txt"}).empty());
}

}  // namespace
