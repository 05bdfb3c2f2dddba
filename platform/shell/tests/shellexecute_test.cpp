// Opening files through ShellExecuteA on real files, on a private desktop in which a recorder
// script plays the default application and the executable file.

#include "shell/shellexecute.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "desktop_sandbox.h"
#include "win/names.h"

namespace {

namespace fs = std::filesystem;
using shell::ShellExecuteA;
using shell::SW_SHOW;
using shell::testing::RecorderScript;
using shell::testing::WriteHostFile;

// ShellExecuteA reports an int through the HINSTANCE it returns; values above 32 mean the file was
// started, and smaller ones are error codes such as SE_ERR_FNF, which the tests compare against.
int Code(win::HINSTANCE result) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(result));
}

// A process found under /proc: its pid and the one-letter state from its stat line, where 'Z'
// marks a zombie.
struct Child {
    int pid;
    char state;
};

// Scans every /proc entry; entries that are not processes, and processes that exit during the
// scan, give no readable stat line and are skipped by the getline check.
std::vector<Child> ChildrenOfThisProcess() {
    std::vector<Child> children;
    const int self = getpid();
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat)) continue;
        const std::size_t close = stat.rfind(')');  // the command name may hold anything
        if (close == std::string::npos) continue;
        // Fields after the last ')' are the state, then the parent pid: "123 (a) b) S 45 ..."
        // gives state 'S' and parent 45, even though the name itself holds ") ".
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        // The pid is the entry's directory name; only direct children of the test process are
        // kept.
        if (parent == self) children.push_back({std::atoi(entry.path().filename().c_str()), state});
    }
    return children;
}

class ShellExecuteTest : public shell::testing::DesktopSandbox {
  protected:
    // The base sandbox is set up first. The three folders then appear to the code under test as
    // C:\docs, C:\tools and C:\work, which are drive_/docs, drive_/tools and drive_/work on the
    // host.
    void SetUp() override {
        DesktopSandbox::SetUp();
        MakeFolder("c/docs");
        MakeFolder("c/tools");
        MakeFolder("c/work");
    }
};

TEST_F(ShellExecuteTest, OpensADocumentWithItsDefaultApplicationInTheWorkingFolder) {
    const fs::path marker = InstallDefaultTextApplication();
    WriteHostFile(drive_ / "docs" / "Notes.txt", "some notes\n");

    EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, "NOTES.TXT", "", "c:\\DOCS\\", SW_SHOW)), 32);

    // An empty result here means the marker never appeared; the ASSERTs stop the test before the
    // record is read.
    const auto record = win::testing::WaitForLines(marker);
    ASSERT_TRUE(record) << "the default application did not run";
    ASSERT_EQ(record->size(), 3u);
    EXPECT_EQ((*record)[0], (drive_ / "docs").string());
    EXPECT_EQ((*record)[2], (drive_ / "docs" / "Notes.txt").string());
}

// Without InstallDefaultTextApplication no application claims .txt, so the call returns
// SE_ERR_NOASSOC instead of a value above 32.
TEST_F(ShellExecuteTest, ADocumentWithoutDefaultApplicationHasNoAssociation) {
    WriteHostFile(drive_ / "docs" / "notes.txt", "some notes\n");

    EXPECT_EQ(Code(ShellExecuteA(nullptr, nullptr, "notes.txt", "", "C:\\docs\\", SW_SHOW)),
              shell::SE_ERR_NOASSOC);
}

// The parameters are split as a Windows command line is: "one \"two words\"" gives two arguments,
// "one" and "two words". The record holds the working folder, the script's own path and then each
// argument.
TEST_F(ShellExecuteTest, StartsAnExecutableFileInTheWorkingFolderWithItsParameters) {
    const fs::path marker = root_ / "ran";
    WriteHostFile(drive_ / "tools" / "probe.sh", RecorderScript(marker), fs::perms(0755));

    EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, "C:\\tools\\probe.sh", "one \"two words\"",
                                 "C:\\work", SW_SHOW)),
              32);

    const auto record = win::testing::WaitForLines(marker);
    ASSERT_TRUE(record) << "the program did not run";
    EXPECT_EQ(*record, (std::vector<std::string>{(drive_ / "work").string(),
                                                 (drive_ / "tools" / "probe.sh").string(), "one",
                                                 "two words"}));
}

