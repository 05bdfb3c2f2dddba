/*
 * Tests of GetFileAttributesA, GetDiskFreeSpaceA and SetErrorMode against a sandbox whose drive C
 * is the host folder "c", filled in SetUp with a file, a folder, a dot-named file and folder, and
 * a named pipe. Attributes follow the kind of host entry, with a leading dot adding hidden and a
 * pipe reading as system. Read-only depends on whether the calling user may write, so one test
 * forks a child that runs under another identity. Missing names, folders and drives each report
 * their own error.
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

class AttributesTest : public testing::DriveSandbox {
  protected:
    void SetUp() override {
        DriveSandbox::SetUp();
        WriteText("c/File.txt", "x");
        WriteText("c/.profile", "x");
        MakeFolder("c/Folder");
        MakeFolder("c/.cache");
        // A named pipe is neither file nor folder; the cases expect it to read as
        // FILE_ATTRIBUTE_SYSTEM alone.
        ASSERT_EQ(::mkfifo(Host("c/pipe").c_str(), 0644), 0);
        UseDrives("C=c");
        // The cases "." and "Folder\\.." are relative, so they resolve against this current
        // directory on drive C.
        ChangeTo("c");
    }
};

TEST_F(AttributesTest, AttributesFollowTheKindOfEntryAndItsName) {
    const struct {
        const char* name;
        DWORD attributes;
    } cases[] = {
        {"C:\\file.txt", FILE_ATTRIBUTE_ARCHIVE},
        {"C:\\.profile", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN},
        {"C:\\FOLDER", FILE_ATTRIBUTE_DIRECTORY},
        {"C:\\.cache", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN},
        {"C:\\pipe", FILE_ATTRIBUTE_SYSTEM},
        {"C:\\", FILE_ATTRIBUTE_DIRECTORY},
        {".", FILE_ATTRIBUTE_DIRECTORY},
        {"Folder\\..", FILE_ATTRIBUTE_DIRECTORY},
    };
    // "file.txt" and "FOLDER" reach File.txt and Folder, so the cases also check that lookup
    // ignores case.
    for (const auto& c : cases) EXPECT_EQ(GetFileAttributesA(c.name), c.attributes) << c.name;
}

TEST_F(AttributesTest, AMissingNameHasAllBitsSetAndTellsFileFromPath) {
    EXPECT_EQ(GetFileAttributesA("C:\\missing.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The file is missing here because its folder is, which turns the error into
    // ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(GetFileAttributesA("C:\\nofolder\\missing.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // Q is not in the drive table, so the whole path lies nowhere.
    EXPECT_EQ(GetFileAttributesA("Q:\\x"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(AttributesTest, RootMayWriteEverything) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
    ASSERT_EQ(::chmod(Host("c/File.txt").c_str(), 0444), 0);
    // Mode 0444 still gives no FILE_ATTRIBUTE_READONLY, because root may write the file anyway.
    EXPECT_EQ(GetFileAttributesA("C:\\File.txt"), FILE_ATTRIBUTE_ARCHIVE);
}

// Read-only is what an ordinary user may not write. Root may write everything, so a forked
// child takes an ordinary user's identity and reports, bit by bit, which expectations failed.
TEST_F(AttributesTest, ReadOnlyIsWhatThisUserMayNotWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to take another user's identity";
    constexpr uid_t user = 65534;
    constexpr gid_t group = 65534;
    const struct {
        const char* name;
        uid_t owner;
        gid_t ownerGroup;
        mode_t mode;
        bool readOnly;
    } cases[] = {
        {"root-0444", 0, 0, 0444, true},
        {"root-0644", 0, 0, 0644, true},
        {"root-0666", 0, 0, 0666, false},
        {"group-0464", 0, group, 0464, false},  // writable through the group
        {"own-0644", user, 0, 0644, false},
        {"own-0444", user, 0, 0444, true},
        {"own-0066", user, group, 0066, true},  // the owner's bits decide for the owner
    };
    for (const auto& c : cases) {
        WriteText(std::string("c/") + c.name, "x");
        ASSERT_EQ(::chown(Host(std::string("c/") + c.name).c_str(), c.owner, c.ownerGroup), 0);
        ASSERT_EQ(::chmod(Host(std::string("c/") + c.name).c_str(), c.mode), 0);
    }
    // The child, no longer root, must be able to search the sandbox folder to reach the files at
    // all.
    std::filesystem::permissions(Host(""), std::filesystem::perms::all);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The groups are dropped and the group set before setuid, since after it the process may
        // change neither; 255 marks this failure.
        if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
            ::_exit(255);
        ReloadCredentials();
        int failures = 0;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const DWORD attributes =
                GetFileAttributesA((std::string("C:\\") + cases[i].name).c_str());
            const bool readOnly =
                attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
            // Case i sets bit i; with seven cases the most is 127, so an exit status of 255 still
            // means only the identity failure.
            if (attributes == INVALID_FILE_ATTRIBUTES || readOnly != cases[i].readOnly)
                failures |= 1 << i;
        }
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const int failures = WEXITSTATUS(status);
    ASSERT_NE(failures, 255) << "could not take the user's identity";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(failures & (1 << i), 0)
            << cases[i].name << " should be " << (cases[i].readOnly ? "read-only" : "writable");
}

TEST_F(AttributesTest, DiskFreeSpaceIsReportedForADriveWhoseFolderIsThere) {
    MakeFolder("gone");
    UseDrives("C=c;E=gone");
    // E stays in the drive table, but its folder is gone, which the test expects as
    // ERROR_NOT_READY rather than a missing path.
    std::filesystem::remove(Host("gone"));
    DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
    ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &sectors, &bytes, &freeClusters, &clusters));
    EXPECT_GT(sectors, 0u);
    EXPECT_EQ(bytes, 512u);
    EXPECT_GT(clusters, 0u);
    EXPECT_LE(freeClusters, clusters);

    EXPECT_FALSE(GetDiskFreeSpaceA("E:\\", &sectors, &bytes, &freeClusters, &clusters));
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
    EXPECT_FALSE(GetDiskFreeSpaceA("Q:\\", &sectors, &bytes, &freeClusters, &clusters));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(ErrorModeTest, SetErrorModeKeepsTheModeAndReturnsThePreviousOne) {
    const UINT original = SetErrorMode(SEM_FAILCRITICALERRORS);
    // The second call returns the mode the first set and puts the original back for later tests.
    EXPECT_EQ(SetErrorMode(original), SEM_FAILCRITICALERRORS);
}

}  // namespace
}  // namespace win
