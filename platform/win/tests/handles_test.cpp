/*
 * Tests what file handles from CreateFileA do: how each creation disposition treats existing and
 * missing files, how share modes among the process's handles decide whether an open is allowed,
 * what reads, writes and seeks do with a handle's access and position, and which error each
 * failure reports. Before each test the fixture writes c/File.txt with the 7 bytes of content,
 * maps C to c and moves into it. Handles taken through Open are recorded and closed in TearDown,
 * while handles made directly with CreateFileA are closed by the test itself. One test forks so
 * the file-size limit it sets binds only a child.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sandbox.h"
#include "win/fileapi.h"

namespace win {
namespace {

class HandlesTest : public testing::DriveSandbox {
  protected:
    void SetUp() override {
        DriveSandbox::SetUp();
        WriteText("c/File.txt", "content");
        UseDrives("C=c");
        ChangeTo("c");
    }
    // Closes the recorded handles before the base teardown, so none outlives the test that opened
    // it.
    void TearDown() override {
        for (HANDLE h : open_) CloseHandle(h);
        DriveSandbox::TearDown();
    }
    // Opens and keeps the handle until the test ends.
    HANDLE Open(const char* name, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING,
                DWORD flags = FILE_ATTRIBUTE_NORMAL) {
        HANDLE h = CreateFileA(name, access, share, nullptr, disposition, flags, nullptr);
        // Only a valid handle is recorded, so TearDown never passes INVALID_HANDLE_VALUE to
        // CloseHandle.
        if (h != INVALID_HANDLE_VALUE) open_.push_back(h);
        return h;
    }
    std::string ReadAll(HANDLE h) {
        // One read of at most 64 bytes from the handle's current position, trimmed to the count
        // returned; every file read this way here is shorter, and a failed read marks the test
        // failed.
        std::string text(64, '\0');
        DWORD got = 0;
        EXPECT_TRUE(ReadFile(h, text.data(), static_cast<DWORD>(text.size()), &got, nullptr));
        text.resize(got);
        return text;
    }

  private:
    std::vector<HANDLE> open_;
};

constexpr DWORD R = GENERIC_READ;
constexpr DWORD W = GENERIC_WRITE;
constexpr DWORD RW = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD ShareR = FILE_SHARE_READ;
constexpr DWORD ShareRW = FILE_SHARE_READ | FILE_SHARE_WRITE;

TEST_F(HandlesTest, WrittenBytesReadBackThroughTheirOwnPosition) {
    HANDLE h = Open("C:\\new.bin", RW, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, "hello world", 11, &written, nullptr));
    EXPECT_EQ(written, 11u);
    EXPECT_EQ(GetFileSize(h, nullptr), 11u);
    EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
    EXPECT_EQ(ReadAll(h), "world");
    // After reading "world" the position is 11; FILE_END -5 gives 11 - 5 = 6, and FILE_CURRENT -1
    // from there gives 5, so the next read starts at the space.
    EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_END), 6u);
    EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_CURRENT), 5u);
    EXPECT_EQ(ReadAll(h), " world");
    EXPECT_EQ(ReadAll(h), "");  // the end: no bytes, no failure
    CloseHandle(h);
    EXPECT_EQ(ReadText("c/new.bin"), "hello world");
}

// Each row gives whether the file exists beforehand, whether the open succeeds, the last error
// afterwards and the content left; a successful open reports ERROR_ALREADY_EXISTS when
// CREATE_ALWAYS or OPEN_ALWAYS met an existing file and ERROR_SUCCESS otherwise.
TEST_F(HandlesTest, EachDispositionTreatsAnExistingAndAMissingFileAsTheSystemDoes) {
    const struct {
        DWORD disposition;
        bool existing;
        bool opens;
        DWORD error;
        const char* contentAfter;  // nullptr: no file
    } cases[] = {
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
    };
    for (const auto& c : cases) {
        // Both spellings are removed so each case starts with only the lower-case file or with
        // none.
        std::filesystem::remove(Host("c/case.txt"));
        std::filesystem::remove(Host("c/CASE.TXT"));
        if (c.existing) WriteText("c/case.txt", "old");
        // A value no call here sets, so a success case shows the open itself wrote ERROR_SUCCESS
        // or ERROR_ALREADY_EXISTS.
        SetLastError(12345);
        HANDLE h = CreateFileA("C:\\CASE.TXT", RW, 0, nullptr, c.disposition, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        const std::string label =
            std::to_string(c.disposition) + (c.existing ? " existing" : " missing");
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << label;
        EXPECT_EQ(GetLastError(), c.error) << label;
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        // An existing file keeps its name; a new one takes the name as written.
        const std::string kept = c.existing ? "c/case.txt" : "c/CASE.TXT";
        const std::string other = c.existing ? "c/CASE.TXT" : "c/case.txt";
        EXPECT_EQ(Exists(kept), c.contentAfter != nullptr) << label;
        EXPECT_FALSE(Exists(other)) << label;
        if (c.contentAfter != nullptr) {
            EXPECT_EQ(ReadText(kept), c.contentAfter) << label;
        }
    }
}

TEST_F(HandlesTest, AFileInAMissingFolderIsAMissingPath) {
    // A missing folder on the way is PATH_NOT_FOUND even when the disposition would create the
    // file.
    EXPECT_EQ(Open("C:\\nofolder\\x.txt", RW, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// A second open must share what every handle of the file holds, and every handle must share
// what the second one asks; a refused open leaves the file as it was.
TEST_F(HandlesTest, ShareModesAreEnforcedAmongTheProcesssHandles) {
    // Worked through the fifth row: the held writer shares reading and writing, but the new reader
    // shares only reading, which would deny the writer already there, so it is refused; the sixth
    // row shares writing too and is allowed.
    const struct {
        DWORD heldAccess, heldShare, access, share, disposition;
        bool allowed;
    } cases[] = {
        {R, ShareR, R, ShareR, OPEN_EXISTING, true},
        {R, ShareR, RW, 0, CREATE_ALWAYS, false},  // copying a file onto itself
        {R, ShareR, W, ShareRW, OPEN_EXISTING, false},
        {R, ShareR, R, ShareRW, OPEN_EXISTING, true},
        {W, ShareRW, R, ShareR, OPEN_EXISTING, false},  // we would deny the writer already there
        {W, ShareRW, R, ShareRW, OPEN_EXISTING, true},
        {R, 0, R, ShareRW, OPEN_EXISTING, false},
        {RW, ShareRW, RW, ShareRW, TRUNCATE_EXISTING, true},
        {R, ShareR, RW, ShareRW, TRUNCATE_EXISTING, false},
    };
    for (const auto& c : cases) {
        // Rewritten each round so a truncating open allowed in an earlier row leaves no trace in
        // the next.
        WriteText("c/File.txt", "content");
        HANDLE held = CreateFileA("C:\\File.txt", c.heldAccess, c.heldShare, nullptr, OPEN_EXISTING,
                                  0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        SetLastError(0);
        // The name differs in case from the held handle's, so both must reach the same file for
        // the share check to apply.
        HANDLE second =
            CreateFileA("c:\\FILE.TXT", c.access, c.share, nullptr, c.disposition, 0, nullptr);
        const std::string label = "held " + std::to_string(c.heldAccess) + "/" +
                                  std::to_string(c.heldShare) + ", asked " +
                                  std::to_string(c.access) + "/" + std::to_string(c.share);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.allowed) << label;
        if (second != INVALID_HANDLE_VALUE) {
            CloseHandle(second);
        } else {
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION) << label;
            // A refused CREATE_ALWAYS or TRUNCATE_EXISTING must not have emptied the file.
            EXPECT_EQ(ReadText("c/File.txt"), "content") << label;
        }
        CloseHandle(held);
    }
}

TEST_F(HandlesTest, AnotherNameForTheSameFileMeetsTheSameShareModes) {
    // link.txt is a second host name for File.txt; the share check follows the file, not the name,
    // so replacing through the link is refused while the reader is open.
    std::filesystem::create_hard_link(Host("c/File.txt"), Host("c/link.txt"));
    ASSERT_NE(Open("C:\\File.txt", R, ShareR), INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open("C:\\link.txt", RW, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(ReadText("c/File.txt"), "content");
}

TEST_F(HandlesTest, ClosingTheHandleLiftsItsShareMode) {
    // Opened with no sharing at all and closed by hand, since the test closes it twice.
    HANDLE held = CreateFileA("C:\\File.txt", R, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open("C:\\File.txt", R, ShareRW), INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(held));
    EXPECT_NE(Open("C:\\File.txt", R, ShareRW), INVALID_HANDLE_VALUE);
    // A second close of the same handle fails with INVALID_HANDLE.
    EXPECT_FALSE(CloseHandle(held));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(HandlesTest, ReplacingAHiddenFileTakesAskingForHidden) {
    // A name beginning with a dot is treated as hidden here: replacing it with CREATE_ALWAYS is
    // refused unless FILE_ATTRIBUTE_HIDDEN is asked, and only then is it emptied.
    WriteText("c/.settings", "keep");
    EXPECT_EQ(Open("C:\\.settings", RW, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadText("c/.settings"), "keep");
    EXPECT_NE(Open("C:\\.settings", RW, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadText("c/.settings"), "");
}

TEST_F(HandlesTest, AFolderIsNoFile) {
    MakeFolder("c/Folder");
    // Neither opening nor replacing a folder yields a handle; both report ACCESS_DENIED.
    EXPECT_EQ(Open("C:\\Folder", R, ShareRW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Open("C:\\Folder", RW, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(HandlesTest, AHandleDoesOnlyWhatItsAccessAllows) {
    HANDLE reader = Open("C:\\File.txt", R, ShareRW);
    HANDLE writer = Open("C:\\File.txt", W, ShareRW);
    char byte = 0;
    // Seeded with 7 so the check below shows a refused write sets the count to 0.
    DWORD count = 7;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(ReadFile(writer, &byte, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, &byte, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(HandlesTest, PositionsBeyondFourGigabytesUseTheHighHalf) {
    HANDLE h = Open("C:\\File.txt", RW, 0);
    // Worked through: low 16 with high 1 is 2^32 + 16, and the high half is written back as 1. A
    // low half alone could equal INVALID_SET_FILE_POINTER, so ERROR_SUCCESS is what marks the
    // position valid. The size stays 7 with high half 0, since seeking writes nothing.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(h, 16, &high, FILE_BEGIN), 16u);  // 4 GiB + 16, nothing written
    EXPECT_EQ(high, 1);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(SetFilePointer(h, -100, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    // Seeded with 9 so the 0 checked below is written by GetFileSize.
    DWORD sizeHigh = 9;
    EXPECT_EQ(GetFileSize(h, &sizeHigh), 7u);
    EXPECT_EQ(sizeHigh, 0u);
}

// None of these may hang an open or pass for a file, whatever the access or disposition.
TEST_F(HandlesTest, AFifoASocketOrADeviceIsNoFile) {
    ASSERT_EQ(::mkfifo(Host("c/fifo").c_str(), 0666), 0);
    const int writer = ::open(Host("c/fifo").c_str(), O_RDWR | O_NONBLOCK);  // a writer stays
    ASSERT_EQ(::mkfifo(Host("c/lonely").c_str(), 0666), 0);                  // no writer
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = Host("c/socket");
    // sun_path needs room for the terminating NUL, which the zeroed address supplies after the
    // copied bytes.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Each device gets a symbolic link in c named without its /dev prefix, so /dev/zero becomes
    // c/zero, reached as C:\zero.
    for (const char* device : {"/dev/zero", "/dev/full", "/dev/null"})
        std::filesystem::create_symlink(device, Host("c") + std::string(device).substr(4));

    for (const char* name :
         {"C:\\fifo", "C:\\lonely", "C:\\socket", "C:\\zero", "C:\\full", "C:\\null"}) {
        // Reading, writing, open-or-create, replacing and truncating are each tried, so no
        // disposition may open, create over or empty these entries.
        for (const auto& [access, disposition] :
             {std::pair{R, OPEN_EXISTING}, std::pair{W, OPEN_EXISTING}, std::pair{RW, OPEN_ALWAYS},
              std::pair{RW, CREATE_ALWAYS}, std::pair{W, TRUNCATE_EXISTING}}) {
            EXPECT_EQ(Open(name, access, ShareRW, disposition), INVALID_HANDLE_VALUE) << name;
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << name;
        }
    }
    // The FIFOs are still FIFOs afterwards, so no CREATE_ALWAYS or TRUNCATE_EXISTING put a file in
    // their place.
    EXPECT_TRUE(std::filesystem::is_fifo(Host("c/fifo")));
    EXPECT_TRUE(std::filesystem::is_fifo(Host("c/lonely")));
    ::close(writer);
    ::close(sock);
}

// Reading this process's memory at offset 0 fails with EIO, as a failing disk would.
TEST_F(HandlesTest, AReadThatFailsOnTheDeviceIsAGeneralFailureNotAccessDenied) {
    std::filesystem::create_symlink("/proc/self/mem", Host("c/mem"));
    // The open succeeds; only the read fails.
    HANDLE h = Open("C:\\mem", R, ShareRW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buffer[4];
    // Seeded with 99 so the 0 checked below shows a failed read clears the count.
    DWORD got = 99;
    EXPECT_FALSE(ReadFile(h, buffer, sizeof buffer, &got, nullptr));
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
}

// Past the file-size limit the kernel sends SIGXFSZ, which would end the process; the write
// must come back short instead, with the part stored counted. A child takes the limit.
TEST_F(HandlesTest, AWritePastTheFileSizeLimitIsReportedNotFatal) {
    // Forked because the limit applies to the whole process; the child inherits the drive table
    // and current directory that SetUp established.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Soft and hard limit of 10 bytes; exit code 2 marks a refused limit, 3 a failed open, and
        // 1 a write not reported as a 10-byte short write with ERROR_DISK_FULL.
        const rlimit limit{10, 10};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        HANDLE h = CreateFileA("C:\\big.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) ::_exit(3);
        char data[100] = {};
        DWORD written = 0;
        const BOOL ok = WriteFile(h, data, sizeof data, &written, nullptr);
        ::_exit(!ok && written == 10 && GetLastError() == ERROR_DISK_FULL ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Checked first: a SIGXFSZ death shows here with its signal number instead of as a wrong exit
    // code.
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The 10 bytes stored before the limit remain in the file.
    EXPECT_EQ(ReadText("c/big.bin").size(), 10u);
}

}  // namespace
}  // namespace win
