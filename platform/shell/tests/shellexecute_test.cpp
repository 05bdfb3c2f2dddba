// Opening files through ShellExecuteA on real files: a sandboxed drive C: and a private XDG tree
// (set before GIO first reads it; every test runs in a process of its own) in which a recorder
// script plays the default application and the executable file.

#include "shell/shellexecute.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "win/names.h"
#include "win/tests/sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using shell::ShellExecuteA;
using shell::SW_SHOW;

int Code(win::HINSTANCE result) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(result));
}

void WriteHostFile(const fs::path& path, const std::string& text,
                   fs::perms perms = fs::perms(0644)) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, perms);
}

// A script that records the folder it runs in, its own name and its arguments, one per line,
// into marker; the record appears in one step when it is complete.
std::string RecorderScript(const fs::path& marker) {
    return "#!/bin/sh\n"
           "marker='" +
           marker.string() +
           "'\n"
           "{ pwd -P; printf '%s\\n' \"$0\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; }"
           " > \"$marker.part\"\n"
           "mv \"$marker.part\" \"$marker\"\n";
}

struct Child {
    int pid;
    char state;
};

std::vector<Child> ChildrenOfThisProcess() {
    std::vector<Child> children;
    const int self = getpid();
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat)) continue;
        const std::size_t close = stat.rfind(')');  // the command name may hold anything
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        if (parent == self) children.push_back({std::atoi(entry.path().filename().c_str()), state});
    }
    return children;
}

class ShellExecuteTest : public win::testing::DriveSandbox {
  protected:
    void SetUp() override {
        DriveSandbox::SetUp();
        root_ = Base();
        drive_ = root_ / "c";
        MakeFolder("c/docs");
        MakeFolder("c/tools");
        MakeFolder("c/work");
        MakeFolder("shared");
        // The shared MIME database names the types; no application comes with it.
        fs::create_directory_symlink("/usr/share/mime", root_ / "shared" / "mime");
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root_ / "shared").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root_ / "etc").c_str(), 1);
        setenv("HOME", (root_ / "home").c_str(), 1);
        setenv("GIO_USE_VFS", "local", 1);
        unsetenv("XDG_CURRENT_DESKTOP");
        UseDrives("C=c");
    }

    // Makes the recorder the default application for plain text.
    fs::path InstallDefaultTextApplication() {
        const fs::path marker = root_ / "opened";
        const fs::path program = root_ / "bin" / "recorder";
        WriteHostFile(program, RecorderScript(marker), fs::perms(0755));
        WriteHostFile(root_ / "data" / "applications" / "recorder.desktop",
                      "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + program.string() +
                          " %f\nMimeType=text/plain;\n");
        WriteHostFile(root_ / "config" / "mimeapps.list",
                      "[Default Applications]\ntext/plain=recorder.desktop\n");
        return marker;
    }

    fs::path root_;
    fs::path drive_;
};

TEST_F(ShellExecuteTest, OpensADocumentWithItsDefaultApplicationInTheWorkingFolder) {
    const fs::path marker = InstallDefaultTextApplication();
    WriteHostFile(drive_ / "docs" / "Notes.txt", "some notes\n");

    EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, "NOTES.TXT", "", "c:\\DOCS\\", SW_SHOW)), 32);

    const auto record = win::testing::WaitForLines(marker);
    ASSERT_TRUE(record) << "the default application did not run";
    ASSERT_EQ(record->size(), 3u);
    EXPECT_EQ((*record)[0], (drive_ / "docs").string());
    EXPECT_EQ((*record)[2], (drive_ / "docs" / "Notes.txt").string());
}

TEST_F(ShellExecuteTest, ADocumentWithoutDefaultApplicationHasNoAssociation) {
    WriteHostFile(drive_ / "docs" / "notes.txt", "some notes\n");

    EXPECT_EQ(Code(ShellExecuteA(nullptr, nullptr, "notes.txt", "", "C:\\docs\\", SW_SHOW)),
              shell::SE_ERR_NOASSOC);
}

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
    WriteHostFile(drive_ / "docs" / "notes.txt", "touch '" + ranAsScript.string() + "'\n",
                  fs::perms(0755));

    EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, "notes.txt", "", "C:\\docs\\", SW_SHOW)), 32);

    const auto record = win::testing::WaitForLines(marker);
    ASSERT_TRUE(record) << "the default application did not run";
    EXPECT_EQ(record->back(), (drive_ / "docs" / "notes.txt").string());
    EXPECT_FALSE(fs::exists(ranAsScript));
}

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
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::vector<Child> children = ChildrenOfThisProcess();
    auto running = [&] {
        for (const Child& child : children)
            if (child.state != 'Z') return true;
        return false;
    };
    while (running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        children = ChildrenOfThisProcess();
    }
    for (const Child& child : children) EXPECT_NE(child.state, 'Z') << "process " << child.pid;
}

}  // namespace
