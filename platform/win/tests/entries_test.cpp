/*
 * Exercises deleting, moving and renaming files and making and removing folders through the
 * Windows-style calls, checking both their error codes and what is left in the host folders.
 * Before each test the fixture writes report.txt and other.txt, makes Sub, maps drive C to the
 * sandbox folder c and moves into it. The expected name lists are in byte order, so upper-case
 * names come first. One test forks a child so that a changed identity stays out of the test
 * process.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sandbox.h"
#include "win/fileapi.h"

namespace win {
namespace {

namespace fs = std::filesystem;
using NameList = std::vector<std::string>;

class EntriesTest : public testing::DriveSandbox {
  protected:
    void SetUp() override {
        DriveSandbox::SetUp();
        WriteText("c/report.txt", "report");
        WriteText("c/other.txt", "other");
        MakeFolder("c/Sub");
        UseDrives("C=c");
        ChangeTo("c");
    }
};

// The name is matched without regard to case, and the file is gone from the host folder.
TEST_F(EntriesTest, DeleteRemovesTheFileForGood) {
    ASSERT_TRUE(DeleteFileA("C:\\REPORT.TXT"));
    EXPECT_EQ(Names("c"), (NameList{"Sub", "other.txt"}));
}

// Three distinct failures: a folder gives ACCESS_DENIED, a missing name in an existing folder
// FILE_NOT_FOUND, and a missing folder on the way PATH_NOT_FOUND.
TEST_F(EntriesTest, DeleteRefusesFoldersAndMissingNames) {
    EXPECT_FALSE(DeleteFileA("C:\\Sub"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(DeleteFileA("C:\\missing.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileA("C:\\nofolder\\missing.txt"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(Exists("c/Sub"));
}

// The handle shares reading and writing but not deleting, so the delete is refused and the content
// survives; once the handle is closed the same delete succeeds.
TEST_F(EntriesTest, DeleteRefusesAFileThisProcessHoldsOpen) {
    HANDLE h = CreateFileA("C:\\report.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFileA("C:\\report.txt"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(ReadText("c/report.txt"), "report");
    CloseHandle(h);
    EXPECT_TRUE(DeleteFileA("C:\\report.txt"));
}

TEST_F(EntriesTest, AHandleThatSharesDeletingLetsTheFileGo) {
    HANDLE h = CreateFileA("C:\\report.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // With FILE_SHARE_DELETE held, the name leaves the host folder at once while the handle is
    // still open.
    EXPECT_TRUE(DeleteFileA("C:\\report.txt"));
    EXPECT_FALSE(Exists("c/report.txt"));
    CloseHandle(h);
}

// Unlinking is the folder's affair on the host, so an ordinary user may unlink a read-only file
// of a folder of theirs; the system refuses it. A child takes that user's identity.
TEST_F(EntriesTest, DeleteRefusesAReadOnlyFile) {
    // Root is needed to switch to another user; without it the test is skipped rather than failed.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to take another user's identity";
    constexpr uid_t user = 65534;
    WriteText("c/Sub/locked.txt", "locked");
    WriteText("c/Sub/free.txt", "free");
    // Gives every permission on the sandbox folder itself so the child, no longer root, can reach
    // the files below it.
    fs::permissions(Host(""), fs::perms::all);
    // The user owns Sub itself, so on the host it could unlink either file; only the Windows rule
    // stops the read-only one.
    for (const char* name : {"c/Sub", "c/Sub/locked.txt", "c/Sub/free.txt"})
        ASSERT_EQ(::chown(Host(name).c_str(), user, user), 0);
    ASSERT_EQ(::chmod(Host("c/Sub/locked.txt").c_str(), 0444), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Supplementary groups and the group id are changed before the user id, since after setuid
        // the process can no longer change them; exit code 255 marks a failed switch.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            ::_exit(255);
        ReloadCredentials();
        // The exit code carries one bit per failure: 1 if locked.txt was not refused with
        // ACCESS_DENIED, 2 if free.txt was not deleted; 0 means both held.
        const bool lockedRefused =
            !DeleteFileA("C:\\Sub\\locked.txt") && GetLastError() == ERROR_ACCESS_DENIED;
        const bool freeDeleted = DeleteFileA("C:\\Sub\\free.txt");
        ::_exit((lockedRefused ? 0 : 1) | (freeDeleted ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Names("c/Sub"), (NameList{"locked.txt"}));
}

// The second rename spells the source differently and reaches the same folder through sub\..; it
// still counts as a pure case change, and a rename to the identical name succeeds.
TEST_F(EntriesTest, ARenameThatChangesOnlyLetterCaseGivesExactlyTheNewName) {
    ASSERT_TRUE(MoveFileA("C:\\report.txt", "C:\\Report.TXT"));
    EXPECT_EQ(Names("c"), (NameList{"Report.TXT", "Sub", "other.txt"}));
    EXPECT_EQ(ReadText("c/Report.TXT"), "report");
    ASSERT_TRUE(MoveFileA("c:\\REPORT.txt", "C:\\sub\\..\\REPORT.txt"));
    EXPECT_EQ(Names("c"), (NameList{"REPORT.txt", "Sub", "other.txt"}));
    EXPECT_TRUE(MoveFileA("C:\\REPORT.txt", "C:\\REPORT.txt"));  // no change at all
}

TEST_F(EntriesTest, AMoveOntoAnExistingFileFailsAndChangesNothing) {
    // An existing file, the same file in other case, and a folder all block the move with
    // ALREADY_EXISTS; Sub staying empty shows report.txt was not moved into it.
    for (const char* target : {"C:\\other.txt", "C:\\OTHER.TXT", "C:\\Sub"}) {
        EXPECT_FALSE(MoveFileA("C:\\report.txt", target)) << target;
        EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS) << target;
    }
    EXPECT_EQ(ReadText("c/report.txt"), "report");
    EXPECT_EQ(ReadText("c/other.txt"), "other");
    EXPECT_EQ(Names("c/Sub"), NameList{});
}

TEST_F(EntriesTest, AMoveToAnotherFolderKeepsTheNewNameAsWritten) {
    // The folder is found despite its case, while the new leaf name keeps its case and space as
    // written.
    ASSERT_TRUE(MoveFileA("C:\\report.txt", "c:\\SUB\\New Name.Txt"));
    EXPECT_EQ(Names("c/Sub"), (NameList{"New Name.Txt"}));
    EXPECT_FALSE(Exists("c/report.txt"));
}

TEST_F(EntriesTest, AMoveOfAMissingFileOrIntoAMissingFolderFails) {
    EXPECT_FALSE(MoveFileA("C:\\missing.txt", "C:\\new.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(MoveFileA("C:\\report.txt", "C:\\nofolder\\new.txt"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(ReadText("c/report.txt"), "report");
}

TEST_F(EntriesTest, AReadOnlyFileMovesAndAnOpenOneDoesNot) {
    // A read-only mode does not stop a move, but an open handle without delete sharing does.
    ASSERT_EQ(::chmod(Host("c/report.txt").c_str(), 0444), 0);
    EXPECT_TRUE(MoveFileA("C:\\report.txt", "C:\\moved.txt"));
    HANDLE h = CreateFileA("C:\\other.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(MoveFileA("C:\\other.txt", "C:\\renamed.txt"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CloseHandle(h);
    EXPECT_EQ(Names("c"), (NameList{"Sub", "moved.txt", "other.txt"}));
}

TEST_F(EntriesTest, AMoveAcrossFilesystemsFailsAndLeavesBothNamesAlone) {
    std::string pattern = "/dev/shm/kestrow-win-XXXXXX";
    // The test needs a folder on a different filesystem; when none can be made it is skipped.
    if (!fs::is_directory("/dev/shm") || ::mkdtemp(pattern.data()) == nullptr)
        GTEST_SKIP() << "no second filesystem at /dev/shm";
    const fs::path other = pattern;
    struct ::stat here, there;
    ASSERT_EQ(::stat(Host("c").c_str(), &here), 0);
    ASSERT_EQ(::stat(other.c_str(), &there), 0);
    if (here.st_dev == there.st_dev) {
        // Removed before skipping, since a skip ends the test before the cleanup at its end.
        fs::remove_all(other);
        GTEST_SKIP() << "/dev/shm is on the same filesystem as the temporary folder";
    }
    UseDrives("C=c;E=" + other.string());
    EXPECT_FALSE(MoveFileA("C:\\report.txt", "E:\\report.txt"));
    // Crossing filesystems fails with NOT_SAME_DEVICE instead of copying: the source stays and
    // nothing lands on E.
    EXPECT_EQ(GetLastError(), ERROR_NOT_SAME_DEVICE);
    EXPECT_EQ(ReadText("c/report.txt"), "report");
    EXPECT_FALSE(fs::exists(other / "report.txt"));
    fs::remove_all(other);
}

TEST_F(EntriesTest, FoldersAreMadeAndRemoved) {
    EXPECT_TRUE(CreateDirectoryA("C:\\New", nullptr));
    // A name differing only in case from an existing folder fails with ALREADY_EXISTS, and a
    // folder with a file inside is kept and reports DIR_NOT_EMPTY.
    EXPECT_FALSE(CreateDirectoryA("C:\\NEW", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryA("C:\\nofolder\\New", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    WriteText("c/New/inside.txt", "x");
    EXPECT_FALSE(RemoveDirectoryA("C:\\new"));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    fs::remove(Host("c/New/inside.txt"));
    EXPECT_TRUE(RemoveDirectoryA("C:\\new"));
    EXPECT_FALSE(Exists("c/New"));
}

}  // namespace
}  // namespace win
