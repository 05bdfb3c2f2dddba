#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "file_size_limit.h"
#include "rtl/file_replacement.h"
#include "rtl/files.h"
#include "temp_drive.h"

namespace rtl {
namespace {

namespace fs = std::filesystem;

class FileReplacement : public tests::TempDriveTest {
  protected:
    // Writes content as the new file; the error code of the first step that fails, else 0.
    static win::DWORD Replace(const AnsiString& name, const std::string& content,
                              win::DWORD share = 0) {
        TFileReplacement file;
        win::DWORD done = 0;
        if (!file.Open(name, share) || !file.Write(content.data(), content.size(), done) ||
            !file.Commit())
            return win::GetLastError();
        return 0;
    }
};

TEST_F(FileReplacement, ReplacesTheFileFoundWhateverTheCaseAndKeepsItsPermissions) {
    WriteText("macros.mac", "old content");
    ASSERT_EQ(::chmod(Host("macros.mac").c_str(), 0640), 0);
    EXPECT_EQ(Replace("Macros.mac", "new"), 0u);
    EXPECT_EQ(Names(""), std::vector<std::string>{"macros.mac"});
    EXPECT_EQ(ReadText("macros.mac"), "new");
    EXPECT_EQ(fs::status(Host("macros.mac")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    EXPECT_EQ(Replace("C:\\Fresh.txt", "made"), 0u);
    EXPECT_EQ(ReadText("Fresh.txt"), "made");
}

TEST_F(FileReplacement, ASymbolicLinkIsFollowedToTheFileItNames) {
    MakeFolder("real");
    WriteText("real/notes.txt", "old");
    fs::create_symlink(Host("real/notes.txt"), Host("link.txt"));
    EXPECT_EQ(Replace("link.txt", "new"), 0u);
    EXPECT_TRUE(fs::is_symlink(Host("link.txt")));
    EXPECT_EQ(ReadText("real/notes.txt"), "new");
}

TEST_F(FileReplacement, RefusalsComeBeforeAnythingIsWritten) {
    WriteText("held.txt", "held");
    MakeFolder("folder.txt");
    const THandle held = FileOpen("C:\\held.txt", fmOpenRead | fmShareDenyWrite);
    ASSERT_NE(held, win::INVALID_HANDLE_VALUE);
    const struct {
        const char* name;
        win::DWORD error;
    } refusals[] = {
        {"held.txt", win::ERROR_SHARING_VIOLATION},
        {"folder.txt", win::ERROR_ACCESS_DENIED},
        {"missing\\new.txt", win::ERROR_PATH_NOT_FOUND},
        {"Q:\\new.txt", win::ERROR_PATH_NOT_FOUND},
    };
    for (const auto& r : refusals) EXPECT_EQ(Replace(r.name, "new"), r.error) << r.name;
    FileClose(held);
    EXPECT_EQ(ReadText("held.txt"), "held");
    EXPECT_EQ(Names(""), (std::vector<std::string>{"folder.txt", "held.txt"}));
}

TEST_F(FileReplacement, AFullDiskLeavesTheOldFileAsItWasAndNothingBeside) {
    WriteText("notes.txt", "the old text");
    const std::string big(1000, 'n');
    {
        tests::FileSizeLimit full(100);
        EXPECT_EQ(Replace("notes.txt", big), win::ERROR_DISK_FULL);
    }
    EXPECT_EQ(ReadText("notes.txt"), "the old text");
    EXPECT_EQ(Names(""), std::vector<std::string>{"notes.txt"});
}

// Root may write everything, so a child takes an ordinary user's identity to meet a read-only
// file, which must be refused although the user may make files in its folder.
TEST_F(FileReplacement, AReadOnlyFileIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to take another user's identity";
    constexpr uid_t user = 65534;
    WriteText("locked.txt", "locked");
    ASSERT_EQ(::chown(Base().c_str(), user, user), 0);
    ASSERT_EQ(::chown(Host("locked.txt").c_str(), user, user), 0);
    ASSERT_EQ(::chmod(Host("locked.txt").c_str(), 0444), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            ::_exit(255);
        win::ReloadCredentials();
        const bool refused = Replace("locked.txt", "new") == win::ERROR_ACCESS_DENIED;
        const bool madeNew = Replace("free.txt", "new") == 0;
        ::_exit((refused ? 0 : 1) | (madeNew ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadText("locked.txt"), "locked");
    EXPECT_EQ(ReadText("free.txt"), "new");
}

}  // namespace
}  // namespace rtl
