// The file operations on real files in temporary drives (KESTROW_DRIVES). Cases that need an
// honest read-only file or a full disk run in a forked child: as an unprivileged user when the
// tests run as root, or with a small file-size limit.

#include "FileOps.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "rtl/exceptions.h"
#include "shell/shellexecute.h"
#include "win/drives.h"
#include "win/fileapi.h"
#include "win/tests/sandbox.h"

namespace {

namespace fs = std::filesystem;

std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
    return bytes;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// What a call raised: the exception's class and message, or "" when it returned.
template <class Call>
std::string Raised(Call call) {
    try {
        call();
    } catch (const FileOps::EFCantMove& e) {
        return "EFCantMove: " + e.Message();
    } catch (const rtl::EFOpenError& e) {
        return "EFOpenError: " + e.Message();
    } catch (const rtl::EFCreateError& e) {
        return "EFCreateError: " + e.Message();
    } catch (const rtl::EReadError& e) {
        return "EReadError: " + e.Message();
    } catch (const rtl::EWriteError& e) {
        return "EWriteError: " + e.Message();
    } catch (const std::exception& e) {
        return std::string(typeid(e).name()) + ": " + e.what();
    }
    return "";
}

// Runs body in a forked child and returns what it reports: "" when all its checks held.
std::string InChild(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        close(pipeEnds[0]);
        std::string report;
        try {
            report = body();
        } catch (const std::exception& e) {
            report = std::string("unexpected exception: ") + e.what();
        }
        if (!report.empty() && write(pipeEnds[1], report.data(), report.size()) < 0) _exit(2);
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string report;
    char chunk[512];
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) report.append(chunk, n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        report += " (child ended with status " + std::to_string(status) + ")";
    return report;
}

// Collects the failed checks of a child.
class Checks {
  public:
    void Expect(bool holds, const std::string& what) {
        if (!holds) failures_ += what + "; ";
    }
    template <class T>
    void ExpectEq(const T& actual, const T& expected, const std::string& what) {
        if (!(actual == expected)) {
            std::ostringstream text;
            text << what << ": got \"" << actual << "\", expected \"" << expected << "\"";
            Expect(false, text.str());
        }
    }
    const std::string& Report() const { return failures_; }

  private:
    std::string failures_;
};

class FileOpsTest : public win::testing::DriveSandbox {
  protected:
    void SetUp() override {
        DriveSandbox::SetUp();
        root_ = Base();
        drive_ = root_ / "c";
        MakeFolder("c/src");
        MakeFolder("c/dest");
        UseDrives("C=c");
    }

    // Runs body as a user without the power to write read-only files.
    std::string AsUnprivilegedUser(const std::function<std::string()>& body) {
        return InChild([&] {
            if (geteuid() == 0) {
                constexpr uid_t nobody = 65534;
                for (const auto& entry : fs::recursive_directory_iterator(root_))
                    if (lchown(entry.path().c_str(), nobody, nobody) != 0)
                        return std::string("chown");
                if (chown(root_.c_str(), nobody, nobody) != 0 || setgid(nobody) != 0 ||
                    setuid(nobody) != 0)
                    return std::string("cannot become an unprivileged user");
                win::ReloadCredentials();
            }
            return body();
        });
    }

    fs::path root_;
    fs::path drive_;
};

class CopySizeTest : public FileOpsTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(CopySizeTest, CopiesEveryByteAndReplacesAnExistingFile) {
    const std::string content = Pattern(GetParam());
    WriteBytes(drive_ / "src" / "data.bin", content);
    WriteBytes(drive_ / "dest" / "data.bin", std::string(20000, 'x'));

    FileOps::CopyFileTo("C:\\src\\data.bin", "C:\\dest\\data.bin");