TEST_F(ShellExecuteTest, AnExecutableMarkedFileWithoutProgramIsOpenedNotRun) {
    // Disks that mark every file executable hold documents too; their text is never run.
    const fs::path marker = InstallDefaultTextApplication();
    const fs::path ranAsScript = root_ / "ran-as-script";
    // If the file's text ran as a shell script, it would create ranAsScript; its absence proves
    // the file was only opened.
    WriteHostFile(drive_ / "docs" / "notes.txt", "touch '" + ranAsScript.string() + "'\n",
                  fs::perms(0755));

    EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, "notes.txt", "", "C:\\docs\\", SW_SHOW)), 32);

    const auto record = win::testing::WaitForLines(marker);
    ASSERT_TRUE(record) << "the default application did not run";
    EXPECT_EQ(record->back(), (drive_ / "docs" / "notes.txt").string());
    EXPECT_FALSE(fs::exists(ranAsScript));
}

// Three files, all marked executable: readme.txt starts with "#!" but has a document's extension,
// so it is opened; "run" has no extension, so it runs; maketouch is a real binary and gets its
// parameter, an absolute host path, to create.
TEST_F(ShellExecuteTest, OnlyAProgramByItsContentAndItsNameStarts) {
    const fs::path opened = InstallDefaultTextApplication();
    // Executable, beginning with "#!", but named as a document: it is opened, never run.
    const fs::path readmeRan = root_ / "readme-ran";
    WriteHostFile(drive_ / "docs" / "readme.txt", RecorderScript(readmeRan), fs::perms(0755));
    const fs::path scriptRan = root_ / "script-ran";
    WriteHostFile(drive_ / "tools" / "run", RecorderScript(scriptRan), fs::perms(0755));
    // An ELF program: a copy of touch, which makes the file that its parameter names.
    fs::copy_file("/usr/bin/touch", drive_ / "tools" / "maketouch");
    fs::permissions(drive_ / "tools" / "maketouch", fs::perms(0755));
    const fs::path touched = root_ / "touched";

    // All three calls are made before any wait, so a failure in one does not hide the results of
    // the others.
    EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, "readme.txt", "", "C:\\docs\\", SW_SHOW)), 32);
    EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, "run", "", "C:\\tools\\", SW_SHOW)), 32);
    EXPECT_GT(
        Code(ShellExecuteA(nullptr, nullptr, "maketouch", touched.c_str(), "C:\\tools\\", SW_SHOW)),
        32);

    const auto openedRecord = win::testing::WaitForLines(opened);
    ASSERT_TRUE(openedRecord) << "the default application did not run";
    EXPECT_EQ(openedRecord->back(), (drive_ / "docs" / "readme.txt").string());
    const auto scriptRecord = win::testing::WaitForLines(scriptRan);
    ASSERT_TRUE(scriptRecord) << "the script did not run";
    EXPECT_EQ(scriptRecord->at(1), (drive_ / "tools" / "run").string());
    EXPECT_TRUE(win::testing::WaitForLines(touched)) << "the program did not run";
    EXPECT_FALSE(fs::exists(readmeRan));
}

// A file starts as a program only when its name, read as Windows reads it (trailing dots and
// blanks dropped), has no extension or a program's; any other executable script is a document.
TEST_F(ShellExecuteTest, AScriptRunsOnlyUnderAProgramsName) {
    const fs::path opened = InstallDefaultTextApplication();
    const fs::path ran = root_ / "ran";
    const struct {
        std::string name;
        bool runs;
    } cases[] = {
        {"photo.jpg ", false}, {"notes2.txt.", false}, {"memo.txt\n", false}, {"a.txt . .", false},
        {"setup.xyz", false},  {"tool\xE9.sh", false}, {"two\nlines", false}, {"make.py", true},
        {"tool.sh ", true},    {"run.", true},
    };
    // The marker files are removed each round so that a record left by the previous case cannot
    // pass for this one.
    for (const auto& c : cases) {
        WriteHostFile(drive_ / "tools" / c.name, RecorderScript(ran), fs::perms(0755));
        fs::remove(opened);
        fs::remove(ran);
        // The host name is turned into the name Windows code would use and dereferenced, so
        // WindowsNameOf must give a value for every case listed.
        EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, win::WindowsNameOf(c.name)->c_str(), "",
                                     "C:\\tools\\", SW_SHOW)),
                  32)
            << c.name;
        const auto record = win::testing::WaitForLines(c.runs ? ran : opened);
        ASSERT_TRUE(record && record->size() >= 2)
            << c.name << (c.runs ? " did not run" : " was not opened");
        // The program's record holds its own name; the application's the file it was given, a
        // line break in it as a line of its own.
        std::string path = (*record)[c.runs ? 1 : 2];
        // A name with a line break is recorded over two lines and joined back: "two\nlines" is
        // recorded as ".../tools/two" and "lines", which rejoin to ".../tools/two\nlines".
        for (std::size_t i = c.runs ? 2 : 3; i < record->size(); ++i) path += "\n" + (*record)[i];
        EXPECT_EQ(path, (drive_ / "tools" / c.name).string());
        // Only the expected outcome may happen: a program that runs must not also be opened, and
        // the other way round.
        EXPECT_FALSE(fs::exists(c.runs ? opened : ran)) << c.name;
    }
}

