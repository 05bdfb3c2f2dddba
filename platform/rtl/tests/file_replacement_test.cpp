/*
 * Tests TFileReplacement directly, along with the runtime's two saves: a string list's SaveToFile,
 * and a record file's Rewrite, Write and CloseFile. It checks what survives a save: the file's
 * name, owner, group, mode and links, the inode where the save is in place, and the old text when
 * a save fails. Refusals and full disks must leave nothing behind in the folder. Cases needing
 * other identities or a mount run only as root, in forked children with dropped ids or on a tmpfs.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "file_size_limit.h"
#include "rtl/classes.h"
#include "rtl/exceptions.h"
#include "rtl/file_replacement.h"
#include "rtl/files.h"
#include "rtl/recordfile.h"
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
        // Open, Write and Commit run in order and stop at the first false, so GetLastError still
        // holds that step's code; share goes straight to Open.
        if (!file.Open(name, share) || !file.Write(content.data(), content.size(), done) ||
            !file.Commit())
            return win::GetLastError();
        return 0;
    }
};

TEST_F(FileReplacement, ReplacesTheFileFoundWhateverTheCaseAndKeepsItsPermissions) {
    WriteText("macros.mac", "old content");
    ASSERT_EQ(::chmod(Host("macros.mac").c_str(), 0640), 0);
    // The lower-case name on disk is found for "Macros.mac", and only that one entry remains, with
    // the case it had.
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
    // Replacing through the link writes the target file and keeps the link a link, with no regular
    // file put in its place.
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
    // Each case fails with its own code: the held file shares no writing, a folder is no file, and
    // an absent folder or drive Q: gives a path error.
    for (const auto& r : refusals) EXPECT_EQ(Replace(r.name, "new"), r.error) << r.name;
    FileClose(held);
    // The held file keeps its text, and no refusal leaves a new or leftover entry in the folder.
    EXPECT_EQ(ReadText("held.txt"), "held");
    EXPECT_EQ(Names(""), (std::vector<std::string>{"folder.txt", "held.txt"}));
}

TEST_F(FileReplacement, AFullDiskLeavesTheOldFileAsItWasAndNothingBeside) {
    WriteText("notes.txt", "the old text");
    const std::string big(1000, 'n');
    {
        // A 100-byte limit lets only part of the 1000-byte text be written, so the write fails as
        // on a full disk.
        tests::FileSizeLimit full(100);
        EXPECT_EQ(Replace("notes.txt", big), win::ERROR_DISK_FULL);
    }
    // The failed save leaves the old text and no second file beside it.
    EXPECT_EQ(ReadText("notes.txt"), "the old text");
    EXPECT_EQ(Names(""), std::vector<std::string>{"notes.txt"});
}

// Root may write everything, so a child takes an ordinary user's identity to meet a read-only
// file, which must be refused although the user may make files in its folder.
TEST_F(FileReplacement, AReadOnlyFileIsRefused) {
    // The child drops to an unprivileged user who owns the folder and the mode 0444 file.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to take another user's identity";
    constexpr uid_t user = 65534;
    WriteText("locked.txt", "locked");
    ASSERT_EQ(::chown(Base().c_str(), user, user), 0);
    ASSERT_EQ(::chown(Host("locked.txt").c_str(), user, user), 0);
    ASSERT_EQ(::chmod(Host("locked.txt").c_str(), 0444), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Groups and the group id are dropped before the user id, since a process that is no
        // longer root may not change them; exit 255 marks a failed drop.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            ::_exit(255);
        win::ReloadCredentials();
        const bool refused = Replace("locked.txt", "new") == win::ERROR_ACCESS_DENIED;
        // The exit status gets bit 1 when the read-only file was not refused and bit 2 when the
        // new file was not made, so 0 means both held.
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

// The two saves of the runtime, each giving the message it raised ("" when it saved).
struct Saver {
    const char* what;
    std::string (*save)(const AnsiString& name, const std::string& content);
};

// Returns the message of any runtime Exception the save raises, so a test can compare it with the
// expected text or with "".
std::string SaveAsLines(const AnsiString& name, const std::string& content) {
    TStringList list;
    list.SetText(content);
    try {
        list.SaveToFile(name);
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

std::string SaveAsOneRecord(const AnsiString& name, const std::string& content) {
    // One record as long as the whole content, so a single Write stores all of it.
    TRecordFile file(static_cast<int>(content.size()));
    file.AssignFile(name);
    try {
        file.Rewrite();
        file.Write(content.data());
        file.CloseFile();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

constexpr Saver kSavers[] = {{"string list", SaveAsLines}, {"record file", SaveAsOneRecord}};

// Runs step in a child with another user's identity (user, group and further groups); true
// when the step held. Needs root.
bool AsUser(uid_t user, gid_t group, std::vector<gid_t> groups, const std::function<bool()>& step) {
    const pid_t child = ::fork();
    // A failed fork reports the step as not held.
    if (child < 0) return false;
    if (child == 0) {
        if (::setgroups(groups.size(), groups.data()) != 0 ||
            ::setresgid(group, group, group) != 0 || ::setresuid(user, user, user) != 0)
            ::_exit(2);
        win::ReloadCredentials();
        ::_exit(step() ? 0 : 1);
    }
    int status = 0;
    // Only a normal exit with status 0 counts; a signal or a failed wait gives false.
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct ::stat StatusOf(const std::string& path) {
    struct ::stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

constexpr uid_t kOwner = 1001;
constexpr uid_t kOtherUser = 1002;
constexpr gid_t kSharedGroup = 2000;

// Root saves a file of another user's as that user's file: same owner, group and mode.
TEST_F(FileReplacement, AFileOfAnotherOwnerKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to save another user's file";
    for (const auto& saver : kSavers) {
        WriteText("theirs.txt", "their old text\r\n");
        ASSERT_EQ(::chown(Host("theirs.txt").c_str(), kOwner, kSharedGroup), 0);
        ASSERT_EQ(::chmod(Host("theirs.txt").c_str(), 0640), 0);
        // Root's save must not hand the file to root: owner, group and the 0640 mode stay as they
        // were.
        EXPECT_EQ(saver.save("theirs.txt", "saved by root\r\n"), "") << saver.what;
        EXPECT_EQ(ReadText("theirs.txt"), "saved by root\r\n") << saver.what;
        const struct ::stat st = StatusOf(Host("theirs.txt"));
        EXPECT_EQ(st.st_uid, kOwner) << saver.what;
        EXPECT_EQ(st.st_gid, kSharedGroup) << saver.what;
        EXPECT_EQ(st.st_mode & 07777, 0640u) << saver.what;
        EXPECT_EQ(Names(""), std::vector<std::string>{"theirs.txt"}) << saver.what;
    }
}

// A member of a shared file's group may not give a new file its owner: the file is written in
// place, and owner and group stay.
TEST_F(FileReplacement, AGroupMemberSavesASharedFileInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to take another user's identity";
    // The folder takes new files from anyone, so the in-place save comes from the other user being
    // unable to set the owner, not from the folder.
    ASSERT_EQ(::chmod(Base().c_str(), 0777), 0);
    for (const auto& saver : kSavers) {
        WriteText("Iconbar.sav", "a longer old list of buttons\r\n");
        ASSERT_EQ(::chown(Host("Iconbar.sav").c_str(), kOwner, kSharedGroup), 0);
        ASSERT_EQ(::chmod(Host("Iconbar.sav").c_str(), 0660), 0);
        // The inode is kept to show that the save rewrote the same file instead of putting a new
        // one under the name.
        const ino_t inode = StatusOf(Host("Iconbar.sav")).st_ino;
        EXPECT_TRUE(AsUser(kOtherUser, kOtherUser, {kSharedGroup}, [&] {
            return saver.save("Iconbar.sav", "C:\\new.txt\r\n").empty();
        })) << saver.what;
        EXPECT_EQ(ReadText("Iconbar.sav"), "C:\\new.txt\r\n") << saver.what;
        const struct ::stat st = StatusOf(Host("Iconbar.sav"));
        EXPECT_EQ(st.st_ino, inode) << saver.what;
        EXPECT_EQ(st.st_uid, kOwner) << saver.what;
        EXPECT_EQ(st.st_gid, kSharedGroup) << saver.what;
        EXPECT_EQ(st.st_mode & 07777, 0660u) << saver.what;
        EXPECT_EQ(Names(""), std::vector<std::string>{"Iconbar.sav"}) << saver.what;
    }
}

TEST_F(FileReplacement, AHardLinkedFileIsSavedForBothItsNames) {
    for (const auto& saver : kSavers) {
        WriteText("notes.txt", "the old text, longer than the new\r\n");
        ASSERT_EQ(::link(Host("notes.txt").c_str(), Host("other name.txt").c_str()), 0);
        EXPECT_EQ(saver.save("notes.txt", "new text\r\n"), "") << saver.what;
        EXPECT_EQ(ReadText("notes.txt"), "new text\r\n") << saver.what;
        EXPECT_EQ(ReadText("other name.txt"), "new text\r\n") << saver.what;
        // A link count of 2 shows that both names still share one file after the save.
        EXPECT_EQ(StatusOf(Host("notes.txt")).st_nlink, 2u) << saver.what;
        EXPECT_EQ(Names(""), (std::vector<std::string>{"notes.txt", "other name.txt"}))
            << saver.what;
        ASSERT_EQ(::unlink(Host("other name.txt").c_str()), 0);
    }
}

// A folder that takes no new file: its writable files are saved in place, and a new file
// cannot be made there. Root may write any folder, so an ordinary user saves when root runs
// the tests.
TEST_F(FileReplacement, AWritableFileInAFolderThatTakesNoNewFileIsSavedInPlace) {
    MakeFolder("shut");
    // The base is opened to all so the unprivileged user can reach the folder below it.
    ASSERT_EQ(::chmod(Base().c_str(), 0777), 0);
    for (const auto& saver : kSavers) {
        WriteText("shut/open.txt", "old\r\n");
        ASSERT_EQ(::chmod(Host("shut/open.txt").c_str(), 0666), 0);
        // 0555 lets no one add an entry to the folder, while the 0666 file inside stays writable.
        ASSERT_EQ(::chmod(Host("shut").c_str(), 0555), 0);
        // Holds only when the existing file saves and a new name in the same folder is refused.
        const auto step = [&] {
            return saver.save("shut\\open.txt", "saved in place\r\n").empty() &&
                   !saver.save("shut\\new.txt", "new\r\n").empty();
        };
        // As root, the step runs as an unprivileged user, since root would be allowed to create
        // the new file anyway.
        EXPECT_TRUE(::geteuid() == 0 ? AsUser(65534, 65534, {}, step) : step()) << saver.what;
        ASSERT_EQ(::chmod(Host("shut").c_str(), 0755), 0);
        EXPECT_EQ(ReadText("shut/open.txt"), "saved in place\r\n") << saver.what;
        EXPECT_EQ(Names("shut"), std::vector<std::string>{"open.txt"}) << saver.what;
    }
}

// A small filesystem of its own, mounted for the test; needs root.
class SmallDisk : public FileReplacement {
  protected:
    // The base SetUp runs first, so its TearDown work stays balanced even when the test is skipped
    // here.
    void SetUp() override {
        FileReplacement::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small filesystem";
        MakeFolder("disk");
        ASSERT_EQ(::mount("tmpfs", Host("disk").c_str(), "tmpfs", 0, "size=64k"), 0);
        mounted_ = true;
        // Drive C: now names the small filesystem, so "C:\notes.txt" lands on it.
        UseDrives("C=" + Host("disk"));
    }
    void TearDown() override {
        // MNT_DETACH unmounts even while something still uses the mount, so the base TearDown can
        // remove the folder.
        if (mounted_) ::umount2(Host("disk").c_str(), MNT_DETACH);
        FileReplacement::TearDown();
    }
    // Fills the disk up with a file of its own.
    void FillUp() const {
        std::ofstream filler(Host("disk/filler"), std::ios::binary);
        const std::string block(4096, 'f');
        // Writes 4096-byte blocks until a write or flush fails, which leaves the disk full.
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }

  private:
    bool mounted_ = false;
};

TEST_F(SmallDisk, AFullDiskRefusesAnInPlaceSaveBeforeAByteChanges) {
    // About 4 KB of old text against about 30 KB of new: the new text needs room that the full
    // disk lacks.
    const std::string old = std::string(4000, 'o') + "\r\n";
    const std::string bigger = std::string(30000, 'n') + "\r\n";
    const struct {
        const Saver& saver;
        const char* message;
    } cases[] = {{kSavers[0], "Stream write error"}, {kSavers[1], "Disk full"}};
    for (const auto& c : cases) {
        WriteText("disk/notes.txt", old);
        // The hard link gives the file a second name that must also show the new text, which the
        // retry below checks through link.txt.
        ASSERT_EQ(::link(Host("disk/notes.txt").c_str(), Host("disk/link.txt").c_str()), 0);
        FillUp();
        EXPECT_EQ(c.saver.save("C:\\notes.txt", bigger), c.message) << c.saver.what;
        // Compared with == so that a failure does not print texts thousands of bytes long.
        EXPECT_TRUE(ReadText("disk/notes.txt") == old) << c.saver.what;
        EXPECT_EQ(Names("disk"), (std::vector<std::string>{"filler", "link.txt", "notes.txt"}))
            << c.saver.what;
        // With room again, the same save goes through for both names.
        ASSERT_EQ(::unlink(Host("disk/filler").c_str()), 0);
        EXPECT_EQ(c.saver.save("C:\\notes.txt", bigger), "") << c.saver.what;
        EXPECT_TRUE(ReadText("disk/link.txt") == bigger) << c.saver.what;
        ASSERT_EQ(::unlink(Host("disk/link.txt").c_str()), 0);
        ASSERT_EQ(::unlink(Host("disk/notes.txt").c_str()), 0);
    }
}

}  // namespace
}  // namespace rtl