    EXPECT_EQ(ReadBytes(drive_ / "dest" / "data.bin"), content);
    EXPECT_EQ(ReadBytes(drive_ / "src" / "data.bin"), content);
}

INSTANTIATE_TEST_SUITE_P(AroundTheChunkSize, CopySizeTest,
                         ::testing::Values(0, 8191, 8192, 8193, 16384, (1 << 20) + 1));

// A file of /proc tells no size and the kernel will not copy it by itself: the copy reads it.
TEST_F(FileOpsTest, CopyOfAFileWithoutASizeCopiesWhatReadingItGives) {
    fs::create_symlink("/proc/self/mountinfo", drive_ / "src" / "mountinfo");
    FileOps::CopyFileTo("C:\\src\\mountinfo", "C:\\dest\\mountinfo.txt");
    const std::string copied = ReadBytes(drive_ / "dest" / "mountinfo.txt");
    EXPECT_GT(copied.size(), 0u);
    EXPECT_EQ(copied, ReadBytes("/proc/self/mountinfo"));
}

TEST_F(FileOpsTest, CopyOfAMissingFileCannotOpenIt) {
    EXPECT_EQ(Raised([] { FileOps::CopyFileTo("C:\\src\\none.txt", "C:\\dest\\none.txt"); }),
              "EFOpenError: Cannot open file C:\\src\\none.txt");
    EXPECT_FALSE(fs::exists(drive_ / "dest" / "none.txt"));
}

TEST_F(FileOpsTest, CopyOfAFileOntoItselfCannotCreateItAndLeavesItAlone) {
    WriteBytes(drive_ / "src" / "notes.txt", "keep me");
    for (const char* dest : {"C:\\src\\notes.txt", "c:\\SRC\\Notes.TXT"}) {
        EXPECT_EQ(Raised([&] { FileOps::CopyFileTo("C:\\src\\notes.txt", dest); }),
                  std::string("EFCreateError: Cannot create file ") + dest);
        EXPECT_EQ(ReadBytes(drive_ / "src" / "notes.txt"), "keep me");
    }
}

TEST_F(FileOpsTest, CopyIntoAMissingFolderCannotCreateTheFile) {
    WriteBytes(drive_ / "src" / "notes.txt", "keep me");
    EXPECT_EQ(Raised([] { FileOps::CopyFileTo("C:\\src\\notes.txt", "C:\\nowhere\\notes.txt"); }),
              "EFCreateError: Cannot create file C:\\nowhere\\notes.txt");
}

TEST_F(FileOpsTest, MoveRenamesTheFileToTheFullPathOfARelativeTarget) {
    WriteBytes(drive_ / "src" / "notes.txt", "moving");
    ASSERT_TRUE(win::SetCurrentDirectory("C:\\dest"));

    FileOps::MoveFileTo("C:\\src\\notes.txt", "moved.txt");

    EXPECT_FALSE(fs::exists(drive_ / "src" / "notes.txt"));
    EXPECT_EQ(ReadBytes(drive_ / "dest" / "moved.txt"), "moving");
}

TEST_F(FileOpsTest, MoveOfAMissingFileCannotMoveIt) {
    EXPECT_EQ(Raised([] { FileOps::MoveFileTo("C:\\src\\none.txt", "C:\\dest\\none.txt"); }),
              "EFCantMove: Cannot move file C:\\src\\none.txt");
    EXPECT_FALSE(fs::exists(drive_ / "dest" / "none.txt"));
}

TEST_F(FileOpsTest, MoveOntoAnExistingFileReplacesItByCopyAndDelete) {
    WriteBytes(drive_ / "src" / "notes.txt", Pattern(10000));
    WriteBytes(drive_ / "dest" / "notes.txt", "older and other");

    FileOps::MoveFileTo("C:\\src\\notes.txt", "C:\\dest\\notes.txt");

    EXPECT_FALSE(fs::exists(drive_ / "src" / "notes.txt"));
    EXPECT_EQ(ReadBytes(drive_ / "dest" / "notes.txt"), Pattern(10000));
}

TEST_F(FileOpsTest, MoveOntoAFolderNamesTheExpandedTargetAndKeepsTheSource) {
    WriteBytes(drive_ / "src" / "notes.txt", "stay");
    fs::create_directories(drive_ / "dest" / "sub");
    ASSERT_TRUE(win::SetCurrentDirectory("C:\\dest"));

    EXPECT_EQ(Raised([] { FileOps::MoveFileTo("C:\\src\\notes.txt", "sub"); }),
              "EFCreateError: Cannot create file C:\\dest\\sub");
    EXPECT_EQ(ReadBytes(drive_ / "src" / "notes.txt"), "stay");
}

TEST_F(FileOpsTest, MoveOfAReadOnlyFileSucceedsOnlyInOneStep) {
    WriteBytes(drive_ / "src" / "locked.txt", "locked");
    WriteBytes(drive_ / "src" / "free.txt", "free");
    WriteBytes(drive_ / "dest" / "locked.txt", "in the way");
    fs::permissions(drive_ / "src" / "locked.txt", fs::perms(0444));
    fs::permissions(drive_ / "src" / "free.txt", fs::perms(0444));

    EXPECT_EQ(
        AsUnprivilegedUser([&] {
            Checks checks;
            checks.Expect(FileOps::FileHasAttributes("C:\\src\\locked.txt", 1),
                          "the file is read-only");
            checks.ExpectEq(
                Raised([] { FileOps::MoveFileTo("C:\\src\\locked.txt", "C:\\dest\\locked.txt"); }),
                std::string("EFCantMove: Cannot move file C:\\src\\locked.txt"), "blocked move");
            checks.ExpectEq(ReadBytes(drive_ / "src" / "locked.txt"), std::string("locked"),
                            "source");
            checks.ExpectEq(ReadBytes(drive_ / "dest" / "locked.txt"), std::string("in the way"),
                            "target");

            checks.ExpectEq(
                Raised([] { FileOps::MoveFileTo("C:\\src\\free.txt", "C:\\dest\\free.txt"); }),
                std::string(), "one-step move");
            checks.Expect(!fs::exists(drive_ / "src" / "free.txt"), "moved away");
            checks.ExpectEq(ReadBytes(drive_ / "dest" / "free.txt"), std::string("free"),
                            "moved file");
            return checks.Report();
        }),
        "");
}

TEST_F(FileOpsTest, CopyOfAReadOnlyFileIsNotReadOnly) {
    WriteBytes(drive_ / "src" / "locked.txt", "locked");
    fs::permissions(drive_ / "src" / "locked.txt", fs::perms(0444));

    EXPECT_EQ(
        AsUnprivilegedUser([&] {
            Checks checks;
            checks.ExpectEq(
                Raised([] { FileOps::CopyFileTo("C:\\src\\locked.txt", "C:\\dest\\copy.txt"); }),
                std::string(), "copy");
            checks.Expect(!FileOps::FileHasAttributes("C:\\dest\\copy.txt", 1),
                          "the copy is writable");
            return checks.Report();
        }),
        "");
}

TEST_F(FileOpsTest, MoveToAnotherFilesystemCopiesAndDeletes) {
    char name[] = "/dev/shm/kestrow-fileops-XXXXXX";
    struct stat here {
    }, there{};
    if (stat("/dev/shm", &there) != 0 || stat(root_.c_str(), &here) != 0 ||
        here.st_dev == there.st_dev || mkdtemp(name) == nullptr)
        GTEST_SKIP() << "no second filesystem beside " << root_;
    const fs::path other = name;
    UseDrives("C=c;D=" + other.string());
    WriteBytes(drive_ / "src" / "notes.txt", Pattern(20000));

    FileOps::MoveFileTo("C:\\src\\notes.txt", "D:\\notes.txt");

    EXPECT_FALSE(fs::exists(drive_ / "src" / "notes.txt"));
    EXPECT_EQ(ReadBytes(other / "notes.txt"), Pattern(20000));
    fs::remove_all(other);
}

// The names in a folder of the drive, for what a failed operation leaves behind.
std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

TEST_F(FileOpsTest, AFullDiskFailsTheCopyAndLeavesTheOldTargetWhole) {
    const std::string content = Pattern(50000);
    WriteBytes(drive_ / "src" / "big.bin", content);
    WriteBytes(drive_ / "dest" / "old.bin", "in the way");

    EXPECT_EQ(
        InChild([&] {
            // Files of this process may not grow past 20000 bytes. The platform keeps the
            // signal of that limit from ending the process: the write fails as on a full
            // disk.
            const rlimit limit{20000, 20000};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
            Checks checks;
            for (const char* dest : {"C:\\dest\\big.bin", "C:\\dest\\old.bin"})
                checks.ExpectEq(Raised([dest] { FileOps::CopyFileTo("C:\\src\\big.bin", dest); }),
                                std::string("EWriteError: Stream write error"), dest);
            // Onto an existing file the move copies and deletes.
            checks.ExpectEq(
                Raised([] { FileOps::MoveFileTo("C:\\src\\big.bin", "C:\\dest\\old.bin"); }),
                std::string("EWriteError: Stream write error"), "move");
            checks.Expect(ReadBytes(drive_ / "src" / "big.bin") == content, "the source is whole");
            checks.ExpectEq(ReadBytes(drive_ / "dest" / "old.bin"), std::string("in the way"),
                            "the old target");
            checks.Expect(NamesIn(drive_ / "dest") == std::set<std::string>{"old.bin"},
                          "nothing else in the target's folder");
            return checks.Report();
        }),
        "");
}

// Reading this process's memory at offset 0 fails with EIO, as a failing disk would.
TEST_F(FileOpsTest, AFailedReadFailsTheCopyAndLeavesTheOldTargetWhole) {
    fs::create_symlink("/proc/self/mem", drive_ / "src" / "mem");
    WriteBytes(drive_ / "dest" / "old.bin", "in the way");

    for (const char* dest : {"C:\\dest\\mem.bin", "C:\\dest\\old.bin"})
        EXPECT_EQ(Raised([dest] { FileOps::CopyFileTo("C:\\src\\mem", dest); }),
                  "EReadError: Stream read error")
            << dest;
    EXPECT_EQ(Raised([] { FileOps::MoveFileTo("C:\\src\\mem", "C:\\dest\\old.bin"); }),
              "EReadError: Stream read error");
    EXPECT_TRUE(fs::is_symlink(drive_ / "src" / "mem"));  // the source stays
    EXPECT_EQ(ReadBytes(drive_ / "dest" / "old.bin"), "in the way");
    EXPECT_EQ(NamesIn(drive_ / "dest"), std::set<std::string>{"old.bin"});
}

TEST_F(FileOpsTest, CopyOntoAnExistingFileKeepsItsPermissions) {
    WriteBytes(drive_ / "src" / "notes.txt", "new");
    WriteBytes(drive_ / "dest" / "notes.txt", "old");
    fs::permissions(drive_ / "dest" / "notes.txt", fs::perms(0640));

    FileOps::CopyFileTo("C:\\src\\notes.txt", "C:\\dest\\notes.txt");

    EXPECT_EQ(ReadBytes(drive_ / "dest" / "notes.txt"), "new");
    EXPECT_EQ(fs::status(drive_ / "dest" / "notes.txt").permissions(), fs::perms(0640));
}

TEST_F(FileOpsTest, AMoveThatCannotDeleteItsSourceIsRefusedWithNothingCopied) {
    WriteBytes(drive_ / "src" / "notes.txt", "stay");
    WriteBytes(drive_ / "dest" / "notes.txt", "in the way");
    WriteBytes(drive_ / "dest" / "other.txt", "other");
    // The source's folder may not be changed: the file cannot go from it.
    fs::permissions(drive_ / "src", fs::perms(0555));

    EXPECT_EQ(AsUnprivilegedUser([&] {
                  Checks checks;
                  for (const char* dest : {"C:\\dest\\notes.txt", "C:\\dest\\new.txt"})
                      checks.ExpectEq(
                          Raised([dest] { FileOps::MoveFileTo("C:\\src\\notes.txt", dest); }),
                          std::string("EFCantMove: Cannot move file C:\\src\\notes.txt"), dest);
                  return checks.Report();
              }),
              "");
    fs::permissions(drive_ / "src", fs::perms(0755));
    EXPECT_EQ(ReadBytes(drive_ / "src" / "notes.txt"), "stay");
    EXPECT_EQ(ReadBytes(drive_ / "dest" / "notes.txt"), "in the way");
    EXPECT_EQ(NamesIn(drive_ / "dest"), (std::set<std::string>{"notes.txt", "other.txt"}));
    EXPECT_EQ(NamesIn(drive_ / "src"), std::set<std::string>{"notes.txt"});
}

// A FIFO (with a writer that stays, or with none) and a device are no files: a copy or move of
// one is refused at once, before anything is created or deleted.
TEST_F(FileOpsTest, ACopyOrMoveOfAFifoOrADeviceIsRefusedAndKeepsIt) {
    ASSERT_EQ(mkfifo((drive_ / "src" / "held").c_str(), 0666), 0);
    const int writer = open((drive_ / "src" / "held").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(mkfifo((drive_ / "src" / "lonely").c_str(), 0666), 0);
    fs::create_symlink("/dev/zero", drive_ / "src" / "zero");
    WriteBytes(drive_ / "dest" / "old.bin", "in the way");

    for (const std::string name : {"held", "lonely", "zero"}) {
        const std::string source = "C:\\src\\" + name;
        const std::string refusal = "EFOpenError: Cannot open file " + source;
        EXPECT_EQ(Raised([&] { FileOps::CopyFileTo(source, "C:\\dest\\" + name); }), refusal);
        EXPECT_EQ(Raised([&] { FileOps::CopyFileTo(source, "C:\\dest\\old.bin"); }), refusal);
        // Onto an existing file the move must copy.
        EXPECT_EQ(Raised([&] { FileOps::MoveFileTo(source, "C:\\dest\\old.bin"); }), refusal);
    }
    EXPECT_TRUE(fs::is_fifo(drive_ / "src" / "held"));
    EXPECT_TRUE(fs::is_fifo(drive_ / "src" / "lonely"));
    EXPECT_EQ(ReadBytes(drive_ / "dest" / "old.bin"), "in the way");
    EXPECT_EQ(NamesIn(drive_ / "dest"), std::set<std::string>{"old.bin"});
    close(writer);
}

// Another program that writes to a file: it opens the file for appending, at once or when told
// to, and appends a line when it is let go.
class OtherWriter {
  public:
    OtherWriter(const fs::path& file, bool opensAtOnce) {
        if (pipe(command_) != 0 || pipe(report_) != 0) return;
        pid_ = fork();
        if (pid_ != 0) {
            close(command_[0]);
            close(report_[1]);
            return;
        }
        close(command_[1]);
        close(report_[0]);
        char c;
        int fd = -1;
        if (opensAtOnce) {
            fd = open(file.c_str(), O_WRONLY | O_APPEND);
            if (write(report_[1], "o", 1) != 1) _exit(3);
            while (read(command_[0], &c, 1) > 0) {
            }
        } else {
            if (read(command_[0], &c, 1) != 1) _exit(3);
            fd = open(file.c_str(), O_WRONLY | O_APPEND);  // waits while a lease is given up
        }
        const std::string line = "appended\n";
        _exit(fd >= 0 && write(fd, line.data(), line.size()) == ssize_t(line.size()) ? 0 : 1);
    }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;
    ~OtherWriter() { Finish(); }

    // For one that opens at once: true once the file is open.
    bool WaitUntilOpen() {
        char c;
        return pid_ > 0 && read(report_[0], &c, 1) == 1;
    }
    // For one that waits: opens the file now (the open may wait in turn).
    void Open() {
        if (write(command_[1], "o", 1) != 1) ADD_FAILURE() << "the writer is gone";
    }
    // Lets it append its line and end; true when it did.
    bool Finish() {
        if (pid_ <= 0) return false;
        close(command_[1]);
        close(report_[0]);
        int status = 0;
        const bool appended =
            waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        pid_ = 0;
        return appended;
    }

  private:
    int command_[2] = {-1, -1};
    int report_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// Whether the system is breaking a lease on the file (another process waits to write it).
bool LeaseBreaking(const fs::path& file) {
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) return false;
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
        if (line.find("LEASE") != std::string::npos && line.find("BREAKING") != std::string::npos &&
            line.find(inode) != std::string::npos)
            return true;
    return false;
}

// The file operations with a hook that acts once while a copy runs, and, for root, a second
// filesystem as drive D: (a small one of its own).
class WhileACopyRuns : public FileOpsTest {
  protected:
    void SetUp() override {
        FileOpsTest::SetUp();
        if (geteuid() == 0) {
            fs::create_directories(root_ / "d");
            if (mount("tmpfs", (root_ / "d").c_str(), "tmpfs", 0, "size=1m") == 0) {
                other_ = root_ / "d";
                UseDrives("C=c;D=d");
            }
        }
    }
    void TearDown() override {
        FileOps::SetCopyStepHook(nullptr);
        if (!other_.empty()) umount2(other_.c_str(), MNT_DETACH);
        FileOpsTest::TearDown();
    }

    // Runs act at the first step of the next copy.
    static void AtTheFirstStep(std::function<void()> act) {
        FileOps::SetCopyStepHook([act = std::move(act), done = false]() mutable {
            if (!std::exchange(done, true)) act();
        });
    }

    // The targets of a move that copies: an existing file on the same filesystem, and a new one
    // on another (where there is one).
    std::vector<std::string> CopyingTargets() const {
        std::vector<std::string> targets{"C:\\dest\\log.txt"};
        if (!other_.empty()) targets.push_back("D:\\log.txt");
        return targets;
    }
    void ExpectTargetsUntouched(const std::string& target) const {
        EXPECT_EQ(ReadBytes(drive_ / "dest" / "log.txt"), "in the way") << target;
        EXPECT_EQ(NamesIn(drive_ / "dest"), std::set<std::string>{"log.txt"}) << target;
        if (!other_.empty()) {
            EXPECT_TRUE(NamesIn(other_).empty()) << target;
        }
    }

    fs::path other_;
};

TEST_F(WhileACopyRuns, AFileThatAnotherProgramHoldsOpenForWritingIsNotMoved) {
    const std::string content = Pattern(20000);
    for (const std::string& target : CopyingTargets()) {
        WriteBytes(drive_ / "src" / "log.txt", content);
        WriteBytes(drive_ / "dest" / "log.txt", "in the way");
        OtherWriter writer(drive_ / "src" / "log.txt", true);
        ASSERT_TRUE(writer.WaitUntilOpen());

        EXPECT_EQ(Raised([&] { FileOps::MoveFileTo("C:\\src\\log.txt", target); }),
                  "EFOpenError: Cannot open file C:\\src\\log.txt")
            << target;
        EXPECT_EQ(Raised([&] { FileOps::CopyFileTo("C:\\src\\log.txt", target); }),
                  "EFOpenError: Cannot open file C:\\src\\log.txt")
            << target;
        ExpectTargetsUntouched(target);
        ASSERT_TRUE(writer.Finish());
        EXPECT_EQ(ReadBytes(drive_ / "src" / "log.txt"), content + "appended\n") << target;
    }
}

// The program that starts to write the file during the copy waits until the copy gives the file
// up, and then writes it where it was. The signal that tells of it ends this process no more
// than before.
TEST_F(WhileACopyRuns, AFileThatAnotherProgramStartsToWriteIsNotMoved) {
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGIO, nullptr, &before), 0);
    const std::string content = Pattern(20000);
    for (const std::string& target : CopyingTargets()) {
        WriteBytes(drive_ / "src" / "log.txt", content);
        WriteBytes(drive_ / "dest" / "log.txt", "in the way");
        OtherWriter writer(drive_ / "src" / "log.txt", false);
        AtTheFirstStep([&] {
            writer.Open();
            EXPECT_TRUE(
                win::testing::PollUntil([&] { return LeaseBreaking(drive_ / "src" / "log.txt"); }));
        });

        EXPECT_EQ(Raised([&] { FileOps::MoveFileTo("C:\\src\\log.txt", target); }),
                  "EFCantMove: Cannot move file C:\\src\\log.txt")
            << target;
        ASSERT_TRUE(writer.Finish());
        EXPECT_EQ(ReadBytes(drive_ / "src" / "log.txt"), content + "appended\n") << target;
        EXPECT_EQ(NamesIn(drive_ / "src"), std::set<std::string>{"log.txt"}) << target;
        ExpectTargetsUntouched(target);
    }
    struct sigaction after {};
    ASSERT_EQ(sigaction(SIGIO, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// A file replaced during the copy (a new file renamed over it) stays the file that its name
// names; the move is refused.
TEST_F(WhileACopyRuns, AFileReplacedDuringTheCopyIsNotMoved) {
    for (const std::string& target : CopyingTargets()) {
        WriteBytes(drive_ / "src" / "log.txt", Pattern(20000));
        WriteBytes(drive_ / "dest" / "log.txt", "in the way");
        AtTheFirstStep([&] {
            WriteBytes(drive_ / "src" / "new.txt", "the new log");
            fs::rename(drive_ / "src" / "new.txt", drive_ / "src" / "log.txt");
        });

        EXPECT_EQ(Raised([&] { FileOps::MoveFileTo("C:\\src\\log.txt", target); }),
                  "EFCantMove: Cannot move file C:\\src\\log.txt")
            << target;
        EXPECT_EQ(ReadBytes(drive_ / "src" / "log.txt"), "the new log") << target;
        EXPECT_EQ(NamesIn(drive_ / "src"), std::set<std::string>{"log.txt"}) << target;
        ExpectTargetsUntouched(target);
    }
}

// Without a lease (a file of another owner's, for a user who may write it but may not lease
// it), the move looks at the source before it deletes it: a file that grew or was replaced
// during the copy stays, and the copy goes.
TEST_F(WhileACopyRuns, WithoutALeaseAFileThatChangedDuringTheCopyIsNotMoved) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to own a file that another user writes";
    for (const fs::path& folder : {root_, drive_, drive_ / "src", drive_ / "dest"})
        fs::permissions(folder, fs::perms::all);
    if (!other_.empty()) fs::permissions(other_, fs::perms::all);
    const std::string content = Pattern(20000);
    const struct {
        const char* what;
        std::function<void()> change;
        std::string after;
    } changes[] = {
        {"grows", [&] { std::ofstream(drive_ / "src" / "log.txt", std::ios::app) << "appended\n"; },
         content + "appended\n"},
        {"is replaced",
         [&] {
             WriteBytes(drive_ / "src" / "new.txt", "the new log");
             fs::rename(drive_ / "src" / "new.txt", drive_ / "src" / "log.txt");
         },
         "the new log"},
    };
    for (const std::string& target : CopyingTargets())
        for (const auto& c : changes) {
            // Made anew, so that root owns it whatever the last case left.
            fs::remove(drive_ / "src" / "log.txt");
            WriteBytes(drive_ / "src" / "log.txt", content);
            fs::permissions(drive_ / "src" / "log.txt", fs::perms(0666));
            // The target is the user's own, so that the copy replaces it rather than write it
            // in place.
            WriteBytes(drive_ / "dest" / "log.txt", "in the way");
            ASSERT_EQ(chown((drive_ / "dest" / "log.txt").c_str(), 65534, 65534), 0);
            EXPECT_EQ(InChild([&] {
                          constexpr uid_t nobody = 65534;
                          if (setgroups(0, nullptr) != 0 ||
                              setresgid(nobody, nobody, nobody) != 0 ||
                              setresuid(nobody, nobody, nobody) != 0)
                              return std::string("cannot become an unprivileged user");
                          win::ReloadCredentials();
                          AtTheFirstStep(c.change);
                          return Raised([&] { FileOps::MoveFileTo("C:\\src\\log.txt", target); });
                      }),
                      "EFCantMove: Cannot move file C:\\src\\log.txt")
                << target << " " << c.what;
            EXPECT_EQ(ReadBytes(drive_ / "src" / "log.txt"), c.after) << target << " " << c.what;
            EXPECT_EQ(NamesIn(drive_ / "src"), std::set<std::string>{"log.txt"})
                << target << " " << c.what;
            ExpectTargetsUntouched(target);
        }
}

// The last step of a move puts the copy in the target's place; when that fails, the source,
// which stood aside meanwhile, is back under its name.
TEST_F(WhileACopyRuns, AMoveWhoseCopyCannotTakeTheTargetsPlacePutsTheSourceBack) {
    WriteBytes(drive_ / "src" / "notes.txt", "the source");
    WriteBytes(drive_ / "dest" / "notes.txt", "in the way");
    AtTheFirstStep([&] {
        fs::remove(drive_ / "dest" / "notes.txt");
        WriteBytes(drive_ / "dest" / "notes.txt" / "inside.txt", "now a folder");
    });

    EXPECT_EQ(Raised([] { FileOps::MoveFileTo("C:\\src\\notes.txt", "C:\\dest\\notes.txt"); }),
              "EFCreateError: Cannot create file C:\\dest\\notes.txt");
    EXPECT_EQ(ReadBytes(drive_ / "src" / "notes.txt"), "the source");
    EXPECT_EQ(NamesIn(drive_ / "src"), std::set<std::string>{"notes.txt"});
    EXPECT_EQ(NamesIn(drive_ / "dest"), std::set<std::string>{"notes.txt"});
    EXPECT_EQ(ReadBytes(drive_ / "dest" / "notes.txt" / "inside.txt"), "now a folder");
}

TEST_F(FileOpsTest, ShellOpenFileLooksForTheNameInTheFolder) {
    WriteBytes(drive_ / "src" / "notes.txt", "x");
    EXPECT_EQ(FileOps::ShellOpenFile("absent.txt", "", "C:\\src\\", shell::SW_SHOW),
              reinterpret_cast<win::HINSTANCE>(std::intptr_t{shell::SE_ERR_FNF}));
    EXPECT_EQ(FileOps::ShellOpenFile("notes.txt", "", "C:\\nowhere\\", shell::SW_SHOW),
              reinterpret_cast<win::HINSTANCE>(std::intptr_t{shell::SE_ERR_PNF}));
}

TEST_F(FileOpsTest, FileHasAttributesNeedsEveryBitOfTheMask) {
    WriteBytes(drive_ / "src" / "plain.txt", "x");
    WriteBytes(drive_ / "src" / ".hidden", "x");
    struct Case {
        const char* name;
        std::uint16_t mask;
        bool has;
    };
    const Case cases[] = {
        {"C:\\src\\plain.txt", 0, true},
        {"C:\\src\\plain.txt", 0x20, true},   // archive
        {"C:\\src\\plain.txt", 0x01, false},  // writable
        {"C:\\src\\plain.txt", 0x21, false},  // archive, but not read-only
        {"C:\\src\\.hidden", 0x22, true},     // hidden and archive
        {"C:\\src\\.hidden", 0x32, false},    // no folder
        {"C:\\src", 0x10, true},
        {"C:\\src", 0x30, false},
        {"C:\\src\\none.txt", 0, true},
        {"C:\\src\\none.txt", 0x01, true},  // a missing file has every attribute
        {"C:\\src\\none.txt", 0xFFFF, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileOps::FileHasAttributes(c.name, c.mask), c.has) << c.name << " " << c.mask;
}

}  // namespace