// A missing file in an existing folder gives SE_ERR_FNF. A missing folder, a directory that names
// a file, or a drive letter with no mapping gives SE_ERR_PNF. An empty directory and a null one
// behave alike when the file name is absolute.
TEST_F(ShellExecuteTest, NamesThatReachNoFileOrNoFolderFail) {
    WriteHostFile(drive_ / "docs" / "notes.txt", "some notes\n");
    struct Case {
        const char* file;
        const char* directory;
        int result;
    };
    const Case cases[] = {
        {"absent.txt", "C:\\docs\\", shell::SE_ERR_FNF},
        {"C:\\docs\\absent.txt", "", shell::SE_ERR_FNF},
        {"C:\\docs\\absent.txt", nullptr, shell::SE_ERR_FNF},
        {"notes.txt", "C:\\nowhere\\", shell::SE_ERR_PNF},
        {"C:\\nowhere\\notes.txt", "C:\\docs\\", shell::SE_ERR_PNF},
        {"notes.txt", "C:\\docs\\notes.txt", shell::SE_ERR_PNF},  // a file is no folder
        {"notes.txt", "Q:\\", shell::SE_ERR_PNF},                 // a drive the table lacks
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Code(ShellExecuteA(nullptr, nullptr, c.file, "", c.directory, SW_SHOW)), c.result)
            << c.file << " in " << (c.directory ? c.directory : "(none)");
    }
}

// Both names hold blanks, quotes, a semicolon and, in one, $HOME. Record sizes of exactly 3 and 2
// show that each name reached its process as a single argument, with nothing split or expanded by
// a shell.
TEST_F(ShellExecuteTest, NamesWithBlanksQuotesAndSemicolonsArriveAsOneArgument) {
    const fs::path opened = InstallDefaultTextApplication();
    const std::string document = "it's \"odd\"; rm -f x.txt";
    WriteHostFile(drive_ / "docs" / document, "text\n");
    const fs::path ran = root_ / "ran";
    const std::string program = "run \"me\"; now $HOME.sh";
    WriteHostFile(drive_ / "tools" / program, RecorderScript(ran), fs::perms(0755));

    // The quotes stand in the Windows names as private-use characters.
    EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, win::WindowsNameOf(document)->c_str(), "",
                                 "C:\\docs\\", SW_SHOW)),
              32);
    EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, win::WindowsNameOf(program)->c_str(), "",
                                 "C:\\tools\\", SW_SHOW)),
              32);

    const auto openedRecord = win::testing::WaitForLines(opened);
    ASSERT_TRUE(openedRecord);
    EXPECT_EQ(openedRecord->size(), 3u);
    EXPECT_EQ(openedRecord->back(), (drive_ / "docs" / document).string());
    const auto ranRecord = win::testing::WaitForLines(ran);
    ASSERT_TRUE(ranRecord);
    EXPECT_EQ(ranRecord->size(), 2u);
    EXPECT_EQ(ranRecord->back(), (drive_ / "tools" / program).string());
}

// Opens a document and starts a script, then waits until both have left their records, so both
// children have been started.
TEST_F(ShellExecuteTest, LeavesNoZombieBehind) {
    const fs::path opened = InstallDefaultTextApplication();
    WriteHostFile(drive_ / "docs" / "notes.txt", "some notes\n");
    const fs::path ran = root_ / "ran";
    WriteHostFile(drive_ / "tools" / "probe.sh", RecorderScript(ran), fs::perms(0755));

    ASSERT_GT(Code(ShellExecuteA(nullptr, nullptr, "notes.txt", "", "C:\\docs\\", SW_SHOW)), 32);
    ASSERT_GT(Code(ShellExecuteA(nullptr, nullptr, "probe.sh", "", "C:\\tools\\", SW_SHOW)), 32);
    ASSERT_TRUE(win::testing::WaitForLines(opened));
    ASSERT_TRUE(win::testing::WaitForLines(ran));

    // Give any child of ours that is still running the time to end, then none may be a zombie.
    std::vector<Child> children;
    // Polls until every remaining child is a zombie, which is also true when none remain; any
    // zombie left at that point was never reaped.
    win::testing::PollUntil([&] {
        children = ChildrenOfThisProcess();
        return std::all_of(children.begin(), children.end(),
                           [](const Child& child) { return child.state == 'Z'; });
    });
    for (const Child& child : children) EXPECT_NE(child.state, 'Z') << "process " << child.pid;
}

}  // namespace

