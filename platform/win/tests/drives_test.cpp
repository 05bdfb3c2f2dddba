/*
 * Checks the drive table that maps letters to host folders: parsing a letter spec, deriving a
 * default table from a mount list, finding the drive that holds a host path, looking letters up,
 * and reporting or changing the current drive and directory. The fixture tests first make folders
 * in the sandbox, then load a spec with UseDrives, and then change the host directory with
 * ChangeTo.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "sandbox.h"
#include "win/drives.h"
#include "win/types.h"

namespace win {
namespace {

using testing::DriveSandbox;

// Compares only letter and root, position by position, so other Drive fields play no part and the
// order of the table matters.
bool SameTable(const std::vector<Drive>& got, const std::vector<Drive>& want) {
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i].letter != want[i].letter || got[i].root != want[i].root) return false;
    }
    return true;
}

TEST(DriveTableTest, EnvironmentSpecReplacesLettersAndSkipsMalformedEntries) {
    // Worked through: d is upper-cased and loses its trailing slash; bad has no '=', E's root is
    // not absolute, and the empty entry and F's empty root are dropped; the second C replaces the
    // first; the result comes out sorted by letter, C before D.
    const auto drives =
        ParseDriveTable("d=/nonexistent/d/;C=/nonexistent/c;bad;E=relative;;F=;C=/nonexistent/c2");
    EXPECT_TRUE(SameTable(drives, {{'C', "/nonexistent/c2"}, {'D', "/nonexistent/d"}}));
}

TEST(DriveTableTest, DefaultTableGivesMountsBelowMediaAndMntTheNextLetters) {
    const char* mounts =
        "/dev/vda / ext4 rw,relatime 0 0\n"
        "proc /proc proc rw 0 0\n"
        "/dev/sdb1 /media/ann/USB\\040STICK vfat rw 0 0\n"
        "tmpfs /mnt tmpfs rw 0 0\n"
        "/dev/sdc1 /run/media/bob/disk ext4 rw 0 0\n"
        "/dev/sdd1 /mnt/backup ext4 rw 0 0\n"
        "/dev/sde1 /mnt/backup ext4 rw 0 0\n"
        "/dev/sdf1 /mediaextra ext4 rw 0 0\n";
    // C is the root mount and the escaped \040 becomes a space; /proc, the tmpfs on /mnt itself
    // and /mediaextra get no letter, the second /mnt/backup line adds none, and the rest take D, E
    // and F in the order they appear.
    EXPECT_TRUE(SameTable(DefaultDrives(mounts), {{'C', "/"},
                                                  {'D', "/media/ann/USB STICK"},
                                                  {'E', "/run/media/bob/disk"},
                                                  {'F', "/mnt/backup"}}));
}

class DrivesTest : public DriveSandbox {};

TEST_F(DrivesTest, HostPathBelongsToTheDriveWithTheLongestFolderPrefix) {
    MakeFolder("c/sub/d");
    MakeFolder("c/sub/dx");
    UseDrives("C=c;D=c/sub/d");
    const struct {
        std::string host;
        char letter;
    } cases[] = {
        {Host("c"), 'C'},
        {Host("c/sub"), 'C'},
        {Host("c/sub/d"), 'D'},
        {Host("c/sub/d/x/y"), 'D'},
        {Host("c/sub/dx"), 'C'},
        {Host("cx"), 0},
        {"/", 0},
    };
    // c/sub/dx gives C, not D, because a root matches only at a whole folder name; cx lies below
    // no drive.
    for (const auto& c : cases) {
        const Drive* d = DriveOfHostPath(c.host);
        EXPECT_EQ(d != nullptr ? d->letter : 0, c.letter) << c.host;
    }
}

TEST_F(DrivesTest, LettersAreFoundInEitherCase) {
    MakeFolder("c");
    UseDrives("C=c");
    ASSERT_NE(FindDrive('c'), nullptr);
    EXPECT_EQ(FindDrive('c'), FindDrive('C'));
    EXPECT_EQ(FindDrive('c')->root, Host("c"));
    EXPECT_EQ(FindDrive('D'), nullptr);
}

TEST_F(DrivesTest, CurrentDriveFollowsTheCurrentDirectory) {
    MakeFolder("c/Work");
    MakeFolder("d");
    MakeFolder("elsewhere");
    UseDrives("C=c;D=d");
    ChangeTo("c/Work");
    EXPECT_EQ(CurrentDrive(), 'C');
    EXPECT_EQ(GetCurrentDirectory(), "C:\\Work");
    ChangeTo("d");
    EXPECT_EQ(CurrentDrive(), 'D');
    // A drive's root reads back with a trailing backslash and a folder below it without one;
    // outside every drive the letter is 0 and the directory empty.
    EXPECT_EQ(GetCurrentDirectory(), "D:\\");
    ChangeTo("elsewhere");
    EXPECT_EQ(CurrentDrive(), 0);
    EXPECT_EQ(GetCurrentDirectory(), "");
}

TEST_F(DrivesTest, SetCurrentDirectoryLooksNamesUpWithoutRegardToCase) {
    MakeFolder("c/Work/Deep");
    UseDrives("C=c");
    ASSERT_TRUE(SetCurrentDirectory("c:\\WORK\\deep"));
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd), Host("c/Work/Deep"));
    EXPECT_EQ(GetCurrentDirectory(), "C:\\Work\\Deep");
    ASSERT_TRUE(SetCurrentDirectory(".."));
    EXPECT_EQ(GetCurrentDirectory(), "C:\\Work");

    // Cleared so the codes checked next come from the failing calls: a missing folder on a known
    // drive is FILE_NOT_FOUND, an unknown drive PATH_NOT_FOUND, and neither failure moves the
    // current directory.
    SetLastError(0);
    EXPECT_FALSE(SetCurrentDirectory("C:\\Missing"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(SetCurrentDirectory("Q:\\"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(GetCurrentDirectory(), "C:\\Work");
}

TEST_F(DrivesTest, ReloadReadsTheEnvironmentAgain) {
    MakeFolder("c");
    MakeFolder("e");
    UseDrives("C=c");
    EXPECT_EQ(FindDrive('E'), nullptr);
    UseDrives("C=c;E=e");
    ASSERT_NE(FindDrive('E'), nullptr);
    EXPECT_EQ(Drives().size(), 2u);
}

}  // namespace
}  // namespace win