namespace {

// A desktop entry that runs a recorder writing marker.
std::string RecorderEntry(const fs::path& root, const fs::path& marker) {
    // The recorder program is named after the marker's file name, so each marker gets a separate
    // program under root/bin.
    const fs::path program = root / "bin" / marker.filename();
    WriteHostFile(program, RecorderScript(marker), fs::perms(0755));
    return "[Desktop Entry]\nType=Application\nName=Probe\nExec=" + program.string() + "\n";
}

// An application entry starts its program when it is marked executable on the drive, or when it
// sits, unmarked, in the user's or the system's applications folder and is reached through a link
// on the drive.
TEST_F(ShellExecuteTest, AnApplicationsDesktopEntryStartsItsApplicationInTheWorkingFolder) {
    struct Case {
        fs::path entry;
        fs::perms perms;
    };
    const Case cases[] = {
        {drive_ / "tools" / "Probe.desktop", fs::perms(0755)},  // marked executable
        {root_ / "data" / "applications" / "probe-a.desktop", fs::perms(0644)},    // the user's
        {root_ / "shared" / "applications" / "probe-b.desktop", fs::perms(0644)},  // the system's
    };
    for (const Case& c : cases) {
        // Each case writes its own marker, for example root_/ran-Probe for Probe.desktop, so one
        // case's run cannot satisfy another.
        const fs::path marker = root_ / ("ran-" + c.entry.stem().string());
        WriteHostFile(c.entry, RecorderEntry(root_, marker), c.perms);
        if (c.entry.parent_path() != drive_ / "tools") {
            // Reached through the drive by a link, as the desktop's menu folder would be.
            fs::create_symlink(c.entry, drive_ / "tools" / c.entry.filename());
        }
        const std::string file = "C:\\tools\\" + c.entry.filename().string();
        EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, file.c_str(), nullptr, "C:\\work", SW_SHOW)),
                  32)
            << file;
        const auto record = win::testing::WaitForLines(marker);
        ASSERT_TRUE(record) << c.entry << " did not start its application";
        EXPECT_EQ(record->front(), (drive_ / "work").string());
        EXPECT_EQ(record->size(), 2u);  // no argument: the entry is not opened as a document
    }
}

// This entry is not marked executable and is not in an applications folder, so it goes to the
// viewer registered for application/x-desktop with its path as %f; the recorder it names must not
// run.
TEST_F(ShellExecuteTest, AnyOtherDesktopEntryIsOpenedAsADocument) {
    const fs::path opened = root_ / "opened";
    const fs::path viewer = root_ / "bin" / "viewer";
    WriteHostFile(viewer, RecorderScript(opened), fs::perms(0755));
    InstallApplication("viewer", viewer.string() + " %f", "", {"application/x-desktop"});
    const fs::path ran = root_ / "ran";
    WriteHostFile(drive_ / "docs" / "probe.desktop", RecorderEntry(root_, ran));

    EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, "probe.desktop", "", "C:\\docs", SW_SHOW)), 32);

    const auto record = win::testing::WaitForLines(opened);
    ASSERT_TRUE(record) << "the entry was not opened as a document";
    EXPECT_EQ(record->back(), (drive_ / "docs" / "probe.desktop").string());
    EXPECT_FALSE(fs::exists(ran));
}

// A Type=Link entry and an application whose TryExec program is missing both fail with
// SE_ERR_BADFORMAT, even though they are marked executable and no parameters or folder are given.
TEST_F(ShellExecuteTest, AnEntryThatStartsNoApplicationCannotBeRun) {
    WriteHostFile(drive_ / "tools" / "link.desktop",
                  "[Desktop Entry]\nType=Link\nName=Link\nURL=file:///\n", fs::perms(0755));
    WriteHostFile(drive_ / "tools" / "missing.desktop",
                  "[Desktop Entry]\nType=Application\nName=Gone\nExec=/nowhere/gone\n"
                  "TryExec=/nowhere/gone\n",
                  fs::perms(0755));
    for (const char* file : {"C:\\tools\\link.desktop", "C:\\tools\\missing.desktop"}) {
        EXPECT_EQ(Code(ShellExecuteA(nullptr, nullptr, file, nullptr, nullptr, SW_SHOW)),
                  shell::SE_ERR_BADFORMAT)
            << file;
    }
}

}  // namespace
